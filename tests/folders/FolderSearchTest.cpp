#include "EMLFolderList.h"
#include "EMLFolderScanner.h"
#include "MessageFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

// A folder list as the search sees it, recording what it is told.
class RecordingFolderList : public IFolderListTarget, public IStatusText, public ISkippedFolders {
public:
    int RowCount() const override { return static_cast<int>(rows.size()); }
    std::u16string FirstCellText(int row) const override { return rows[static_cast<size_t>(row)]; }
    void AppendFolderRow(const std::u16string& path) override { rows.push_back(path); }
    void SetStatusText(const std::u16string& text) override
    {
        statuses.push_back(text);
        if (onStatus)
            onStatus();
    }
    void FolderSkipped(const std::u16string& path, const std::u16string& reason) override
    {
        skipped.emplace_back(U8(path), U8(reason));
    }

    std::vector<std::u16string> rows;
    std::vector<std::u16string> statuses;
    std::vector<std::pair<std::string, std::string>> skipped;
    std::function<void()> onStatus;
};

std::vector<std::u16string> Search(const std::string& root, RecordingFolderList& list)
{
    CEMLFolderScanner scanner;
    scanner.SearchFolders(U16(root), &list, &list, &list);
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
        EXPECT_EQ(IsMessageFile(c.name), c.message) << U8(c.name);
}

TEST(MessageFileNames, JoinPathKeepsOneSeparator)
{
    EXPECT_EQ(JoinPath(u"/", u"Mail"), u"/Mail");
    EXPECT_EQ(JoinPath(u"/home/ann", u"Mail"), u"/home/ann/Mail");
}

TEST(FolderSearch, FindsMessageFoldersDepthFirstRootFirst)
{
    TempDir dir;
    dir.Write("root/top.eml", "x");
    dir.Write("root/a/inner.EMLX", "x");
    dir.Write("root/a/deep/d.eml", "x");
    dir.Write("root/b/notes.txt", "x");
    dir.MakeDir("root/b/x.eml");  // a folder with a message name is no message file
    dir.Write("root/b/c/m.eml", "x");
    RecordingFolderList list;
    auto rows = Search(dir.Join("root"), list);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], U16(dir.Join("root")));
    // Siblings come in enumeration order, but every folder precedes its subfolders.
    auto at = [&](const std::string& rel) {
        return std::find(rows.begin(), rows.end(), U16(dir.Join(rel))) - rows.begin();
    };
    EXPECT_LT(at("root/a"), at("root/a/deep"));
    EXPECT_LT(at("root/b/c"), static_cast<long>(rows.size()));
    EXPECT_EQ(at("root/b"), static_cast<long>(rows.size()));  // not listed
}

TEST(FolderSearch, RootWithoutMessagesIsNotListed)
{
    TempDir dir;
    dir.Write("root/sub/m.eml", "x");
    RecordingFolderList list;
    EXPECT_EQ(Search(dir.Join("root"), list), std::vector<std::u16string>{U16(dir.Join("root/sub"))});
}

TEST(FolderSearch, SecondSearchAddsNothingAndPathsCompareExactly)
{
    TempDir dir;
    dir.Write("root/Mail/m.eml", "x");
    dir.Write("root/mail/m.eml", "x");
    RecordingFolderList list;
    Search(dir.Join("root"), list);
    EXPECT_EQ(list.rows.size(), 2u);  // /x/Mail and /x/mail are two folders
    Search(dir.Join("root"), list);
    EXPECT_EQ(list.rows.size(), 2u);
}

TEST(FolderSearch, LinkCyclesEndAndNoFolderIsEnteredTwice)
{
    TempDir dir;
    dir.Write("root/a/m.eml", "x");
    std::filesystem::create_directory_symlink(dir.Join("root"), dir.Join("root/a/back"));
    std::filesystem::create_directory_symlink(dir.Join("root/a"), dir.Join("root/again"));
    std::filesystem::create_symlink(dir.Join("missing"), dir.Join("root/broken.eml"));
    RecordingFolderList list;
    auto rows = Search(dir.Join("root"), list);
    // The broken link counts as a file, so the root holds a message file.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], U16(dir.Join("root")));
}

TEST(FolderSearch, StopEndsTheSearchWithinOneEntryKeepingRows)
{
    TempDir dir;
    for (int i = 0; i < 20; ++i)
        dir.Write("root/f" + std::to_string(i) + "/m.eml", "x");
    RecordingFolderList list;
    CEMLFolderScanner scanner;
    list.onStatus = [&] {
        if (list.rows.size() == 3)
            scanner.m_nRunState = kRunStateStop;
    };
    scanner.SearchFolders(U16(dir.Join("root")), &list, &list);
    EXPECT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(scanner.m_nRunState, kRunStateStop);  // the request stays until the owner clears it
}

TEST(FolderSearch, StatusFollowsTheSearch)
{
    TempDir dir;
    dir.Write("root/a/b/m.eml", "x");
    RecordingFolderList list;
    Search(dir.Join("root"), list);
    // The root, then each root-level subfolder; below that the folder whose subfolders are examined.
    const std::vector<std::u16string> expected = {U16(dir.Join("root")), U16(dir.Join("root/a")),
                                                  U16(dir.Join("root/a"))};
    EXPECT_EQ(list.statuses, expected);
}

