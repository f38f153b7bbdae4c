/*
 * Checks how an opened message lists its attachments and writes them out, for ordinary MIME parts,
 * for files packed in a TNEF part, and for files an Apple Mail mailbox keeps beside a partial
 * message. Most tests write a message into a temporary folder, load it, compare the listed names,
 * sizes or origins, then save by index and read the bytes back. Loading must come first, because
 * saving and private copies take an index into that list. The numbering of taken names is also
 * tried through a fake writer, and two mailbox tests compare the list with what the header reader
 * records.
 */
#include "mailread/MessageHeader.h"
#include "mailread/MessageHeaderReader.h"
#include "preview/rendering/OpenedMessage.h"
#include "preview/rendering/PreviewCycle.h"
#include "preview/rendering/PreviewFiles.h"
#include "tests/preview/rendering/TempFolderEnvironment.h"
#include "tests/support/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, just as an empty file does, and a link is
// followed to its target.
std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first attachment carries the given name and content; the second has neither a file name nor
// a transfer encoding. The name goes between quotes unescaped, so it must not hold a quote or a
// line break.
std::string messageWith(const std::string& name, const std::string& base64)
{
    return "Subject: files\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
           "--b\r\nContent-Type: text/plain\r\n\r\nsee the file\r\n"
           "--b\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; filename=\"" + name +
           "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64 + "\r\n"
           "--b\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment\r\n\r\nraw\r\n"
           "--b--\r\n";
}

// Loads one message with two attachments for each test. A failed ASSERT in SetUp skips the test
// body, so tests may index both entries without checking.
class AttachmentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "SGVsbG8sIHdvcmxkIQ==" is "Hello, world!".
        const std::string path = environment.dir().write("in/m.eml", messageWith("../hello.txt", "SGVsbG8sIHdvcmxkIQ=="));
        ASSERT_TRUE(inspectTempFolder().usable());
        ASSERT_TRUE(message.load(path, environment.dir().join(environment.privateFolderName())));
        ASSERT_EQ(message.attachments().size(), 2u);
    }
    std::string folder(const std::string& name) const { return environment.dir().makeDir(name); }

    // Members are destroyed in reverse order, so the message goes first and can remove its private
    // copies while the temporary folder still exists. Keep this order.
    TempFolderEnvironment environment;
    OpenedMessage message;
};

TEST_F(AttachmentFilesTest, ListsCleanNamesDecodedSizesAndTypes)
{
    // The sender's name "../hello.txt" would climb out of the target folder if joined to it as it
    // stands; the listed name has no slash and no leading dots.
    EXPECT_EQ(message.attachments()[0].name, "_hello.txt");
    EXPECT_EQ(message.attachments()[0].size, 13u);
    EXPECT_EQ(message.attachments()[0].mimeType, "text/plain");
    // A part without a file name gets one from its place in the list, counted from one. Its size
    // is 3 because the line break before the next boundary belongs to the boundary, not to "raw".
    EXPECT_EQ(message.attachments()[1].name, "attachment-2.bin");
    EXPECT_EQ(message.attachments()[1].size, 3u);
}

TEST_F(AttachmentFilesTest, ATakenNameIsNeverOverwrittenWithoutBeingTold)
{
    const std::string out = folder("out");
    environment.dir().write("out/_hello.txt", "mine");
    // An empty third argument saves under the listed name. The exists flag lets a caller tell a
    // taken name from a failed write.
    const SavedFile refused = message.save(0, out, "", ExistingFile::Refuse);
    EXPECT_FALSE(refused.saved);
    EXPECT_TRUE(refused.exists);
    EXPECT_EQ(readBytes(out + "/_hello.txt"), "mine");

    // The plain name is taken, so the first round ends at (1); the second finds that taken too and
    // ends at (2). The number goes before the extension.
    for (const char* expected : {"_hello (1).txt", "_hello (2).txt"}) {
        const SavedFile kept = message.save(0, out, "", ExistingFile::KeepBoth);
        ASSERT_TRUE(kept.saved) << kept.reason;
        EXPECT_EQ(kept.path, out + "/" + expected);
        EXPECT_EQ(readBytes(kept.path), "Hello, world!");
    }
    EXPECT_EQ(readBytes(out + "/_hello.txt"), "mine");

    const SavedFile replaced = message.save(0, out, "", ExistingFile::Replace);
    ASSERT_TRUE(replaced.saved) << replaced.reason;
    EXPECT_EQ(readBytes(out + "/_hello.txt"), "Hello, world!");
    // The three are the replaced file and the two numbered ones; a temporary file left behind by
    // Replace would make four.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 3);
}

