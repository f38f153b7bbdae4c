/*
 * Searches temporary directory trees for folders that hold message files and checks which folders
 * are listed, which are reported as skipped and what the status line shows. RecordingFolderList
 * plays all three receivers, and its status callback lets a test stop the search or change the
 * disk while it runs. The tests cover link cycles, pseudo file systems, names that are not UTF-8,
 * locked folders and paths beyond the system's limit. The smaller tests cover the file name
 * helpers, the message count and FolderRecordList, whose records are removed by path or by
 * address.
 */
#include "base/PseudoFileSystems.h"
#include "folders/FolderRecordList.h"
#include "folders/FolderScanner.h"
#include "folders/MessageFiles.h"
#include "base/Text.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <filesystem>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A folder list as the search sees it, recording what it is told.
class RecordingFolderList : public FolderListTarget, public StatusLine, public SkippedFolderSink {
public:
    // The search reads the list back through this and firstCellText. search() makes a new scanner
    // each time, so these rows are how a second search knows what is already listed.
    int numberOfRows() const override { return static_cast<int>(rows.size()); }
    std::u16string firstCellText(int row) const override { return rows[static_cast<size_t>(row)]; }
    void appendFolderRow(const std::u16string& path) override { rows.push_back(path); }
    void setStatusText(const std::u16string& text) override
    {
        // Stored before the callback runs, so the callback finds the new text in statuses.back().
        statuses.push_back(text);
        if (onStatus)
            onStatus();
    }
    void folderSkipped(const std::u16string& path, const std::u16string& reason) override
    {
        // Kept as UTF-8 so that tests can compare with the std::string paths TempDir returns.
        skipped.emplace_back(U8(path), U8(reason));
    }

    std::vector<std::u16string> rows;
    std::vector<std::u16string> statuses;
    std::vector<std::pair<std::string, std::string>> skipped;
    // Runs inside the search, before the folder just named is opened, which gives a test the
    // chance to act between the two.
    std::function<void()> onStatus;
};

// The returned rows are a copy of the whole list, so a second search into the same list also
// returns the rows of the first.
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
    // Letter case does not matter, and a space after the dot is accepted but one at the end is
    // not. A dot in a folder's name does not count, as in /a.b/file. The whole string matters too:
    // /m/.eml is a message, a bare .eml is not.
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
    // The root already ends in the separator, so none is added; otherwise the result would be
    // //Mail.
    EXPECT_EQ(joinPath(u"/", u"Mail"), u"/Mail");
    EXPECT_EQ(joinPath(u"/home/ann", u"Mail"), u"/home/ann/Mail");
}

// The list's base name and an opened file's folder rely on the edges: no '/' and a '/' at the start.
TEST(MessageFileNames, SplitAtTheLastSeparator)
{
    struct Case {
        const char16_t* path;
        const char16_t* folder;
        const char16_t* name;
    };
    // A file in the root and a bare name both give an empty folder, so the folder part alone
    // cannot tell them apart. A path ending in '/' gives an empty name.
    const Case cases[] = {
        {u"/home/ann/a.eml", u"/home/ann", u"a.eml"},
        {u"/a.eml", u"", u"a.eml"},
        {u"a.eml", u"", u"a.eml"},
        {u"x/", u"x", u""},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folderOf(c.path), c.folder) << U8(c.path);
        EXPECT_EQ(fileNameOf(c.path), c.name) << U8(c.path);
    }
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
    // These are root, root/a, root/a/deep and root/b/c.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], U16(dir.join("root")));
    // Siblings come in enumeration order, but every folder precedes its subfolders.
    auto at = [&](const std::string& rel) {
        // Gives the row's index, or rows.size() when the folder is not listed; the last two checks
        // below rely on that.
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
    // The same list is passed again, so both folders are found a second time and must be
    // recognised as listed.
    search(dir.join("root"), list);
    EXPECT_EQ(list.rows.size(), 2u);
}

TEST(FolderSearch, LinkCyclesEndAndNoFolderIsEnteredTwice)
{
    TempDir dir;
    dir.write("root/a/m.eml", "x");
    // This link leads back to the root and would make the search endless if it were followed each
    // time.
    std::filesystem::create_directory_symlink(dir.join("root"), dir.join("root/a/back"));
    // A second way to root/a, which must not give a second row.
    std::filesystem::create_directory_symlink(dir.join("root/a"), dir.join("root/again"));
    std::filesystem::create_symlink(dir.join("missing"), dir.join("root/broken.eml"));
    RecordingFolderList list;
    auto rows = search(dir.join("root"), list);
    // The broken link counts as a file, so the root holds a message file.
    ASSERT_EQ(rows.size(), 2u);
    // Whether the other row reads root/a or root/again depends on which the enumeration meets
    // first, so only the count and the root are checked.
    EXPECT_EQ(rows[0], U16(dir.join("root")));
}

