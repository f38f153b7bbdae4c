/*
 * Holds one message's parsed content and answers for its body and attachments from it. An import
 * replaces that content as a whole, never in part. Reads are allowed before an import and then
 * answer from an empty content object.
 */
#include "preview/mailcomponent/MailMessage.h"

#include "preview/dispatch/DispatchArguments.h"
#include "preview/mailcomponent/MailAttachmentCollection.h"
#include "preview/dispatch/MailSessionInterface.h"
#include "preview/mailcomponent/MessageContent.h"
#include "preview/mailcomponent/MimeText.h"
#include "base/NativePath.h"
#include "base/Text.h"

using namespace mailsession::message;

// Starts with an empty object rather than null, since the reads in invoke dereference the pointer
// without a check.
MailMessage::MailMessage() : m_content(std::make_shared<MessageContent>()) {}

bool MailMessage::invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                         DispatchError& error)
{
    if (id == kImport && kind == CallKind::Method)
        return import(args, error);
    if (kind != CallKind::Get || (id != kHtmlBody && id != kAttachments))
        return failUnknownMember(id, kind, error);
    if (!checkArguments(id, args, {}, error))
        return false;
    if (id == kHtmlBody)
        result = Variant(utf8ToU16(m_content->bodyHtml()));
    else
        result = Variant(std::make_shared<MailAttachmentCollection>(m_content));
    return true;
}

bool MailMessage::import(const std::vector<Variant>& args, DispatchError& error)
{
    if (!checkArguments(kImport, args, {VariantType::String, VariantType::Int}, error))
        return false;
    if (args[1].asInt() != kMimeFormat)
        return failWith(u"Unsupported import format " + text::fromAscii(std::to_string(args[1].asInt())), error);
    // Loads into a fresh object because load clears its target first: a failed read then leaves
    // m_content as it was. Attachment collections handed out earlier keep the old content through
    // their own pointer.
    auto content = std::make_shared<MessageContent>();
    if (!content->load(pathToNative(args[0].asString())))
        return failWith(u"Cannot read a MIME message from " + args[0].asString(), error);
    m_content = std::move(content);
    return true;
}
