#pragma once

#include "preview/dispatch/DispatchObject.h"

#include <memory>

class MessageContent;

// A message's attachments: the count (80) and each one by index from 1 (0).
class MailAttachmentCollection : public DispatchObject {
public:
    explicit MailAttachmentCollection(std::shared_ptr<const MessageContent> content) : m_content(std::move(content)) {}

    bool invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                DispatchError& error) override;

private:
    std::shared_ptr<const MessageContent> m_content;
};
