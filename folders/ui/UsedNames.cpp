/*
 * Keeps the taken names as given and in ASCII lower case, so lookups ignore case, plus the next
 * suffix to try for a base name.
 */
#include "UsedNames.h"

#include "Text.h"

void CUsedNames::Clear()
{
    m_names.clear();
    m_lowerNames.clear();
    m_nextSuffix.clear();
}

void CUsedNames::Append(const std::u16string& name)
{
    m_names.push_back(name);
    m_lowerNames.insert(text::LowerAscii(name));
}

bool CUsedNames::IsNameUsed(std::u16string_view name) const
{
    return m_lowerNames.count(text::LowerAscii(name)) != 0;
}

int CUsedNames::SuffixHint(const std::u16string& lowerBase) const
{
    // A base with no remembered suffix starts at 1.
    const auto it = m_nextSuffix.find(lowerBase);
    return it == m_nextSuffix.end() ? 1 : it->second;
}

void CUsedNames::RememberSuffix(const std::u16string& lowerBase, int next)
{
    m_nextSuffix[lowerBase] = next;
}
