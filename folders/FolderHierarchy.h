#pragma once

#include "folders/UsedNames.h"

#include <string>
#include <string_view>

// Display hierarchies are names separated by "\". Folder paths use "/", which
// is read as "\" when a hierarchy is made from a path.

// The path with every "/" turned into "\".
std::u16string toHierarchySeparators(std::u16string_view path);

// The text without leading and trailing "\".
std::u16string_view trimBackslashes(std::u16string_view text);

// A default name for the folder: its last component, nested under the
// longest run of its ancestors' names that is already taken. The root gives "".
std::u16string makeDefaultHierarchy(std::u16string_view path, const UsedNames& used);

// `base` (without outer "\") if it is free, else base(1), base(2), ...
std::u16string makeUniqueName(std::u16string_view base, UsedNames& used);

// The form in which hierarchies are compared: trimmed, ASCII letters lower-cased.
std::u16string hierarchyKey(std::u16string_view hierarchy);