TEST(PseudoFileSystems, KnowsTheKernelsPseudoFileSystemsByType)
{
    // The element type is spelled out because the constants have different integer types, and a
    // braced list cannot deduce one type from them.
    for (const uint64_t type : std::initializer_list<uint64_t>{PROC_SUPER_MAGIC, SYSFS_MAGIC, DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC,
                                CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC, TRACEFS_MAGIC, SECURITYFS_MAGIC, PSTOREFS_MAGIC,
                                BPF_FS_MAGIC, 0x62656570ull /* configfs */, 0x65735543ull /* fusectl */,
                                0x19800202ull /* mqueue */, HUGETLBFS_MAGIC})
        EXPECT_TRUE(isPseudoFileSystemType(type)) << std::hex << type;
    // FUSE mounts count as ordinary file systems, unlike the fusectl control file system above.
    for (const uint64_t type : std::initializer_list<uint64_t>{EXT4_SUPER_MAGIC, TMPFS_MAGIC, BTRFS_SUPER_MAGIC, NFS_SUPER_MAGIC, OVERLAYFS_SUPER_MAGIC,
                                FUSE_SUPER_MAGIC, XFS_SUPER_MAGIC})
        EXPECT_FALSE(isPseudoFileSystemType(type)) << std::hex << type;
    const int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(proc, 0);
    EXPECT_TRUE(isOnPseudoFileSystem(proc));
    close(proc);
    const TempDir dir;
    const int temporary = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_FALSE(isOnPseudoFileSystem(temporary));
    close(temporary);
}

// The folders whose inodes are listed here stand in for a mounted pseudo file system.
std::set<ino_t> g_pseudoFolders;

bool pseudoForListedFolders(int descriptor, uint64_t& type)
{
    struct stat info {};
    if (fstat(descriptor, &info) != 0)
        return false;
    // Only the listed folder itself answers as proc; folders below it read as ext4.
    type = g_pseudoFolders.count(info.st_ino) ? PROC_SUPER_MAGIC : EXT4_SUPER_MAGIC;
    return true;
}

// Like /proc/<pid>/cwd, the pseudo tree leads back to the real folder: the search
// enters it neither directly nor through a link, and so finds the real path.
TEST(FolderSearch, PseudoFileSystemsAreNotEnteredDirectlyOrThroughLinks)
{
    TempDir dir;
    // The folders below 0proc would pass as ext4, so this message stays unfound only if the search
    // turns back at 0proc itself.
    dir.write("root/0proc/t/inbox/m.eml", "x");
    dir.write("root/0proc/m.eml", "x");
    dir.write("root/real/m.eml", "x");
    std::filesystem::create_directory_symlink(dir.join("root/real"), dir.join("root/0proc/t/cwd"));
    std::filesystem::create_directory_symlink(dir.join("root/0proc"), dir.join("root/1linked"));
    struct stat info {};
    ASSERT_EQ(stat(dir.join("root/0proc").c_str(), &info), 0);
    g_pseudoFolders = {info.st_ino};
    const FileSystemTypeReader system = replaceFileSystemTypeReader(&pseudoForListedFolders);
    // The pseudo folder is met below the root, as the root itself, and as a root reached through a
    // link. In the last two cases nothing at all is found.
    for (const std::string root : {"root", "root/0proc", "root/1linked"}) {
        SCOPED_TRACE(root);
        RecordingFolderList list;
        const auto rows = search(dir.join(root), list);
        const std::vector<std::u16string> expected =
            root == "root" ? std::vector<std::u16string>{U16(dir.join("root/real"))} : std::vector<std::u16string>{};
        EXPECT_EQ(rows, expected);
        // Leaving out a pseudo file system is intended behaviour and not a failure, so it is not
        // reported.
        EXPECT_TRUE(list.skipped.empty());
    }
    // The replacement holds for the whole process, so the former reader must be put back for the
    // tests that follow. The loop uses only EXPECT checks, which do not return early, so this line
    // is reached after a failed check too.
    replaceFileSystemTypeReader(system);
}

