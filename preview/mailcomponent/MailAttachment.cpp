/*
 * Answers property reads on one attachment, found by position in the message content at each call.
 */
#include "preview/mailcomponent/MailAttachment.h"

#include "preview/dispatch/DispatchArguments.h"
#include "preview/dispatch/MailSessionInterface.h"
#include "preview/mailcomponent/MessageContent.h"
#include "preview/mailcomponent/MimeText.h"

using namespace mailsession::attachment;

bool MailAttachment::invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                            DispatchError& error)
{
    if (kind != CallKind::Get || (id != kFileName && id != kSecondName))
        return failUnknownMember(id, kind, error);
    if (!checkArguments(id, args, {}, error))
        return false;
    if (id == kFileName)
        result = Variant(utf8ToU16(m_content->attachments()[m_index].displayName));
    else
        result = Variant(std::u16string());
    return true;
}
