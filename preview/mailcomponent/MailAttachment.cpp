#include "preview/mailcomponent/MailAttachment.h"

#include "preview/dispatch/DispatchArguments.h"
#include "preview/dispatch/MailSessionInterface.h"

using namespace mailsession::attachment;

bool MailAttachment::invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                            DispatchError& error)
{
    if (kind != CallKind::Get || (id != kFileName && id != kSecondName))
        return failUnknownMember(id, kind, error);
    if (!checkArguments(id, args, {}, error))
        return false;
    result = id == kFileName ? Variant(m_fileName) : Variant(std::u16string());
    return true;
}
