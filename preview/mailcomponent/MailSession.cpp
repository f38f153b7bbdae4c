#include "MailSession.h"

#include "DispatchArguments.h"
#include "MailComponent.h"
#include "MailSessionInterface.h"
#include "MailStore.h"
#include "MailStoreCollection.h"
#include "MimeText.h"
#include "NativePath.h"
#include "Text.h"

using namespace mailsession::session;

namespace {
constexpr DispId kBoolOptions[] = {kOptionBeforeLogon, kOptionAfterLogon1, kOptionAfterLogon2};
constexpr DispId kIntOption = kIntOptionAfterLogon;

bool IsBoolOption(DispId id)
{
    for (DispId option : kBoolOptions) {
        if (option == id)
            return true;
    }
    return false;
}
}  // namespace

bool MailSession::Invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                         DispatchError& error)
{
    if (kind == CallKind::Put)
        return PutOption(id, args, error);
    if (kind == CallKind::Method && id == kLogonStore)
        return Logon(args, result, error);
    bool knownGet = kind == CallKind::Get && (id == kVersion || id == kStores || id == kLoggedOn);
    bool knownMethod = kind == CallKind::Method && id == kLogoff;
    if (!knownGet && !knownMethod)
        return FailUnknownMember(id, kind, error);
    if (!CheckArguments(id, args, {}, error))
        return false;
    if (id == kStores)
        return StoreCollection(result, error);
    if (id == kVersion)
        result = Variant(text::FromAscii(kMailComponentVersion));
    else if (id == kLoggedOn)
        result = Variant(m_store != nullptr);
    else
        m_store.reset();
    return true;
}

bool MailSession::Logon(const std::vector<Variant>& args, Variant& result, DispatchError& error)
{
    using T = VariantType;
    if (!CheckArguments(kLogonStore, args, {T::String, T::Int, T::String, T::String, T::Int}, error))
        return false;
    const std::u16string path = args[0].AsString();
    if (path.empty())
        return FailWith(u"The store path is empty", error);
    auto store = std::make_shared<MailStore>();
    if (!store->Open(PathToNative(path)))
        return FailWith(u"Cannot create the store file " + path, error);
    m_store = store;
    result = Variant(std::static_pointer_cast<DispatchObject>(store));
    return true;
}

bool MailSession::StoreCollection(Variant& result, DispatchError& error)
{
    if (!m_store)
        return FailWith(u"The session is not logged on", error);
    result = Variant(std::make_shared<MailStoreCollection>(m_store));
    return true;
}

bool MailSession::PutOption(DispId id, const std::vector<Variant>& args, DispatchError& error)
{
    if (IsBoolOption(id))
        return CheckArguments(id, args, {VariantType::Bool}, error);
    if (id == kIntOption)
        return CheckArguments(id, args, {VariantType::Int}, error);
    return FailUnknownMember(id, CallKind::Put, error);
}
