#include "MailMessage.h"

#include "DispatchArguments.h"
#include "MailAttachmentCollection.h"
#include "MailSessionInterface.h"
#include "MimeMessageContent.h"
#include "MimeText.h"
#include "NativePath.h"
#include "Text.h"

using namespace mailsession::message;

MailMessage::MailMessage() : m_attachmentNames(std::make_shared<std::vector<std::u16string>>()) {}

bool MailMessage::Invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                         DispatchError& error)
{
    if (id == kImport && kind == CallKind::Method)
        return Import(args, error);
    if (kind != CallKind::Get || (id != kHtmlBody && id != kAttachments))
        return FailUnknownMember(id, kind, error);
    if (!CheckArguments(id, args, {}, error))
        return false;
    if (id == kHtmlBody)
        result = Variant(m_htmlBody);
    else
        result = Variant(std::make_shared<MailAttachmentCollection>(m_attachmentNames));
    return true;
}

bool MailMessage::Import(const std::vector<Variant>& args, DispatchError& error)
{
    if (!CheckArguments(kImport, args, {VariantType::String, VariantType::Int}, error))
        return false;
    if (args[1].AsInt() != kMimeFormat)
        return FailWith(u"Unsupported import format " + text::FromAscii(std::to_string(args[1].AsInt())), error);
    MimeMessageContent content;
    if (!content.Load(PathToNative(args[0].AsString())))
        return FailWith(u"Cannot read a MIME message from " + args[0].AsString(), error);
    m_htmlBody = Utf8ToU16(content.HtmlBody());
    auto names = std::make_shared<std::vector<std::u16string>>();
    names->reserve(content.AttachmentNames().size());
    for (const std::string& name : content.AttachmentNames())
        names->push_back(Utf8ToU16(name));
    m_attachmentNames = std::move(names);
    return true;
}
