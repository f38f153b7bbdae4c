#pragma once

#include "preview/dispatch/DispatchObject.h"

#include <memory>
#include <string>
#include <vector>

// A message of the store: Import (71) of a MIME file, its HTML body (26) and
// its attachment collection (73). A new message is empty.
class MailMessage : public DispatchObject {
public:
    MailMessage();

    bool invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                DispatchError& error) override;

private:
    bool import(const std::vector<Variant>& args, DispatchError& error);

    std::u16string m_htmlBody;
    std::shared_ptr<const std::vector<std::u16string>> m_attachmentNames;
};
