/*
 * Maps ProgIDs to factories and creates objects through them. Lookups and changes go through
 * key(), so spellings that differ only in ASCII case share one entry.
 */
#include "preview/dispatch/ProgIdRegistry.h"

ProgIdRegistry& ProgIdRegistry::global()
{
    static ProgIdRegistry registry;
    return registry;
}

std::u16string ProgIdRegistry::key(const std::u16string& progId)
{
    std::u16string key = progId;
    for (char16_t& c : key) {
        // Letters outside A to Z stay as they are, whatever the locale: "Abc.X" becomes "abc.x".
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return key;
}

void ProgIdRegistry::registerFactory(const std::u16string& progId, DispatchFactory factory)
{
    m_factories[key(progId)] = std::move(factory);
}

bool ProgIdRegistry::remove(const std::u16string& progId)
{
    return m_factories.erase(key(progId)) > 0;
}

bool ProgIdRegistry::isRegistered(const std::u16string& progId) const
{
    return m_factories.count(key(progId)) > 0;
}

bool ProgIdRegistry::create(const std::u16string& progId, std::shared_ptr<DispatchObject>& object,
                            DispatchError& error) const
{
    // The caller's old reference is dropped even when creation then fails.
    object.reset();
    auto found = m_factories.find(key(progId));
    // Calling an empty std::function would throw, so an entry with an empty factory is reported
    // like a missing one.
    if (found == m_factories.end() || !found->second) {
        error.code = DispatchCode::ClassNotRegistered;
        error.description = u"Class not registered";
        return false;
    }
    object = found->second();
    if (!object) {
        error.code = DispatchCode::CreationFailed;
        error.description = u"The component could not be created";
        return false;
    }
    return true;
}
