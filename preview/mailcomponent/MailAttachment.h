#pragma once

#include "preview/dispatch/DispatchObject.h"

#include <cstddef>
#include <memory>

class MessageContent;

// One attachment of a message's content: its shown name (103) and a second name (104),
// which this component leaves empty.
class MailAttachment : public DispatchObject {
public:
    MailAttachment(std::shared_ptr<const MessageContent> content, std::size_t index)
        : m_content(std::move(content)), m_index(index) {}

    bool invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                DispatchError& error) override;

private:
    std::shared_ptr<const MessageContent> m_content;
    std::size_t m_index;
};
