#include "MailFolder.h"

#include "DispatchArguments.h"
#include "MailItemCollection.h"

namespace {
constexpr DispId kItems = 17;
}

bool MailFolder::Invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                        DispatchError& error)
{
    if (id != kItems || kind != CallKind::Get)
        return FailUnknownMember(id, kind, error);
    if (!CheckArguments(id, args, {}, error))
        return false;
    result = Variant(std::make_shared<MailItemCollection>(m_store));
    return true;
}
