#include "MailAttachment.h"

#include "DispatchArguments.h"
#include "MailSessionInterface.h"

using namespace mailsession::attachment;

bool MailAttachment::Invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                            DispatchError& error)
{
    if (kind != CallKind::Get || (id != kFileName && id != kSecondName))
        return FailUnknownMember(id, kind, error);
    if (!CheckArguments(id, args, {}, error))
        return false;
    result = id == kFileName ? Variant(m_fileName) : Variant(std::u16string());
    return true;
}
