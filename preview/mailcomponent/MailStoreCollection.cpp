#include "MailStoreCollection.h"

#include "DispatchArguments.h"
#include "MailStore.h"

namespace {
constexpr DispId kDefaultStore = 4;
}

bool MailStoreCollection::Invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                                 DispatchError& error)
{
    if (id != kDefaultStore || kind != CallKind::Get)
        return FailUnknownMember(id, kind, error);
    if (!CheckArguments(id, args, {}, error))
        return false;
    result = Variant(std::static_pointer_cast<DispatchObject>(m_store));
    return true;
}
