#include "MailAttachmentCollection.h"

#include "DispatchArguments.h"
#include "MailAttachment.h"
#include "MailSessionInterface.h"
#include "Text.h"

using namespace mailsession::attachments;

bool MailAttachmentCollection::Invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                                      DispatchError& error)
{
    if (kind != CallKind::Get)
        return FailUnknownMember(id, kind, error);
    std::int32_t count = static_cast<std::int32_t>(m_names ? m_names->size() : 0);
    if (id == kCount) {
        if (!CheckArguments(id, args, {}, error))
            return false;
        result = Variant(count);
        return true;
    }
    if (id != kItem)
        return FailUnknownMember(id, kind, error);
    if (!CheckArguments(id, args, {VariantType::Int}, error))
        return false;
    std::int32_t index = args[0].AsInt();
    if (index < 1 || index > count)
        return FailWith(u"Attachment index " + text::FromAscii(std::to_string(index)) + u" is out of range", error);
    result = Variant(std::make_shared<MailAttachment>((*m_names)[static_cast<std::size_t>(index - 1)]));
    return true;
}
