/*
 * Tries the file helpers under the preview on a real file system: making names, creating and
 * deleting folders, checking the private temporary folder, and copying and moving without
 * overwriting. The helpers report refusal by an empty path or false, and some add a reason in
 * words. The tests share no fixture; those that need files make a temporary folder of their own,
 * and several plant links to show whether a helper acts on the link or on its target.
 */
#include "preview/rendering/PreviewFiles.h"
#include "tests/preview/rendering/TempFolderEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <set>

namespace {

// Uses lstat, so a link counts as existing whatever it points to. With stat, a link left behind
// whose target is gone would look deleted.
bool exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

TEST(PreviewFiles, GuidIsUpperCaseHexInBracesAndFresh)
{
    const std::regex shape("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
    std::set<std::u16string> seen;
    for (int i = 0; i < 100; ++i) {
        std::u16string guid = newGuidString();
        EXPECT_TRUE(std::regex_match(U8(guid), shape)) << U8(guid);
        seen.insert(guid);
    }
    // A set keeps equal strings once, so a single repeated GUID would leave fewer than 100.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(PreviewFiles, ProgramFolderHoldsTheRunningProgram)
{
    std::u16string folder = getProgramFolderPath();
    ASSERT_FALSE(folder.empty());
    // The folder comes without the program's name, and the file looked for is this test program
    // itself.
    EXPECT_TRUE(exists(U8(folder) + "/rendering_tests"));
}

TEST(PreviewFiles, FolderNamesAreCleaned)
{
    struct Case {
        std::u16string name;
        std::u16string cleaned;
    };
    // Blanks are trimmed at both ends first, then control characters and the characters a file
    // name may not hold are dropped. In the fourth case the leading tab must count as a blank: if
    // only spaces were trimmed, the tab would go later and leave " ab".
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
        EXPECT_EQ(cleanFolderName(c.name), c.cleaned) << U8(c.name);
}

TEST(PreviewFiles, CreateFolderIfMissingMakesTheCleanedLastLevel)
{
    TempDir dir;
    // Trailing slashes are ignored and the last name is cleaned, so the folder made can differ
    // from the one asked for. Callers have to go on with the returned path.
    EXPECT_EQ(createFolderIfMissing(dir.path16() + u"/a:b*c?//"), dir.path16() + u"/abc");
    EXPECT_TRUE(exists(dir.join("abc")));
    dir.write("file", "x");
    EXPECT_EQ(createFolderIfMissing(dir.path16() + u"/file"), dir.path16() + u"/file");  // left as it is
    // A missing parent is not created, yet the path comes back unchanged. A returned path is
    // therefore no proof that the folder exists.
    EXPECT_EQ(createFolderIfMissing(dir.path16() + u"/no/such"), dir.path16() + u"/no/such");
    EXPECT_FALSE(exists(dir.join("no")));
    // A path too long is refused, not cut to another folder's name.
    const std::u16string tooLong = dir.path16() + u"/" + std::u16string(241 - dir.path16().size() - 1, u'n');
    // The path is 241 characters long, one more than is taken. The next check looks for the
    // 240-character name that cutting it would have produced.
    EXPECT_EQ(createFolderIfMissing(tooLong), u"");
    EXPECT_FALSE(exists(dir.join(std::string(240 - dir.path().size() - 1, 'n'))));
    const std::u16string longest = tooLong.substr(0, 240);
    EXPECT_EQ(createFolderIfMissing(longest), longest);
}

TEST(PreviewFiles, DeleteFolderTreeRemovesLinksWithoutFollowingThem)
{
    TempDir dir;
    dir.write("tree/a.txt", "a");
    dir.write("tree/sub/deeper/b.txt", "b");
    dir.write("outside/keep.txt", "keep");
    // Three links lead out of the tree's reach: one to a folder and one to a file inside the tree,
    // and one that is itself the path to delete. The outside file must survive them.
    ASSERT_EQ(::symlink(dir.join("outside").c_str(), dir.join("tree/sub/link").c_str()), 0);
    ASSERT_EQ(::symlink(dir.join("outside/keep.txt").c_str(), dir.join("tree/filelink").c_str()), 0);
    ASSERT_EQ(::symlink(dir.join("outside").c_str(), dir.join("toplink").c_str()), 0);

    // Spaces around the path are trimmed before it is used.
    deleteFolderTree(u"  " + dir.path16() + u"/tree  ");
    EXPECT_FALSE(exists(dir.join("tree")));
    deleteFolderTree(dir.path16() + u"/toplink");
    EXPECT_FALSE(exists(dir.join("toplink")));
    EXPECT_TRUE(exists(dir.join("outside/keep.txt")));
}

TEST(PreviewFiles, DeleteFolderTreeIgnoresEmptyAndTakesRelativeNamesUnderProgramFolder)
{
    // Relative names are taken under the program's folder, so a name with nothing in it would mean
    // that folder itself. Blank text and a bare slash must therefore do nothing.
    deleteFolderTree(u"   ");
    deleteFolderTree(u"/");
    // The process id keeps two test runs that share this program folder from meeting in the same
    // name.
    const std::string name = "rendering-delete-test-" + std::to_string(::getpid());
    const std::string folder = U8(getProgramFolderPath()) + "/" + name;
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    std::ofstream(folder + "/f.txt") << "x";
    deleteFolderTree(U16(name));
    EXPECT_FALSE(exists(folder));
}

TEST(PreviewFiles, TempFolderIsPrivate)
{
    TempFolderEnvironment environment;
    const std::string expected = environment.dir().join(environment.privateFolderName());
    EXPECT_EQ(U8(getTempFolderPath()), expected);
    struct stat info {};
    ASSERT_EQ(::lstat(expected.c_str(), &info), 0);
    // The mode must be exactly 0700. Because lstat is used, a link in the folder's place could not
    // pass on its target's mode.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(U8(preparePreviewFolder()), expected + "/VERADazeder");
}

TEST(PreviewFiles, TempFolderRefusesLinkFileAndFolderOpenToOthersAndSaysWhy)
{
    TempFolderEnvironment environment;
    const std::string path = environment.dir().join(environment.privateFolderName());
    const std::string elsewhere = environment.dir().makeDir("elsewhere");
    ::chmod(elsewhere.c_str(), 0700);
    // The target has mode 0700, so the refusal can rest only on the path being a link.
    ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);
    EXPECT_EQ(getTempFolderPath(), u"");
    EXPECT_EQ(preparePreviewFolder(), u"");
    EXPECT_FALSE(exists(elsewhere + "/VERADazeder"));
    // The inspection still gives the path when getTempFolderPath() returns nothing, with problem
    // and remedy as separate sentences.
    TempFolderState state = inspectTempFolder();
    EXPECT_EQ(U8(state.path), path);
    EXPECT_EQ(U8(state.problem), "The private temporary folder " + path + " is a link.");
    EXPECT_EQ(U8(state.remedy), "Remove it (it is not the viewer's own folder), then start the viewer again.");

    ASSERT_EQ(::unlink(path.c_str()), 0);
    environment.dir().write(environment.privateFolderName(), "a file");
    EXPECT_EQ(U8(inspectTempFolder().problem), "The private temporary folder " + path + " is not a folder.");

    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    // mkdir's mode is reduced by the process's umask, so the open mode is set by chmod to be
    // certain of it.
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    EXPECT_EQ(getTempFolderPath(), u"");
    state = inspectTempFolder();
    EXPECT_EQ(U8(state.problem), "The private temporary folder " + path + " is open to other users.");
    EXPECT_EQ(U8(state.remedy), "Run: chmod 700 " + path + " (or remove it), then start the viewer again.");
}

TEST(PreviewFiles, CopyRefusesToOverwriteAndMoveKeepsTarget)
{
    TempDir dir;
    const std::u16string source = U16(dir.write("source", "new"));
    const std::u16string target = U16(dir.write("target", "old"));
    EXPECT_FALSE(copyFileNoOverwrite(source, target));
    EXPECT_FALSE(copyFileNoOverwrite(dir.path16() + u"/missing", dir.path16() + u"/copy"));
    // A copy whose source cannot be opened must not leave an empty target behind.
    EXPECT_FALSE(pathExists(dir.path16() + u"/copy"));
    EXPECT_TRUE(copyFileNoOverwrite(source, dir.path16() + u"/copy"));
    // The refused move leaves its source in place, which the next move relies on.
    EXPECT_FALSE(moveFileNoOverwrite(dir.path16() + u"/copy", target));
    EXPECT_TRUE(moveFileNoOverwrite(dir.path16() + u"/copy", dir.path16() + u"/moved"));
    std::ifstream moved(dir.join("moved"));
    std::string text;
    moved >> text;
    EXPECT_EQ(text, "new");
}

// A file that reads longer than fstat says (here a process file, which reports no size
// at all) is copied only as far as that size, so a file that keeps growing ends.
TEST(PreviewFiles, CopyStopsAtTheSizeFstatReported)
{
    TempDir dir;
    const std::string source = dir.join("status.eml");
    ASSERT_EQ(::symlink("/proc/self/status", source.c_str()), 0);
    const std::u16string target = dir.path16() + u"/copy";
    std::u16string reason;
    EXPECT_TRUE(copyFileNoOverwrite(U16(source), target, &reason)) << U8(reason);
    struct stat info {};
    ASSERT_EQ(::stat(U8(target).c_str(), &info), 0);
    // The source reports size 0, so a copy of no bytes is a success here, although reading the
    // file would give text.
    EXPECT_EQ(info.st_size, 0);
    // The copy gets owner-only access, not the source's mode.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
