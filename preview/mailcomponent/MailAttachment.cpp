#include "MailAttachment.h"

#include "DispatchArguments.h"

namespace {
constexpr DispId kFileName = 103;
constexpr DispId kSecondName = 104;
}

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
