#pragma once

#include "folders/FolderRecordList.h"

#include <string>
#include <vector>

// One row of the Add dialog's folder list as the OK check sees it.
struct AddFolderRow {
    std::u16string path;
    std::u16string hierarchy;  // as typed; the check trims it
    bool checked = false;
};

enum class AddFolderFailure { None, Empty, Duplicate, PathInTree, HierarchyInTree };

// The first checked row OK must refuse, and why. `path` and `hierarchy`
// (trimmed) are that row's, for the message naming them.
struct AddFolderValidation {
    AddFolderFailure failure = AddFolderFailure::None;
    int row = -1;
    std::u16string path;
    std::u16string hierarchy;
};

// Checked rows in order: each needs a hierarchy, unique among the checked rows
// (ASCII letters without case), and neither its path nor its hierarchy may be in
// the tree already.
AddFolderValidation validateFoldersToAdd(const std::vector<AddFolderRow>& rows, const FolderRecordList& tree);
