#pragma once

#include "preview/dispatch/DispatchObject.h"

#include <memory>

class MailStore;

// The session's stores; its default store (4) is the one logged on to.
class MailStoreCollection : public DispatchObject {
public:
    explicit MailStoreCollection(std::shared_ptr<MailStore> store) : m_store(std::move(store)) {}

    bool invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                DispatchError& error) override;

private:
    std::shared_ptr<MailStore> m_store;
};
