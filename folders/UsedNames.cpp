/*
 * Keeps the names in order beside a lowercased set for lookups, and the next number to try for
 * each base name.
 */
#include "folders/UsedNames.h"

#include "base/Text.h"

void UsedNames::clear()
{
    m_names.clear();
    m_lowerNames.clear();
    m_nextSuffix.clear();
}

void UsedNames::append(const std::u16string& name)
{
    m_names.push_back(name);
    m_lowerNames.insert(text::lowerAscii(name));
}

bool UsedNames::isNameUsed(std::u16string_view name) const
{
    return m_lowerNames.count(text::lowerAscii(name)) != 0;
}

int UsedNames::suffixHint(const std::u16string& lowerBase) const
{
    const auto it = m_nextSuffix.find(lowerBase);
    // A base name without a remembered number starts at 1.
    return it == m_nextSuffix.end() ? 1 : it->second;
}

void UsedNames::rememberSuffix(const std::u16string& lowerBase, int next)
{
    m_nextSuffix[lowerBase] = next;
}
