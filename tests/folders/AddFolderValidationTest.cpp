/*
 * Runs validateFoldersToAdd over a table of rows against a tree that already holds /mail/inbox
 * under the hierarchy Inbox. Each case expects the first checked row that fails, with its failure,
 * its index and its hierarchy trimmed but in its own letter case. The path is compared with that
 * of the row the index names.
 */
#include "folders/AddFolderValidation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<AddFolderRow> rows;
    AddFolderFailure failure;
    // Counts unchecked rows too: in the duplicate case row 1 is unchecked and the failure is still
    // at 2. -1 means no row failed.
    int row;
    std::u16string hierarchy;  // as the message names it
};

TEST(AddFolderValidation, FirstCheckedRowThatCannotBeAddedIsReported)
{
    FolderRecordList tree;
    tree.append(u"/mail/inbox", u"Inbox");
    const std::vector<Case> cases = {
        {"all new", {{u"/a", u"A", true}, {u"/b", u"B", true}}, AddFolderFailure::None, -1, u""},
        {"unchecked rows are not looked at",
         {{u"/mail/inbox", u"  ", false}, {u"/a", u"inbox", false}, {u"/b", u"B", true}},
         AddFolderFailure::None, -1, u""},
        {"blank hierarchy", {{u"/a", u"A", true}, {u"/b", u" \t", true}}, AddFolderFailure::Empty, 1, u""},
        {"same hierarchy twice, trimmed and without case",
         {{u"/a", u"Work", true}, {u"/b", u"x", false}, {u"/c", u" WORK ", true}}, AddFolderFailure::Duplicate, 2,
         u"WORK"},
        {"path already in the tree", {{u"/mail/inbox", u"Other", true}}, AddFolderFailure::PathInTree, 0, u"Other"},
        {"hierarchy already in the tree", {{u"/a", u"A", true}, {u"/b", u" iNBOX", true}},
         AddFolderFailure::HierarchyInTree, 1, u"iNBOX"},
        {"the first failure wins", {{u"/a", u"", true}, {u"/mail/inbox", u"X", true}}, AddFolderFailure::Empty, 0,
         u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AddFolderValidation result = validateFoldersToAdd(c.rows, tree);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.row, c.row);
        EXPECT_EQ(result.hierarchy, c.hierarchy);
        // -1 must not be used as an index.
        if (c.row >= 0) {
            EXPECT_EQ(result.path, c.rows[c.row].path);
        }
    }
}

}  // namespace
