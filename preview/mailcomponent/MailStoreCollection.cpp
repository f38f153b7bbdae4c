#include "MailStoreCollection.h"

#include "DispatchArguments.h"
#include "MailSessionInterface.h"
#include "MailStore.h"

using namespace mailsession::stores;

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
