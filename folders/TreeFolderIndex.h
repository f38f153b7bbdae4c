#pragma once

#include "folders/FolderRecordList.h"

#include <string>
#include <string_view>
#include <unordered_map>

// What a walk of the tree's records from head to tail meets first for a path
// and a hierarchy: a record with the same path (compared exactly), or else one
// with the same hierarchy (trimmed, ASCII letters without case).
enum class TreeMatch { None, Path, Hierarchy };

// The tree's records indexed once, so that checking many rows stays linear.
class TreeFolderIndex {
public:
    explicit TreeFolderIndex(const FolderRecordList& tree);
    TreeMatch findInTree(const std::u16string& path, std::u16string_view hierarchy) const;

private:
    std::unordered_map<std::u16string, size_t> m_firstWithPath;
    std::unordered_map<std::u16string, size_t> m_firstWithHierarchy;  // by hierarchyKey
};
