/*
 * Validates the checked rows from top to bottom and returns at the first refusal. One tree index
 * serves the whole call, and keys of rows already accepted gather in a set, so of two equal
 * hierarchies the later row is the one reported.
 */
#include "folders/AddFolderValidation.h"

#include "base/Text.h"
#include "folders/TreeFolderIndex.h"

#include <unordered_set>

namespace {

AddFolderFailure failureOf(const TreeFolderIndex& tree, std::unordered_set<std::u16string>& accepted,
                           const std::u16string& path, const std::u16string& hierarchy)
{
    if (hierarchy.empty())
        return AddFolderFailure::Empty;
    // The set and the tree lookup share this key, so "Mail" and "mail" collide in both.
    const std::u16string key = text::lowerAscii(hierarchy);
    if (accepted.count(key) != 0)
        return AddFolderFailure::Duplicate;
    switch (tree.findInTree(path, key)) {
    case TreeMatch::Path:
        return AddFolderFailure::PathInTree;
    case TreeMatch::Hierarchy:
        return AddFolderFailure::HierarchyInTree;
    case TreeMatch::None:
        break;
    }
    accepted.insert(key);
    return AddFolderFailure::None;
}

}  // namespace

AddFolderValidation validateFoldersToAdd(const std::vector<AddFolderRow>& rows, const FolderRecordList& tree)
{
    const TreeFolderIndex index(tree);
    std::unordered_set<std::u16string> accepted;
    // The reported row counts unchecked rows too: with row 0 unchecked, "Mail" in row 1 and "mail"
    // in row 2, the result is Duplicate at 2.
    for (size_t row = 0; row < rows.size(); ++row) {
        if (!rows[row].checked)
            continue;
        std::u16string hierarchy(text::trim(rows[row].hierarchy));
        const AddFolderFailure failure = failureOf(index, accepted, rows[row].path, hierarchy);
        if (failure != AddFolderFailure::None)
            return {failure, static_cast<int>(row), rows[row].path, std::move(hierarchy)};
    }
    return {};
}
