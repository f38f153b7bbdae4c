#include "folders/FolderRecordList.h"
#include "folders/FolderScanner.h"
#include "folders/MessageFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

// A folder list as the search sees it, recording what it is told.
class RecordingFolderList : public FolderListTarget, public StatusLine, public SkippedFolderSink {
public:
    int numberOfRows() const override { return static_cast<int>(rows.size()); }
    std::u16string firstCellText(int row) const override { return rows[static_cast<size_t>(row)]; }
    void appendFolderRow(const std::u16string& path) override { rows.push_back(path); }
    void setStatusText(const std::u16string& text) override
    {
        statuses.push_back(text);
        if (onStatus)
            onStatus();
    }
    void folderSkipped(const std::u16string& path, const std::u16string& reason) override
    {
        skipped.emplace_back(U8(path), U8(reason));
    }

    std::vector<std::u16string> rows;
    std::vector<std::u16string> statuses;
    std::vector<std::pair<std::string, std::string>> skipped;
    std::function<void()> onStatus;
};

std::vector<std::u16string> search(const std::string& root, RecordingFolderList& list)
{
    FolderScanner scanner;
    scanner.searchFolders(U16(root), &list, &list, &list);
    return list.rows;
}

TEST(MessageFileNames, ExtensionRule)
{
    struct Case {
        const char16_t* name;
        bool message;
    };
    const Case cases[] = {
        {u"/m/a.eml", true},     {u"/m/B.EML", true},      {u"/m/c.EmLx", true},  {u"/m/d. eml", true},
        {u"/m/.eml", true},      {u"/m/e.eml.txt", false}, {u"/m/f.emlx2", false}, {u"/m/g.eml ", false},
        {u"/m/h", false},        {u"/m/i.msg", false},     {u".eml", false},       {u"/a.b/file", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isMessageFile(c.name), c.message) << U8(c.name);
}

TEST(MessageFileNames, JoinPathKeepsOneSeparator)
{
    EXPECT_EQ(joinPath(u"/", u"Mail"), u"/Mail");
    EXPECT_EQ(joinPath(u"/home/ann", u"Mail"), u"/home/ann/Mail");
}

TEST(FolderSearch, FindsMessageFoldersDepthFirstRootFirst)
{
    TempDir dir;
    dir.write("root/top.eml", "x");
    dir.write("root/a/inner.EMLX", "x");
    dir.write("root/a/deep/d.eml", "x");
    dir.write("root/b/notes.txt", "x");
    dir.makeDir("root/b/x.eml");  // a folder with a message name is no message file
    dir.write("root/b/c/m.eml", "x");
    RecordingFolderList list;
    auto rows = search(dir.join("root"), list);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], U16(dir.join("root")));
    // Siblings come in enumeration order, but every folder precedes its subfolders.
    auto at = [&](const std::string& rel) {
        return std::find(rows.begin(), rows.end(), U16(dir.join(rel))) - rows.begin();
    };
    EXPECT_LT(at("root/a"), at("root/a/deep"));
    EXPECT_LT(at("root/b/c"), static_cast<long>(rows.size()));
    EXPECT_EQ(at("root/b"), static_cast<long>(rows.size()));  // not listed
}

TEST(FolderSearch, RootWithoutMessagesIsNotListed)
{
    TempDir dir;
    dir.write("root/sub/m.eml", "x");
    RecordingFolderList list;
    EXPECT_EQ(search(dir.join("root"), list), std::vector<std::u16string>{U16(dir.join("root/sub"))});
}

TEST(FolderSearch, SecondSearchAddsNothingAndPathsCompareExactly)
{
    TempDir dir;
    dir.write("root/Mail/m.eml", "x");
    dir.write("root/mail/m.eml", "x");
    RecordingFolderList list;
    search(dir.join("root"), list);
    EXPECT_EQ(list.rows.size(), 2u);  // /x/Mail and /x/mail are two folders
    search(dir.join("root"), list);
    EXPECT_EQ(list.rows.size(), 2u);
}

TEST(FolderSearch, LinkCyclesEndAndNoFolderIsEnteredTwice)
{
    TempDir dir;
    dir.write("root/a/m.eml", "x");
    std::filesystem::create_directory_symlink(dir.join("root"), dir.join("root/a/back"));
    std::filesystem::create_directory_symlink(dir.join("root/a"), dir.join("root/again"));
    std::filesystem::create_symlink(dir.join("missing"), dir.join("root/broken.eml"));
    RecordingFolderList list;
    auto rows = search(dir.join("root"), list);
    // The broken link counts as a file, so the root holds a message file.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], U16(dir.join("root")));
}

TEST(FolderSearch, StopEndsTheSearchWithinOneEntryKeepingRows)
{
    TempDir dir;
    for (int i = 0; i < 20; ++i)
        dir.write("root/f" + std::to_string(i) + "/m.eml", "x");
    RecordingFolderList list;
    FolderScanner scanner;
    list.onStatus = [&] {
        if (list.rows.size() == 3)
            scanner.runControl().stop();
    };
    scanner.searchFolders(U16(dir.join("root")), &list, &list);
    EXPECT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(scanner.runControl().state(), RunState::Stopping);  // the request stays until the owner clears it
}

TEST(FolderSearch, StatusFollowsTheSearch)
{
    TempDir dir;
    dir.write("root/a/b/m.eml", "x");
    RecordingFolderList list;
    search(dir.join("root"), list);
    // The root, then each root-level subfolder; below that the folder whose subfolders are examined.
    const std::vector<std::u16string> expected = {U16(dir.join("root")), U16(dir.join("root/a")),
                                                  U16(dir.join("root/a"))};
    EXPECT_EQ(list.statuses, expected);
}