// Many files of one name in one folder: each numbered name is tried once, from where the last one
// was taken, so the work grows with the number of files and no bound on tries is ever reached.
TEST(NumberedNames, ManyFilesOfOneNameTakeTheNextNumberEachTime)
{
    std::set<std::string> folder{"/out/report.pdf"};
    std::size_t writes = 0;
    // Checks and creates in one step, as an exclusive create does: inserting a path already in the
    // set changes nothing and gives EEXIST, which sends the saver on to another name.
    const NewFileWriter write = [&](const std::string& path, int* error, int) {
        ++writes;
        const bool created = folder.insert(path).second;
        *error = created ? 0 : EEXIST;
        return created;
    };
    constexpr unsigned kFiles = 10005;
    // The caller owns this counter and must pass the same one for each save into the folder; it
    // carries the numbering from call to call, which spares a new search from (1).
    unsigned nextNumber = 0;
    for (unsigned i = 1; i <= kFiles; ++i) {
        const SavedFile saved = saveAttachmentFile(write, "/out", "report.pdf", ExistingFile::KeepBoth, false, &nextNumber);
        ASSERT_TRUE(saved.saved) << i;
        EXPECT_EQ(saved.path, "/out/report (" + std::to_string(i) + ").pdf");
    }
    // Each save costs two writes: the plain name, which fails, then one numbered name, which
    // succeeds. That makes 20010 for 10005 files.
    EXPECT_EQ(writes, 2u * kFiles);
    // Names taken meanwhile by someone else are stepped over.
    folder.insert("/out/report (10006).pdf");
    EXPECT_EQ(saveAttachmentFile(write, "/out", "report.pdf", ExistingFile::KeepBoth, false, &nextNumber).path,
              "/out/report (10007).pdf");
}

