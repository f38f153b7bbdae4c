#pragma once

#include "preview/dispatch/DispatchObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

using DispatchFactory = std::function<std::shared_ptr<DispatchObject>()>;

// Components registered by ProgID (compared without regard to ASCII letter case).
// Creating an unregistered ProgID fails with DispatchCode::ClassNotRegistered.
class ProgIdRegistry {
public:
    static ProgIdRegistry& global();

    void registerFactory(const std::u16string& progId, DispatchFactory factory);  // replaces an earlier one
    bool remove(const std::u16string& progId);
    bool isRegistered(const std::u16string& progId) const;
    bool create(const std::u16string& progId, std::shared_ptr<DispatchObject>& object, DispatchError& error) const;

private:
    static std::u16string key(const std::u16string& progId);

    std::map<std::u16string, DispatchFactory> m_factories;
};