TEST(FolderSearch, NamesThatAreNotUtf8AreFoundAndUsable)
{
    TempDir dir;
    const std::string odd = "root/caf\xE9";
    dir.write(odd + "/m.eml", "x");
    RecordingFolderList list;
    auto rows = search(dir.join("root"), list);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].back(), char16_t(0xDCE9));
    const RunControl never;
    EXPECT_EQ(countMessageFiles(rows[0], never), 1);
}

using Skipped = std::vector<std::pair<std::string, std::string>>;

// A folder that cannot be opened is reported with the system's reason, and the
// search goes on with the rest.
TEST(FolderSearch, UnreadableFoldersAreReportedAndTheSearchGoesOn)
{
    TempDir dir;
    RecordingFolderList missing;
    EXPECT_TRUE(search(dir.join("missing"), missing).empty());
    EXPECT_EQ(missing.skipped, (Skipped{{dir.join("missing"), "No such file or directory"}}));

    // A folder gone between being listed and being opened.
    for (const char* name : {"a", "gone", "z"})
        dir.write(std::string("root/") + name + "/m.eml", "x");
    RecordingFolderList list;
    list.onStatus = [&] {
        if (list.statuses.back() == U16(dir.join("root/gone")))
            std::filesystem::remove_all(dir.join("root/gone"));
    };
    auto rows = search(dir.join("root"), list);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::u16string>{U16(dir.join("root/a")), U16(dir.join("root/z"))}));
    EXPECT_EQ(list.skipped, (Skipped{{dir.join("root/gone"), "No such file or directory"}}));
}

TEST(FolderSearch, LockedFoldersAreReported)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root (the tool's contract test searches as nobody)";
    TempDir dir;
    dir.write("locking/locked/m.eml", "x");
    dir.write("locking/open/m.eml", "x");
    std::filesystem::permissions(dir.join("locking/locked"), std::filesystem::perms::none);
    RecordingFolderList locking;
    EXPECT_EQ(search(dir.join("locking"), locking), std::vector<std::u16string>{U16(dir.join("locking/open"))});
    EXPECT_EQ(locking.skipped, (Skipped{{dir.join("locking/locked"), "Permission denied"}}));
}

// A tree deeper than the longest path the system opens is searched through
// folder handles; a message folder down there, whose path no later step could
// open, is reported instead of listed.
TEST(FolderSearch, DeepTreesAreSearchedAndTooLongFoldersReported)
{
    TempDir dir;
    const std::vector<std::string> chain =
        dir.makeDeepChain("root", std::string(200, 'd'), 26, {2, 19, 20, 22, 26}, "m.eml", "x");
    ASSERT_EQ(chain.size(), 26u);
    std::vector<std::u16string> listed;
    Skipped tooLong;
    for (const int level : {2, 19, 20, 22, 26}) {
        const std::string& path = chain[level - 1];
        if (path.size() < PATH_MAX)
            listed.push_back(U16(path));
        else
            tooLong.emplace_back(path, "path too long to open (" + std::to_string(path.size()) +
                                           " bytes, the system allows " + std::to_string(PATH_MAX - 1) + ")");
    }
    ASSERT_GE(listed.size(), 2u);  // the chain crosses the limit between the levels with messages
    ASSERT_GE(tooLong.size(), 2u);

    RecordingFolderList list;
    EXPECT_EQ(search(dir.join("root"), list), listed);
    EXPECT_EQ(list.skipped, tooLong);
}

TEST(FolderSearch, NothingHappensWithoutListOrStatus)
{
    TempDir dir;
    dir.write("root/m.eml", "x");
    RecordingFolderList list;
    FolderScanner scanner;
    scanner.searchFolders(U16(dir.join("root")), &list, nullptr);
    scanner.searchFolders(U16(dir.join("root")), nullptr, &list);
    EXPECT_TRUE(list.rows.empty());
    EXPECT_TRUE(list.statuses.empty());
}

TEST(MessageFileCount, CountsOnlyFilesDirectlyInTheFolder)
{
    TempDir dir;
    dir.write("f/a.eml", "x");
    dir.write("f/b.EMLX", "x");
    dir.write("f/c.txt", "x");
    dir.write("f/sub/d.eml", "x");
    dir.makeDir("f/e.eml");
    RunControl counting;
    EXPECT_EQ(countMessageFiles(U16(dir.join("f")), counting), 2);
    EXPECT_EQ(countMessageFiles(U16(dir.join("gone")), counting), 0);
    counting.stop();
    EXPECT_EQ(countMessageFiles(U16(dir.join("f")), counting), 0);
}

TEST(FolderRecords, RemoveByPathIsExactAndListsOwnTheirRecords)
{
    FolderRecordList dialogResult;
    dialogResult.append(u"/x/Mail", u" Inbox ");
    dialogResult.append(u"/x/Sent", u"Sent");
    FolderRecordList tree;
    tree.appendCopiesOf(dialogResult);
    dialogResult.removeAll();
    ASSERT_EQ(tree.count(), 2u);
    EXPECT_EQ((*tree.begin())->hierarchy, u" Inbox ");  // stored untrimmed
    EXPECT_EQ((*tree.begin())->treeNode, nullptr);
    EXPECT_FALSE(tree.removeFolderByPath(u"/x/mail"));
    EXPECT_TRUE(tree.removeFolderByPath(u"/x/Mail"));
    EXPECT_FALSE(tree.removeFolderByPath(u"/x/Mail"));
    EXPECT_EQ(tree.count(), 1u);
}

}  // namespace