TEST(FolderSearch, NamesThatAreNotUtf8AreFoundAndUsable)
{
    TempDir dir;
    const std::string odd = "root/caf\xE9";
    dir.Write(odd + "/m.eml", "x");
    RecordingFolderList list;
    auto rows = Search(dir.Join("root"), list);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].back(), char16_t(0xDCE9));
    std::atomic<bool> never{false};
    EXPECT_EQ(CountMessageFiles(rows[0], never), 1);
}

using Skipped = std::vector<std::pair<std::string, std::string>>;

// A folder that cannot be opened is reported with the system's reason, and the
// search goes on with the rest.
TEST(FolderSearch, UnreadableFoldersAreReportedAndTheSearchGoesOn)
{
    TempDir dir;
    RecordingFolderList missing;
    EXPECT_TRUE(Search(dir.Join("missing"), missing).empty());
    EXPECT_EQ(missing.skipped, (Skipped{{dir.Join("missing"), "No such file or directory"}}));

    // A folder gone between being listed and being opened.
    for (const char* name : {"a", "gone", "z"})
        dir.Write(std::string("root/") + name + "/m.eml", "x");
    RecordingFolderList list;
    list.onStatus = [&] {
        if (list.statuses.back() == U16(dir.Join("root/gone")))
            std::filesystem::remove_all(dir.Join("root/gone"));
    };
    auto rows = Search(dir.Join("root"), list);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::u16string>{U16(dir.Join("root/a")), U16(dir.Join("root/z"))}));
    EXPECT_EQ(list.skipped, (Skipped{{dir.Join("root/gone"), "No such file or directory"}}));
}

TEST(FolderSearch, LockedFoldersAreReported)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root (the tool's contract test searches as nobody)";
    TempDir dir;
    dir.Write("locking/locked/m.eml", "x");
    dir.Write("locking/open/m.eml", "x");
    std::filesystem::permissions(dir.Join("locking/locked"), std::filesystem::perms::none);
    RecordingFolderList locking;
    EXPECT_EQ(Search(dir.Join("locking"), locking), std::vector<std::u16string>{U16(dir.Join("locking/open"))});
    EXPECT_EQ(locking.skipped, (Skipped{{dir.Join("locking/locked"), "Permission denied"}}));
}

// A tree deeper than the longest path the system opens is searched through
// folder handles; a message folder down there, whose path no later step could
// open, is reported instead of listed.
TEST(FolderSearch, DeepTreesAreSearchedAndTooLongFoldersReported)
{
    TempDir dir;
    const std::vector<std::string> chain =
        dir.MakeDeepChain("root", std::string(200, 'd'), 26, {2, 19, 20, 22, 26}, "m.eml", "x");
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
    EXPECT_EQ(Search(dir.Join("root"), list), listed);
    EXPECT_EQ(list.skipped, tooLong);
}

TEST(FolderSearch, NothingHappensWithoutListOrStatus)
{
    TempDir dir;
    dir.Write("root/m.eml", "x");
    RecordingFolderList list;
    CEMLFolderScanner scanner;
    scanner.SearchFolders(U16(dir.Join("root")), &list, nullptr);
    scanner.SearchFolders(U16(dir.Join("root")), nullptr, &list);
    EXPECT_TRUE(list.rows.empty());
    EXPECT_TRUE(list.statuses.empty());
}

TEST(MessageFileCount, CountsOnlyFilesDirectlyInTheFolder)
{
    TempDir dir;
    dir.Write("f/a.eml", "x");
    dir.Write("f/b.EMLX", "x");
    dir.Write("f/c.txt", "x");
    dir.Write("f/sub/d.eml", "x");
    dir.MakeDir("f/e.eml");
    std::atomic<bool> closeRequested{false};
    EXPECT_EQ(CountMessageFiles(U16(dir.Join("f")), closeRequested), 2);
    EXPECT_EQ(CountMessageFiles(U16(dir.Join("gone")), closeRequested), 0);
    closeRequested = true;
    EXPECT_EQ(CountMessageFiles(U16(dir.Join("f")), closeRequested), 0);
}

TEST(FolderRecords, RemoveByPathIsExactAndListsOwnTheirRecords)
{
    CEMLFolderList dialogResult;
    dialogResult.Append(u"/x/Mail", u" Inbox ");
    dialogResult.Append(u"/x/Sent", u"Sent");
    CEMLFolderList tree;
    tree.AppendCopiesOf(dialogResult);
    dialogResult.RemoveAll();
    ASSERT_EQ(tree.Count(), 2u);
    EXPECT_EQ((*tree.begin())->strFolderHierarchy, u" Inbox ");  // stored untrimmed
    EXPECT_EQ((*tree.begin())->hTreeItem, nullptr);
    EXPECT_FALSE(tree.RemoveFolderByPath(u"/x/mail"));
    EXPECT_TRUE(tree.RemoveFolderByPath(u"/x/Mail"));
    EXPECT_FALSE(tree.RemoveFolderByPath(u"/x/Mail"));
    EXPECT_EQ(tree.Count(), 1u);
}

}  // namespace
