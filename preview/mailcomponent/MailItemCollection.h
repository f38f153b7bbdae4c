#pragma once

#include "preview/dispatch/DispatchObject.h"

#include <memory>

class MailStore;

// A folder's items; Add (4) with a message class makes a new, empty message.
class MailItemCollection : public DispatchObject {
public:
    explicit MailItemCollection(std::shared_ptr<MailStore> store) : m_store(std::move(store)) {}

    bool invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                DispatchError& error) override;

private:
    std::shared_ptr<MailStore> m_store;
};