TEST(FolderSearch, StopEndsTheSearchWithinOneEntryKeepingRows)
{
    TempDir dir;
    for (int i = 0; i < 20; ++i)
        dir.write("root/f" + std::to_string(i) + "/m.eml", "x");
    RecordingFolderList list;
    FolderScanner scanner;
    list.onStatus = [&] {
        // Each subfolder adds one row and the root none. The status naming the fourth subfolder is
        // the first to see three rows, and it comes before that folder is opened, so no fourth row
        // follows.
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
    // root/a appears twice, first as a subfolder of the root and then as the parent while b is
    // examined. root/a/b gets no status of its own.
    EXPECT_EQ(list.statuses, expected);
}

TEST(FolderSearch, NamesThatAreNotUtf8AreFoundAndUsable)
{
    TempDir dir;
    // The byte E9 at the end of a name is not valid UTF-8.
    const std::string odd = "root/caf\xE9";
    dir.write(odd + "/m.eml", "x");
    RecordingFolderList list;
    auto rows = search(dir.join("root"), list);
    ASSERT_EQ(rows.size(), 1u);
    // The byte is kept as a lone low surrogate, 0xDC00 + 0xE9 = 0xDCE9. Converting back restores
    // it, so the count below can open the folder by this path.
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
    // The status is set before the folder is opened, so removing it here falls after it was listed
    // and before it is opened.
    list.onStatus = [&] {
        if (list.statuses.back() == U16(dir.join("root/gone")))
            std::filesystem::remove_all(dir.join("root/gone"));
    };
    auto rows = search(dir.join("root"), list);
    // Siblings come in enumeration order, so the rows are sorted before they are compared.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::u16string>{U16(dir.join("root/a")), U16(dir.join("root/z"))}));
    EXPECT_EQ(list.skipped, (Skipped{{dir.join("root/gone"), "No such file or directory"}}));
}

TEST(FolderSearch, LockedFoldersAreReported)
{
    // Root may enter a folder whatever its permission bits say, so the locked folder would simply
    // be searched.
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
    // Each level adds 201 bytes, the name and its separator. Twenty levels take 4020 bytes and
    // twenty-one take 4221, so with a PATH_MAX of 4096 the limit falls near level 20, depending on
    // the temporary directory's own path.
    const std::vector<std::string> chain =
        dir.makeDeepChain("root", std::string(200, 'd'), 26, {2, 19, 20, 22, 26}, "m.eml", "x");
    ASSERT_EQ(chain.size(), 26u);
    std::vector<std::u16string> listed;
    Skipped tooLong;
    for (const int level : {2, 19, 20, 22, 26}) {
        const std::string& path = chain[level - 1];
        // PATH_MAX includes the terminating null, so the longest path that opens has PATH_MAX - 1
        // bytes, the number the message gives.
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
    // A missing status line or a missing list each ends the search before it does anything: the
    // receiver that is present gets neither rows nor texts.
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
    // c.txt, the message in f/sub and the folder named e.eml are left out. A folder that does not
    // exist counts as 0, without an error.
    EXPECT_EQ(countMessageFiles(U16(dir.join("f")), counting), 2);
    EXPECT_EQ(countMessageFiles(U16(dir.join("gone")), counting), 0);
    // A control that is already stopped ends the count before the first file, so the result is 0
    // and not 2.
    counting.stop();
    EXPECT_EQ(countMessageFiles(U16(dir.join("f")), counting), 0);
}

TEST(FolderRecords, RemoveByPathIsExactAndListsOwnTheirRecords)
{
    FolderRecordList dialogResult;
    dialogResult.append(u"/x/Mail", u" Inbox ");
    dialogResult.append(u"/x/Sent", u"Sent");
    FolderRecordList tree;
    // The tree gets records of its own, so emptying the source list afterwards must leave both of
    // them intact.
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

// Removal by path and by address go through indexes; the list keeps its order,
// and a path added twice loses its first record first.
TEST(FolderRecords, RemovalKeepsOrderAndFindsEveryRecord)
{
    FolderRecordList list;
    for (int i = 0; i < 2000; ++i)
        list.append(u"/m/" + text::fromAscii(std::to_string(i)), u"h");
    // The reference is used again at the end of the test, so the record must keep its address
    // while others are removed around it.
    const FolderRecord& twiceFirst = list.append(u"/m/7", u"second seven");
    for (int i = 0; i < 2000; i += 2)
        EXPECT_TRUE(list.removeFolderByPath(u"/m/" + text::fromAscii(std::to_string(i))));
    // With the even numbers gone the list starts 1, 3, 5, so this is the record of /m/5.
    const FolderRecord* third = std::next(list.begin(), 2)->get();
    EXPECT_EQ(third->folderPath, u"/m/5");
    EXPECT_TRUE(list.remove(third));
    EXPECT_FALSE(list.remove(third));
    EXPECT_TRUE(list.removeFolderByPath(u"/m/7"));
    // 2001 records less the 1000 even ones, /m/5 and the first /m/7.
    ASSERT_EQ(list.count(), 999u);
    std::vector<std::u16string> paths;
    for (const auto& record : list)
        paths.push_back(record->folderPath);
    EXPECT_EQ(paths[0], u"/m/1");
    EXPECT_EQ(paths[1], u"/m/3");
    EXPECT_EQ(paths[2], u"/m/9");
    EXPECT_EQ(paths.back(), u"/m/7");
    // Compares addresses: the record left for /m/7 is the one appended second.
    EXPECT_EQ(&**std::prev(list.end()), &twiceFirst);
    EXPECT_TRUE(list.removeFolderByPath(u"/m/7"));
    EXPECT_FALSE(list.removeFolderByPath(u"/m/7"));
    // The indexes must be emptied together with the list. Otherwise the removed /m/1 could still
    // be found, or get in the way of the one appended next.
    list.removeAll();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.removeFolderByPath(u"/m/1"));
    list.append(u"/m/1", u"again");
    EXPECT_TRUE(list.removeFolderByPath(u"/m/1"));
}

}  // namespace
