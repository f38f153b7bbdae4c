#include "PreviewFiles.h"
#include "TempFolderEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <set>

namespace {

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

TEST(PreviewFiles, GuidIsUpperCaseHexInBracesAndFresh)
{
    const std::regex shape("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
    std::set<std::u16string> seen;
    for (int i = 0; i < 100; ++i) {
        std::u16string guid = NewGuidString();
        EXPECT_TRUE(std::regex_match(U8(guid), shape)) << U8(guid);
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(PreviewFiles, ProgramFolderHoldsTheRunningProgram)
{
    std::u16string folder = GetProgramFolderPath();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(Exists(U8(folder) + "/rendering_tests"));
}

TEST(PreviewFiles, FolderNamesAreCleaned)
{
    struct Case {
        std::u16string name;
        std::u16string cleaned;
    };
    const std::vector<Case> cases = {
        {u"a:b*c?", u"abc"},
        {u"  <in|box>  ", u"inbox"},
        {u"\"q\"\\/x", u"qx"},
        {u"\t a\nb\r ", u"ab"},
        {u" \x01name\x1F ", u"name"},
        {u"\x01 name", u" name"},  // trimmed before the control characters go
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanFolderName(c.name), c.cleaned) << U8(c.name);
}

TEST(PreviewFiles, CreateFolderIfMissingMakesTheCleanedLastLevel)
{
    TempDir dir;
    EXPECT_EQ(CreateFolderIfMissing(dir.Path16() + u"/a:b*c?//"), dir.Path16() + u"/abc");
    EXPECT_TRUE(Exists(dir.Join("abc")));
    dir.Write("file", "x");
    EXPECT_EQ(CreateFolderIfMissing(dir.Path16() + u"/file"), dir.Path16() + u"/file");  // left as it is
    EXPECT_EQ(CreateFolderIfMissing(dir.Path16() + u"/no/such"), dir.Path16() + u"/no/such");
    EXPECT_FALSE(Exists(dir.Join("no")));
    std::u16string longPath = CreateFolderIfMissing(dir.Path16() + u"/" + std::u16string(300, u'n'));
    EXPECT_EQ(longPath.size(), 240u);
}

TEST(PreviewFiles, DeleteFolderTreeRemovesLinksWithoutFollowingThem)
{
    TempDir dir;
    dir.Write("tree/a.txt", "a");
    dir.Write("tree/sub/deeper/b.txt", "b");
    dir.Write("outside/keep.txt", "keep");
    ASSERT_EQ(::symlink(dir.Join("outside").c_str(), dir.Join("tree/sub/link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.Join("outside/keep.txt").c_str(), dir.Join("tree/filelink").c_str()), 0);
    ASSERT_EQ(::symlink(dir.Join("outside").c_str(), dir.Join("toplink").c_str()), 0);

    DeleteFolderTree(u"  " + dir.Path16() + u"/tree  ");
    EXPECT_FALSE(Exists(dir.Join("tree")));
    DeleteFolderTree(dir.Path16() + u"/toplink");
    EXPECT_FALSE(Exists(dir.Join("toplink")));
    EXPECT_TRUE(Exists(dir.Join("outside/keep.txt")));
}

TEST(PreviewFiles, DeleteFolderTreeIgnoresEmptyAndTakesRelativeNamesUnderProgramFolder)
{
    DeleteFolderTree(u"   ");
    DeleteFolderTree(u"/");
    const std::string name = "rendering-delete-test-" + std::to_string(::getpid());
    const std::string folder = U8(GetProgramFolderPath()) + "/" + name;
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    std::ofstream(folder + "/f.txt") << "x";
    DeleteFolderTree(U16(name));
    EXPECT_FALSE(Exists(folder));
}

TEST(PreviewFiles, TempFolderIsPrivate)
{
    TempFolderEnvironment environment;
    const std::string expected = environment.Dir().Join(environment.PrivateFolderName());
    EXPECT_EQ(U8(GetTempFolderPath()), expected);
    struct stat info {};
    ASSERT_EQ(::lstat(expected.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(U8(PreparePreviewFolder()), expected + "/VERADazeder");
}

TEST(PreviewFiles, TempFolderRefusesLinkFileAndFolderOpenToOthersAndSaysWhy)
{
    TempFolderEnvironment environment;
    const std::string path = environment.Dir().Join(environment.PrivateFolderName());
    const std::string elsewhere = environment.Dir().MakeDir("elsewhere");
    ::chmod(elsewhere.c_str(), 0700);
    ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);
    EXPECT_EQ(GetTempFolderPath(), u"");
    EXPECT_EQ(PreparePreviewFolder(), u"");
    EXPECT_FALSE(Exists(elsewhere + "/VERADazeder"));
    TempFolderState state = InspectTempFolder();
    EXPECT_EQ(U8(state.path), path);
    EXPECT_EQ(U8(state.problem), "The private temporary folder " + path + " is a link.");
    EXPECT_EQ(U8(state.remedy), "Remove it (it is not the viewer's own folder), then start the viewer again.");

    ASSERT_EQ(::unlink(path.c_str()), 0);
    environment.Dir().Write(environment.PrivateFolderName(), "a file");
    EXPECT_EQ(U8(InspectTempFolder().problem), "The private temporary folder " + path + " is not a folder.");

    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    EXPECT_EQ(GetTempFolderPath(), u"");
    state = InspectTempFolder();
    EXPECT_EQ(U8(state.problem), "The private temporary folder " + path + " is open to other users.");
    EXPECT_EQ(U8(state.remedy), "Run: chmod 700 " + path + " (or remove it), then start the viewer again.");
}

TEST(PreviewFiles, CopyRefusesToOverwriteAndMoveKeepsTarget)
{
    TempDir dir;
    const std::u16string source = U16(dir.Write("source", "new"));
    const std::u16string target = U16(dir.Write("target", "old"));
    EXPECT_FALSE(CopyFileNoOverwrite(source, target));
    EXPECT_FALSE(CopyFileNoOverwrite(dir.Path16() + u"/missing", dir.Path16() + u"/copy"));
    EXPECT_FALSE(PathExists(dir.Path16() + u"/copy"));
    EXPECT_TRUE(CopyFileNoOverwrite(source, dir.Path16() + u"/copy"));
    EXPECT_FALSE(MoveFileNoOverwrite(dir.Path16() + u"/copy", target));
    EXPECT_TRUE(MoveFileNoOverwrite(dir.Path16() + u"/copy", dir.Path16() + u"/moved"));
    std::ifstream moved(dir.Join("moved"));
    std::string text;
    moved >> text;
    EXPECT_EQ(text, "new");
}

// A file that reads longer than fstat says (here a process file, which reports no size
// at all) is copied only as far as that size, so a file that keeps growing ends.
TEST(PreviewFiles, CopyStopsAtTheSizeFstatReported)
{
    TempDir dir;
    const std::string source = dir.Join("status.eml");
    ASSERT_EQ(::symlink("/proc/self/status", source.c_str()), 0);
    const std::u16string target = dir.Path16() + u"/copy";
    std::u16string reason;
    EXPECT_TRUE(CopyFileNoOverwrite(U16(source), target, &reason)) << U8(reason);
    struct stat info {};
    ASSERT_EQ(::stat(U8(target).c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
