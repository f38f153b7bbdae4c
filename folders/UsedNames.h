#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Display hierarchy names already taken, in the order they were taken. Names
// compare with ASCII letters folded and nothing trimmed. Names are only ever
// added until the next Clear, which lets makeUniqueName remember how far each
// base name's numbering has got.
class UsedNames {
public:
    void clear();
    void append(const std::u16string& name);
    bool isNameUsed(std::u16string_view name) const;
    const std::vector<std::u16string>& names() const { return m_names; }

    // The first number worth trying after `lowerBase`: every lower one is taken.
    int suffixHint(const std::u16string& lowerBase) const;
    void rememberSuffix(const std::u16string& lowerBase, int next);

private:
    std::vector<std::u16string> m_names;
    std::unordered_set<std::u16string> m_lowerNames;
    std::unordered_map<std::u16string, int> m_nextSuffix;
};