TEST_F(AttachmentFilesTest, ALinkInTheTargetFolderIsNeverFollowed)
{
    const std::string out = folder("out");
    const std::string victim = environment.dir().write("victim.txt", "precious");
    // The first link points to a real file, the second to a path that does not exist. A check that
    // follows links would find nothing behind the second and take its name as free.
    ASSERT_EQ(::symlink(victim.c_str(), (out + "/_hello.txt").c_str()), 0);
    ASSERT_EQ(::symlink(environment.dir().join("nowhere").c_str(), (out + "/dangling.txt").c_str()), 0);
    EXPECT_FALSE(message.save(0, out, "", ExistingFile::Refuse).saved);
    EXPECT_FALSE(message.save(0, out, "dangling.txt", ExistingFile::Refuse).saved);
    EXPECT_FALSE(fs::exists(environment.dir().join("nowhere")));
    // Replace puts a regular file where the link was instead of writing through it, so the old
    // target keeps its text.
    ASSERT_TRUE(message.save(0, out, "", ExistingFile::Replace).saved);
    EXPECT_EQ(readBytes(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(out + "/_hello.txt"));
    EXPECT_EQ(readBytes(out + "/_hello.txt"), "Hello, world!");
}

TEST_F(AttachmentFilesTest, AFailedWriteIsToldAndLeavesNoPartialFile)
{
    const std::string out = folder("out");
    // KeepBoth must not treat this error as a taken name, since no numbered name can succeed in a
    // folder that does not exist.
    const SavedFile missingFolder = message.save(0, out + "/gone", "", ExistingFile::KeepBoth);
    EXPECT_FALSE(missingFolder.saved);
    EXPECT_EQ(missingFolder.reason, "No such file or directory");

    // A file size limit makes the write fail part way, as a full disk does.
    const std::string big(200000, 'x');
    const std::string path = environment.dir().write("in/big.eml",
        "Content-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=big.bin\r\n\r\n" + big);
    OpenedMessage bigMessage;
    ASSERT_TRUE(bigMessage.load(path, ""));
    SavedFile tooBig;
    {
        // The message file, itself over 200000 bytes, is written before the limit starts, and the
        // limit ends with this block. At 65536 bytes it lets the save begin but not finish.
        const ScopedFileSizeLimit limit(65536);
        tooBig = bigMessage.save(0, out, "", ExistingFile::KeepBoth);
    }
    EXPECT_FALSE(tooBig.saved);
    EXPECT_EQ(tooBig.reason, "File too large");
    EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(AttachmentFilesTest, PrivateCopiesStayInTheirOwnFolderAndGoWithTheMessage)
{
    const std::string temp = environment.dir().join(environment.privateFolderName());
    std::string first, again, second, reason;
    ASSERT_TRUE(message.privateCopy(0, first, reason)) << reason;
    ASSERT_TRUE(message.privateCopy(0, again, reason));
    ASSERT_TRUE(message.privateCopy(1, second, reason));
    EXPECT_EQ(first, again);
    const std::string folder = fs::path(first).parent_path();
    // The copies share one subfolder directly under the folder given to load(), so removing that
    // subfolder takes them together.
    EXPECT_EQ(fs::path(folder).parent_path(), temp);
    EXPECT_EQ(fs::path(second).parent_path(), folder);
    EXPECT_EQ(readBytes(first), "Hello, world!");
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds. What remains gives access to the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(first.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    message.removePrivateCopies();
    EXPECT_FALSE(fs::exists(folder));

    // Held by pointer so that the test can destroy it at a chosen moment: the destructor must
    // remove the copies without a call to removePrivateCopies().
    auto other = std::make_unique<OpenedMessage>();
    ASSERT_TRUE(other->load(environment.dir().join("in/m.eml"), temp));
    ASSERT_TRUE(other->privateCopy(0, first, reason));
    const std::string otherFolder = fs::path(first).parent_path();
    other.reset();
    EXPECT_FALSE(fs::exists(otherFolder));
}

}  // namespace

namespace {

// A TNEF part holding report.txt ("Inside the TNEF part.\n") and photo.png ("PNGDATA").
const char kTnefBase64[] =
    "eJ8+IgEAAQaQCAAEAAAAAAABAAEAAQeQBgAIAAAA5AQAAAAAAADoAAICkAYADgAAAAEA/////wAAAAAAAAAA/QMCEIABAAsAAAByZXBvcnQu"
    "dHh0ACoEAg+ABgAWAAAASW5zaWRlIHRoZSBUTkVGIHBhcnQuChkHAgKQBgAOAAAAAQD/////AAAAAAAAAAD9AwIQgAEACgAAAHBob3RvLnBu"
    "ZwCdAwIPgAYABwAAAFBOR0RBVEH/AQ==";

std::string tnefMessage(const std::string& base64)
{
    return "Subject: tnef\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
           "--b\r\nContent-Type: text/plain\r\n\r\nbody\r\n"
           "--b\r\nContent-Type: application/ms-tnef; name=\"winmail.dat\"\r\nContent-Disposition: attachment; "
           "filename=\"winmail.dat\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64 + "\r\n--b--\r\n";
}

TEST(TnefAttachments, TheFilesInsideAreListedAndSavedBeforeTheRawPart)
{
    TempFolderEnvironment environment;
    OpenedMessage message;
    ASSERT_TRUE(message.load(environment.dir().write("t.eml", tnefMessage(kTnefBase64)), ""));
    ASSERT_EQ(message.attachments().size(), 3u);
    // Files found inside come first, with origin "tnef"; the raw part follows with origin "part",
    // so the container can still be saved whole.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"report.txt", "tnef"}, {"photo.png", "tnef"}, {"winmail.dat", "part"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(message.attachments()[i].name, expected[i].first);
        EXPECT_EQ(message.attachments()[i].origin, expected[i].second);
    }
    EXPECT_EQ(message.attachments()[0].size, 22u);
    const std::string out = environment.dir().makeDir("out");
    for (std::size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(message.save(i, out, "", ExistingFile::Refuse).saved);
    EXPECT_EQ(readBytes(out + "/report.txt"), "Inside the TNEF part.\n");
    EXPECT_EQ(readBytes(out + "/photo.png"), "PNGDATA");
    EXPECT_EQ(readBytes(out + "/winmail.dat").size(), 184u);
}

// Damaged or cut TNEF, and the corpus sample that carries no files, list the raw part alone;
// nothing reaches standard output.
TEST(TnefAttachments, AnUnreadableTnefPartListsOnlyItself)
{
    TempFolderEnvironment environment;
    // 120 base64 characters are whole groups of four and decode to 90 bytes, so the damage lies in
    // the TNEF data and not in the encoding.
    std::vector<std::string> paths = {environment.dir().write("cut.eml", tnefMessage(std::string(kTnefBase64, 120))),
                                      environment.dir().write("junk.eml", tnefMessage("AAAAAAAAAAAAAAAA"))};
    const std::string sample = std::string(ZOZ_CORPUS_DIR) + "/mimekit/tnef/ukr.eml";
    if (fs::exists(sample))
        paths.push_back(sample);
    for (const std::string& path : paths) {
        OpenedMessage message;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(message.load(path, "")) << path;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << path;
        ASSERT_EQ(message.attachments().size(), 1u) << path;
        EXPECT_EQ(message.attachments()[0].name, "winmail.dat") << path;
    }
}

// The corpus sample whose TNEF an older reader refused ("suspected corruption"): a JPEG under its
// MAPI long file name and two attached messages kept as objects, as the `tnef` program reads them.
TEST(TnefAttachments, TheCorpusSampleListsItsThreeFiles)
{
    const std::string path = std::string(ZOZ_CORPUS_DIR) + "/mimekit/tnef/rich-text.eml";
    if (!fs::exists(path))
        GTEST_SKIP() << "no corpus";
    OpenedMessage message;
    ASSERT_TRUE(message.load(path, ""));
    // Names and sizes are compared as pairs and in order, because two entries share a name and
    // only the size tells them apart. The listing keeps equal names as they are.
    std::vector<std::pair<std::string, std::uint64_t>> listed;
    for (const AttachmentEntry& entry : message.attachments())
        listed.emplace_back(entry.name, entry.size);
    const std::vector<std::pair<std::string, std::uint64_t>> expected = {
        {"kitten-playing-with-a-christmas-tree.jpg", 375081},
        {"Untitled Attachment", 6524},
        {"Untitled Attachment", 385317},
        {"winmail.dat", 821421},
    };
    EXPECT_EQ(listed, expected);
}

}  // namespace

namespace {

// An Apple Mail mailbox: Messages/7.partial.emlx keeps two attachments in Attachments/7/<part>/.
TEST(PartialMessageAttachments, FilesBesideAPartialMessageAreListedAndSaved)
{
    TempFolderEnvironment environment;
    const std::string message = "Subject: partial\r\nContent-Type: text/plain\r\n\r\nbody\r\n";
    // An .emlx file starts with a line giving the message's length in bytes. The count tells the
    // reader where the message stops, so the trailing "<?xml?>" is not part of the body.
    const std::string path = environment.dir().write("Box.mbox/Messages/7.partial.emlx",
                                                     std::to_string(message.size()) + "\n" + message + "<?xml?>");
    // The number in the message's file name picks the folder: 7.partial.emlx leads to
    // Attachments/7. The file under Attachments/8 must therefore stay out of the list.
    environment.dir().write("Box.mbox/Attachments/7/2/report.pdf", "PDF bytes");
    environment.dir().write("Box.mbox/Attachments/7/3/.hidden name", "hidden");
    environment.dir().write("Box.mbox/Attachments/8/2/other.txt", "not this message's");
    OpenedMessage partial;
    ASSERT_TRUE(partial.load(path, "", path));
    ASSERT_EQ(partial.attachments().size(), 2u);
    EXPECT_EQ(partial.attachments()[0].name, "report.pdf");
    EXPECT_EQ(partial.attachments()[0].size, 9u);
    EXPECT_EQ(partial.attachments()[0].origin, "partial");
    EXPECT_EQ(partial.attachments()[1].name, "hidden name");
    const std::string out = environment.dir().makeDir("out");
    ASSERT_TRUE(partial.save(0, out, "", ExistingFile::Refuse).saved);
    EXPECT_EQ(readBytes(out + "/report.pdf"), "PDF bytes");

    // A whole message, and a partial one whose folder is missing, list nothing from beside them.
    const std::string whole = environment.dir().write("Box.mbox/Messages/7.emlx", std::to_string(message.size()) + "\n" + message);
    const std::string lonely = environment.dir().write("Box.mbox/Messages/9.partial.emlx", std::to_string(message.size()) + "\n" + message);
    // 7.emlx shares its number with a folder that does hold files, so the lack of ".partial" is
    // what keeps them out; 9.partial.emlx has the right form of name but no Attachments/9.
    for (const std::string& other : {whole, lonely}) {
        OpenedMessage loaded;
        ASSERT_TRUE(loaded.load(other, "", other));
        EXPECT_TRUE(loaded.attachments().empty()) << other;
    }
}

// The empty part Apple Mail leaves in the message gives way to the file that stands in for it,
// in its place; the list names the same files.
TEST(PartialMessageAttachments, AFileStandsInForItsEmptyPart)
{
    TempFolderEnvironment environment;
    // The PDF part is the second of three and its body is empty; its file lies in folder 2, so
    // folder and part number match. The length header gives 9, the size of "PDF bytes".
    const std::string message =
        "From: a@b\r\nSubject: partial\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
        "--b\r\nContent-Type: text/plain\r\n\r\nbody\r\n"
        "--b\r\nContent-Type: application/pdf; name=report.pdf\r\nContent-Disposition: attachment; "
        "filename=report.pdf\r\nX-Apple-Content-Length: 9\r\n\r\n\r\n"
        "--b\r\nContent-Type: text/plain; name=small.txt\r\n\r\nsmall\r\n--b--\r\n";
    const std::string path = environment.dir().write("Box.mbox/Messages/7.partial.emlx",
                                                     std::to_string(message.size()) + "\n" + message + "<?xml?>");
    environment.dir().write("Box.mbox/Attachments/7/2/report.pdf", "PDF bytes");
    OpenedMessage partial;
    ASSERT_TRUE(partial.load(path, "", path));
    // Two entries, not three: the file takes the empty part's place instead of being added after
    // the others, so report.pdf stays ahead of small.txt and shows the file's size.
    ASSERT_EQ(partial.attachments().size(), 2u);
    EXPECT_EQ(partial.attachments()[0].name, "report.pdf");
    EXPECT_EQ(partial.attachments()[0].origin, "partial");
    EXPECT_EQ(partial.attachments()[0].size, 9u);
    EXPECT_EQ(partial.attachments()[1].name, "small.txt");
    const std::string out = environment.dir().makeDir("out");
    ASSERT_TRUE(partial.save(0, out, "", ExistingFile::Refuse).saved);
    EXPECT_EQ(readBytes(out + "/report.pdf"), "PDF bytes");
    MessageHeader record;
    readMessageFile(record, U16(path));
    EXPECT_EQ(U8(record.attachments), "report.pdf <;> small.txt");
}

// Nothing is taken through a link or from outside the message's own folder: a link to a secret
// file, a part folder that is a link to /etc, a message named "...partial.emlx".
TEST(PartialMessageAttachments, NoLinkIsFollowedAndTheNumberIsDigits)
{
    TempFolderEnvironment environment;
    const std::string message = "Subject: partial\r\nContent-Type: text/plain\r\n\r\nbody\r\n";
    const std::string framed = std::to_string(message.size()) + "\n" + message;
    const std::string secret = environment.dir().write("secret/id_rsa", "PRIVATE KEY");
    environment.dir().write("Box.mbox/Attachments/1/2/kept.txt", "kept");
    ASSERT_EQ(::symlink(secret.c_str(), environment.dir().join("Box.mbox/Attachments/1/2/invoice.pdf").c_str()), 0);
    environment.dir().makeDir("Box.mbox/Attachments/3");
    // Here the part folder itself is the link, so a check on the files inside it alone would not
    // be enough: those under /etc can be regular files.
    ASSERT_EQ(::symlink("/etc", environment.dir().join("Box.mbox/Attachments/3/2").c_str()), 0);

    struct Case {
        const char* messageName;
        std::vector<std::string> names;
    };
    // Without ".partial.emlx" the third name is "..", which as a folder under Attachments would
    // lead back up into the mailbox. Accepting digits only rules it out.
    const std::vector<Case> cases = {
        {"1.partial.emlx", {"kept.txt"}},
        {"3.partial.emlx", {}},
        {"...partial.emlx", {}},
    };
    for (const Case& c : cases) {
        const std::string path = environment.dir().write(std::string("Box.mbox/Messages/") + c.messageName, framed);
        OpenedMessage partial;
        ASSERT_TRUE(partial.load(path, "", path)) << c.messageName;
        std::vector<std::string> names;
        for (const AttachmentEntry& entry : partial.attachments())
            names.push_back(entry.name);
        EXPECT_EQ(names, c.names) << c.messageName;
        MessageHeader record;
        readMessageFile(record, U16(path));
        EXPECT_EQ(U8(record.attachments), c.names.empty() ? "" : c.names.front()) << c.messageName;
    }

    // A file swapped for a link after the listing is not opened through it.
    const std::string path = environment.dir().join("Box.mbox/Messages/1.partial.emlx");
    OpenedMessage partial;
    ASSERT_TRUE(partial.load(path, "", path));
    const std::string kept = environment.dir().join("Box.mbox/Attachments/1/2/kept.txt");
    // The swap comes after load(), so the list still holds kept.txt from when it was a regular
    // file. Saving must check for a link again as it opens the file.
    ASSERT_EQ(::unlink(kept.c_str()), 0);
    ASSERT_EQ(::symlink(secret.c_str(), kept.c_str()), 0);
    const std::string out = environment.dir().makeDir("out");
    EXPECT_FALSE(partial.save(0, out, "", ExistingFile::Refuse).saved);
    EXPECT_EQ(readBytes(out + "/kept.txt"), "");
}

}  // namespace
