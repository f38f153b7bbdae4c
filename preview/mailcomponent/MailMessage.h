#pragma once

#include "preview/dispatch/DispatchObject.h"

#include <memory>
#include <vector>

class MessageContent;

// A message of the store: Import (71) of a MIME file, its HTML body (26) and
// its attachment collection (73), all read from the imported file's MessageContent.
// A new message is empty; a failed import keeps what the message held.
class MailMessage : public DispatchObject {
public:
    MailMessage();

    bool invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                DispatchError& error) override;

private:
    bool import(const std::vector<Variant>& args, DispatchError& error);

    std::shared_ptr<const MessageContent> m_content;
};
