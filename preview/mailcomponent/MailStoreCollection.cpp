/*
 * Hands out the store the collection was made with, so repeated reads give the same object, and it
 * can still be reached here after the session logs off.
 */
#include "preview/mailcomponent/MailStoreCollection.h"

#include "preview/dispatch/DispatchArguments.h"
#include "preview/dispatch/MailSessionInterface.h"
#include "preview/mailcomponent/MailStore.h"

using namespace mailsession::stores;

bool MailStoreCollection::invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                                 DispatchError& error)
{
    if (id != kDefaultStore || kind != CallKind::Get)
        return failUnknownMember(id, kind, error);
    if (!checkArguments(id, args, {}, error))
        return false;
    result = Variant(std::static_pointer_cast<DispatchObject>(m_store));
    return true;
}
