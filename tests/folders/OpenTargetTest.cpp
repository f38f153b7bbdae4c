// Paths handed to the viewer: made absolute, told apart, and their folders added once.
#include "folders/OpenTarget.h"

#include "base/NativePath.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

const char kMessage[] = "From: a@example.com\r\nSubject: s\r\n\r\nbody\r\n";

// Gives each test its own tree, with a folder for every answer: messages, an upper-case extension,
// a plain text file, an empty folder and a name that is not UTF-8.
class OpenTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir.write("mail/Inbox/one.eml", kMessage);
        m_dir.write("mail/Apple/two.EMLX", kMessage);
        m_dir.write("mail/Inbox/notes.txt", "text");
        m_dir.makeDir("mail/Empty");
        m_dir.write("mail/Odd\xff/three.eml", kMessage);  // a name that is not UTF-8
    }

    // Converts through the native path functions, so the byte 0xFF in a name survives and can be
    // compared.
    std::u16string at(const std::string& relative) const { return pathFromNative(m_dir.join(relative)); }

    TempDir m_dir;
};

TEST_F(OpenTargetTest, EachKindOfPathIsToldApart)
{
    struct Case {
        std::string relative;
        OpenTargetKind kind;
        std::string folder;  // "" when nothing is added
    };
    // An empty folder is still named as one to add, while a text file or a missing path names
    // none. A path that goes on below a file cannot exist and counts as missing.
    const std::vector<Case> cases = {
        {"mail/Inbox", OpenTargetKind::Folder, "mail/Inbox"},
        {"mail/Inbox/one.eml", OpenTargetKind::MessageFile, "mail/Inbox"},
        {"mail/Apple/two.EMLX", OpenTargetKind::MessageFile, "mail/Apple"},
        {"mail/Odd\xff/three.eml", OpenTargetKind::MessageFile, "mail/Odd\xff"},
        {"mail/Inbox/notes.txt", OpenTargetKind::NotMessage, ""},
        {"mail/Empty", OpenTargetKind::NoMessageFiles, "mail/Empty"},
        {"mail/missing.eml", OpenTargetKind::Missing, ""},
        {"mail/Inbox/one.eml/below", OpenTargetKind::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        const OpenTarget target = classifyOpenTarget(at(c.relative));
        EXPECT_EQ(target.kind, c.kind);
        EXPECT_EQ(target.path, at(c.relative));
        // An empty folder in the table means that nothing may be named, so it is compared as empty
        // and not turned into a path.
        EXPECT_EQ(target.folder, c.folder.empty() ? u"" : at(c.folder));
    }
}

TEST_F(OpenTargetTest, ArgumentsBecomeAbsoluteNormalPathsWithTheirBytes)
{
    const std::string base = m_dir.path();
    // The working directory belongs to the whole process, and relative arguments are resolved
    // against it.
    ASSERT_EQ(chdir(m_dir.join("mail").c_str()), 0);
    // Dots, doubled slashes and a closing slash all go, except where the slash is the whole path.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Inbox", base + "/mail/Inbox"},
        {"./Inbox/", base + "/mail/Inbox"},
        {"Odd\xff/../Inbox/one.eml", base + "/mail/Inbox/one.eml"},
        {base + "//mail/Odd\xff/", base + "/mail/Odd\xff"},
        {"/", "/"},
    };
    for (const auto& [argument, expected] : cases) {
        SCOPED_TRACE(argument);
        EXPECT_EQ(pathToNative(absoluteOpenPath(argument)), expected);
    }
    // Steps out of the tree, so that later tests do not start in a directory that has been
    // deleted.
    ASSERT_EQ(chdir("/"), 0);
}

TEST_F(OpenTargetTest, AFolderIsAddedOnceWithAFreeDefaultHierarchy)
{
    FolderRecordList folders;
    folders.append(u"/elsewhere/Inbox", u"Inbox");
    EXPECT_TRUE(addFolderOnce(folders, at("mail/Inbox")));
    EXPECT_FALSE(addFolderOnce(folders, at("mail/Inbox")));
    // The path alone decides: a folder already listed is refused even when another hierarchy is
    // offered for it.
    EXPECT_FALSE(addFolderOnce(folders, u"/elsewhere/Inbox", u"Other"));
    EXPECT_TRUE(addFolderOnce(folders, u"/again/Inbox", u"Kept\\Name"));  // a remembered hierarchy
    // Names are compared without letter case. "Inbox" and "Inbox(1)" are taken by then, so "inbox"
    // becomes "inbox(2)" and keeps its own spelling.
    EXPECT_TRUE(addFolderOnce(folders, u"/third/Inbox", u"inbox"));
    std::vector<std::pair<std::u16string, std::u16string>> records;
    for (const auto& record : folders)
        records.emplace_back(record->folderPath, record->hierarchy);
    // A taken name is numbered as the Add dialog numbers it.
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"/elsewhere/Inbox", u"Inbox"},
        {at("mail/Inbox"), u"Inbox(1)"},
        {u"/again/Inbox", u"Kept\\Name"},
        {u"/third/Inbox", u"inbox(2)"},
    };
    EXPECT_EQ(records, expected);
}

}  // namespace
