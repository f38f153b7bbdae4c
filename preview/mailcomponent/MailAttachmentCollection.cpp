/*
 * Gives a message's attachment count and makes an attachment object per item read, each sharing
 * ownership of the content, so it stays usable after the message imports another file.
 */
#include "preview/mailcomponent/MailAttachmentCollection.h"

#include "preview/dispatch/DispatchArguments.h"
#include "preview/mailcomponent/MailAttachment.h"
#include "preview/dispatch/MailSessionInterface.h"
#include "preview/mailcomponent/MessageContent.h"
#include "base/Text.h"

using namespace mailsession::attachments;

bool MailAttachmentCollection::invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                                      DispatchError& error)
{
    if (kind != CallKind::Get)
        return failUnknownMember(id, kind, error);
    std::int32_t count = static_cast<std::int32_t>(m_content->attachments().size());
    if (id == kCount) {
        if (!checkArguments(id, args, {}, error))
            return false;
        result = Variant(count);
        return true;
    }
    if (id != kItem)
        return failUnknownMember(id, kind, error);
    if (!checkArguments(id, args, {VariantType::Int}, error))
        return false;
    std::int32_t index = args[0].asInt();
    // Callers count from 1, the content's vector from 0: with 3 attachments, 1 to 3 pass and
    // become 0 to 2, while 0 and 4 fail. MailAttachment relies on this bound.
    if (index < 1 || index > count)
        return failWith(u"Attachment index " + text::fromAscii(std::to_string(index)) + u" is out of range", error);
    result = Variant(std::make_shared<MailAttachment>(m_content, static_cast<std::size_t>(index - 1)));
    return true;
}
