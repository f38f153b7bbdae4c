/*
 * Declares the folder as a thin step between the store and its item collection, with no messages
 * of its own.
 */
#pragma once

#include "preview/dispatch/DispatchObject.h"

#include <memory>

class MailStore;

// The store's message folder; gives its item collection (17).
class MailFolder : public DispatchObject {
public:
    explicit MailFolder(std::shared_ptr<MailStore> store) : m_store(std::move(store)) {}

    bool invoke(DispId id, CallKind kind, const std::vector<Variant>& args, Variant& result,
                DispatchError& error) override;

private:
    // Shared ownership keeps the store alive after the session logs off.
    std::shared_ptr<MailStore> m_store;
};
