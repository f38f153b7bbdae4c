#pragma once

#include "preview/dispatch/DispatchObject.h"

#include <memory>

class MailStore;

// The session object of our mail component: version text, logon to a store
// file, the store collection, the logged-on flag and logoff, plus the option
// properties a caller sets, which this component accepts and does not need.
class MailSession : public DispatchObject {
public:
    bool invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                DispatchError& error) override;

private:
    bool logon(const std::vector<Variant>& args, Variant& result, DispatchError& error);
    bool storeCollection(Variant& result, DispatchError& error);
    bool putOption(DispId id, const std::vector<Variant>& args, DispatchError& error);

    std::shared_ptr<MailStore> m_store;
};
