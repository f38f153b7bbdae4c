/*
 * Runs whole searches over a small mail tree in a temporary directory and checks what the target
 * is told. The recording target keeps matches, visited folders and skipped folders as paths
 * relative to the root, so expectations do not depend on where the directory lies. Its two hooks
 * run inside the callbacks, which lets a test change the disk or stop the search while run is
 * still busy. Since run returns when the search has ended, results are read right after it.
 */
#include "folders/MessageSearch.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

using Skipped = std::vector<std::pair<std::string, std::string>>;

// What a search reports, as readable text: "folder-relative-to-root/file" per match.
class RecordingTarget : public MessageSearchTarget {
public:
    // The added slash makes the prefix end at a whole folder name, so a sibling such as "root2"
    // would not pass as lying inside "root".
    explicit RecordingTarget(std::string root) : m_root(std::move(root) + "/") {}
    void messageFound(const ListRow& row, const std::u16string& folder) override
    {
        found.push_back(relative(U8(row.filePath)));
        // rfind with position 0 is a starts-with test: the match must lie below the folder
        // reported along with it.
        EXPECT_EQ(U8(row.filePath).rfind(U8(folder) + "/", 0), 0u);
        if (onFound)
            onFound();
    }
    void progress(size_t messagesRead, size_t matches, const std::u16string& folder) override
    {
        // The count is a running total over the whole search; it may stay equal from one folder to
        // the next but must not fall.
        EXPECT_GE(messagesRead, lastRead);
        lastRead = messagesRead;
        lastMatches = matches;
        folders.push_back(relative(U8(folder)));
        if (onFolder)
            onFolder(folders.back());
    }
    void folderSkipped(const std::u16string& folder, const std::u16string& reason) override
    {
        skipped.emplace_back(relative(U8(folder)), U8(reason));
    }
    // Sorts a copy, because the order in which the disk lists folders is not fixed; found itself
    // keeps the order of arrival for tests that check it.
    std::vector<std::string> sortedFound() const
    {
        std::vector<std::string> sorted = found;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    std::vector<std::string> found;
    std::vector<std::string> folders;
    Skipped skipped;
    size_t lastRead = 0;
    size_t lastMatches = 0;
    // Both hooks may be left empty. onFound runs after the match was stored, so found.size()
    // already counts it.
    std::function<void()> onFound;
    std::function<void(const std::string&)> onFolder;

private:
    std::string relative(const std::string& path) const
    {
        // A path outside the root is returned whole, and so is the root itself, which lacks the
        // closing slash.
        return path.rfind(m_root, 0) == 0 ? path.substr(m_root.size()) : path;
    }
    std::string m_root;
};

// The subject is repeated behind "body of", so a phrase with those words can be found in the
// message text but not in a column.
std::string message(const std::string& from, const std::string& subject)
{
    return "From: " + from + "\r\nSubject: " + subject + "\r\n\r\nbody of " + subject + "\r\n";
}

// A tree of five folders, two of them nested, with one odd file that is no message.
void writeTree(const TempDir& dir)
{
    // Five messages in all, three with "budget" in the subject. The text file holds the word too
    // and must not turn up in a result.
    dir.write("root/inbox/1.eml", message("Alice <alice@x>", "Budget review"));
    dir.write("root/inbox/2.eml", message("Bob <bob@x>", "Lunch"));
    dir.write("root/inbox/notes.txt", "budget");
    dir.write("root/archive/2023/3.eml", message("Alice <alice@x>", "Old budget"));
    dir.write("root/archive/2023/deep/4.emlx", message("Carol <carol@x>", "R\xc3\xa9sum\xc3\xa9"));
    dir.write("root/sent/5.eml", message("Me <me@x>", "Re: Budget review"));
}

// With text left null the search has the columns alone to go by.
std::vector<std::string> findAll(const TempDir& dir, const char16_t* query, RecordingTarget& target,
                                 MessageTextSource* text = nullptr)
{
    MessageSearch search(MessageQuery::parse(query), text);
    search.run({U16(dir.join("root"))}, target);
    EXPECT_EQ(search.matchCount(), target.found.size());
    return target.sortedFound();
}

TEST(MessageSearch, FindsMatchesInEveryFolderBelowTheRoot)
{
    TempDir dir;
    writeTree(dir);
    struct Case {
        const char16_t* query;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {u"budget", {"archive/2023/3.eml", "inbox/1.eml", "sent/5.eml"}},
        {u"from:alice budget", {"archive/2023/3.eml", "inbox/1.eml"}},
        {u"resume", {"archive/2023/deep/4.emlx"}},
        {u"nothing-like-this", {}},
    };
    for (const Case& c : cases) {
        RecordingTarget target(dir.path() + "/root");
        EXPECT_EQ(findAll(dir, c.query, target), c.found) << U8(c.query);
        EXPECT_TRUE(target.skipped.empty());
    }
    RecordingTarget all(dir.path() + "/root");
    MessageSearch search(MessageQuery::parse(u""));
    // The inbox is reached from both roots. Five messages read, not seven, shows that it was
    // searched once.
    search.run({U16(dir.join("root")), U16(dir.join("root/inbox"))}, all);  // overlapping roots
    EXPECT_EQ(search.messagesRead(), 5u);
    EXPECT_EQ(all.found.size(), 5u);
}

// The viewer's search: only the folders named, not those below them; a missing one is named and passed over.
TEST(MessageSearch, RunInFoldersSearchesOnlyTheFoldersNamed)
{
    TempDir dir;
    writeTree(dir);
    RecordingTarget target(dir.path() + "/root");
    MessageSearch search(MessageQuery::parse(u"budget"));
    // The archive holds no message directly, so its match comes from naming 2023 as well; the
    // folder deep below that is not named and stays unread.
    search.runInFolders({U16(dir.join("root/archive")), U16(dir.join("root/gone")), U16(dir.join("root/archive/2023")),
                         U16(dir.join("root/inbox")), U16(dir.join("root/inbox"))},
                        target);
    // Compared unsorted: matches come in the order in which the folders were named.
    EXPECT_EQ(target.found, (std::vector<std::string>{"archive/2023/3.eml", "inbox/1.eml"}));
    EXPECT_EQ(target.skipped, (Skipped{{"gone", "No such file or directory"}}));
    // One message in 2023 and two in the inbox.
    EXPECT_EQ(search.messagesRead(), 3u);  // the inbox once, though named twice
}

// A missing root and a folder removed after the walk found it are named; the rest is searched.
TEST(MessageSearch, VanishedFoldersAreSkippedAndNamed)
{
    TempDir dir;
    writeTree(dir);
    RecordingTarget target(dir.path() + "/root");
    target.onFolder = [&](const std::string& folder) {
        // Whichever folder comes first, the other one goes.
        const std::string other = folder == "inbox" ? "sent" : "inbox";
        if (folder == "inbox" || folder == "sent")
            std::filesystem::remove_all(dir.join("root/" + other));
        target.onFolder = nullptr;
    };
    MessageSearch search(MessageQuery::parse(u"budget"));
    search.run({U16(dir.join("missing")), U16(dir.join("root"))}, target);
    ASSERT_EQ(target.skipped.size(), 2u);
    // This folder lies beside the root, not in it, so it is recorded with its full path. It was
    // named first and is therefore the first one skipped.
    EXPECT_EQ(target.skipped[0], (std::pair<std::string, std::string>{dir.join("missing"), "No such file or directory"}));
    EXPECT_EQ(target.skipped[1].second, "No such file or directory");
    EXPECT_TRUE(target.skipped[1].first == "inbox" || target.skipped[1].first == "sent");
    EXPECT_EQ(target.found.size(), 2u);  // the old budget and the one of the folder searched first
}

TEST(MessageSearch, LockedFoldersAreSkippedAndNamed)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root (the tool's contract test searches as nobody)";
    TempDir dir;
    writeTree(dir);
    // Without rights on the archive nothing below it can be reached either, so the old budget is
    // missing from the matches and the archive alone is named as skipped.
    std::filesystem::permissions(dir.join("root/archive"), std::filesystem::perms::none);
    RecordingTarget target(dir.path() + "/root");
    EXPECT_EQ(findAll(dir, u"budget", target), (std::vector<std::string>{"inbox/1.eml", "sent/5.eml"}));
    EXPECT_EQ(target.skipped, (Skipped{{"archive", "Permission denied"}}));
    // The rights are given back so that the folder can be emptied and deleted again.
    std::filesystem::permissions(dir.join("root/archive"), std::filesystem::perms::owner_all);
}

TEST(MessageSearch, StopKeepsWhatWasFound)
{
    TempDir dir;
    writeTree(dir);
    MessageSearch search(MessageQuery::parse(u""));
    RecordingTarget target(dir.path() + "/root");
    // Stops from within the callback for the second match. The empty query matches all five
    // messages, so a search that ran on would report more than two.
    target.onFound = [&] {
        if (target.found.size() == 2)
            search.runControl().stop();
    };
    search.run({U16(dir.join("root"))}, target);
    EXPECT_EQ(target.found.size(), 2u);
    EXPECT_EQ(search.matchCount(), 2u);
}

// A text source is asked only when the columns alone leave words without a prefix unmatched.
class FakeText : public MessageTextSource {
public:
    // Hands over the raw file, headers included and not folded. The test below looks for "body of
    // lunch" in "body of Lunch", so folding this text is left to the search.
    bool readMessageText(const std::u16string& path, std::string& text, std::u16string&) override
    {
        ++reads;
        text = readFileBytes(U8(path));
        return true;
    }
    int reads = 0;
};

TEST(MessageSearch, MessageTextIsReadOnlyWhenItCouldDecide)
{
    TempDir dir;
    writeTree(dir);
    FakeText text;
    RecordingTarget bodies(dir.path() + "/root");
    // No column of any message holds the phrase, so all five texts have to be read to find the one
    // match.
    EXPECT_EQ(findAll(dir, u"\"body of lunch\"", bodies, &text), std::vector<std::string>{"inbox/2.eml"});
    EXPECT_EQ(text.reads, 5);
    text.reads = 0;
    RecordingTarget prefixed(dir.path() + "/root");
    // The subject term fails for every row, and message text cannot satisfy a prefixed term, so no
    // file is opened for the word "body".
    EXPECT_TRUE(findAll(dir, u"subject:nothing body", prefixed, &text).empty());
    EXPECT_EQ(text.reads, 0);
    RecordingTarget headers(dir.path() + "/root");
    // Both words are found in the columns of 2.eml, and the other messages already fail on the
    // sender, so again no text is read.
    EXPECT_EQ(findAll(dir, u"from:bob lunch", headers, &text), std::vector<std::string>{"inbox/2.eml"});
    EXPECT_EQ(text.reads, 0);
}

}  // namespace
