/*
 * Sorts calls by kind: puts go to the options, logon checks its own argument list, and the
 * remaining members share one check for no arguments. Whether the session is logged on is held in
 * m_store alone. Logon sets it, logoff clears it, and the store collection cannot be had without
 * it.
 */
#include "preview/mailcomponent/MailSession.h"

#include "preview/dispatch/DispatchArguments.h"
#include "preview/mailcomponent/MailComponent.h"
#include "preview/dispatch/MailSessionInterface.h"
#include "preview/mailcomponent/MailStore.h"
#include "preview/mailcomponent/MailStoreCollection.h"
#include "preview/mailcomponent/MimeText.h"
#include "base/NativePath.h"
#include "base/Text.h"

using namespace mailsession::session;

namespace {
constexpr DispId kBoolOptions[] = {kOptionBeforeLogon, kOptionAfterLogon1, kOptionAfterLogon2};
constexpr DispId kIntOption = kIntOptionAfterLogon;

bool isBoolOption(DispId id)
{
    for (DispId option : kBoolOptions) {
        if (option == id)
            return true;
    }
    return false;
}
}  // namespace

bool MailSession::invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                         DispatchError& error)
{
    if (kind == CallKind::Put)
        return putOption(id, args, error);
    if (kind == CallKind::Method && id == kLogonStore)
        return logon(args, result, error);
    // Pairs each id with its kind, so that the last branch of the chain below can only be logoff.
    bool knownGet = kind == CallKind::Get && (id == kVersion || id == kStores || id == kLoggedOn);
    bool knownMethod = kind == CallKind::Method && id == kLogoff;
    if (!knownGet && !knownMethod)
        return failUnknownMember(id, kind, error);
    if (!checkArguments(id, args, {}, error))
        return false;
    if (id == kStores)
        return storeCollection(result, error);
    // Logoff drops just the session's own reference: stores, folders and collections handed out
    // before keep theirs. It also succeeds when nobody is logged on.
    if (id == kVersion)
        result = Variant(text::fromAscii(kMailComponentVersion));
    else if (id == kLoggedOn)
        result = Variant(m_store != nullptr);
    else
        m_store.reset();
    return true;
}

// Only the path is used; the other four arguments must have the right type but their values are
// ignored.
bool MailSession::logon(const std::vector<Variant>& args, Variant& result, DispatchError& error)
{
    using T = VariantType;
    if (!checkArguments(kLogonStore, args, {T::String, T::Int, T::String, T::String, T::Int}, error))
        return false;
    const std::u16string path = args[0].asString();
    if (path.empty())
        return failWith(u"The store path is empty", error);
    // Opened through a local pointer, so a failed logon keeps the store already in use; a
    // successful second logon replaces it.
    auto store = std::make_shared<MailStore>();
    if (!store->open(pathToNative(path)))
        return failWith(u"Cannot create the store file " + path, error);
    m_store = store;
    result = Variant(std::static_pointer_cast<DispatchObject>(store));
    return true;
}

bool MailSession::storeCollection(Variant& result, DispatchError& error)
{
    // Checked here because the collection hands out its store without a null check of its own.
    if (!m_store)
        return failWith(u"The session is not logged on", error);
    result = Variant(std::make_shared<MailStoreCollection>(m_store));
    return true;
}

// The value is checked for its type and then dropped, so setting an option changes nothing in the
// session.
bool MailSession::putOption(DispId id, const std::vector<Variant>& args, DispatchError& error)
{
    if (isBoolOption(id))
        return checkArguments(id, args, {VariantType::Bool}, error);
    if (id == kIntOption)
        return checkArguments(id, args, {VariantType::Int}, error);
    return failUnknownMember(id, CallKind::Put, error);
}
