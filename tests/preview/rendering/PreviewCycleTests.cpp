/*
 * Feeds message files to previewMessageFile and checks what it reports and what is left on disk. A
 * preview begins as a copy under a fresh name in the private temporary folder; rendering turns
 * that copy into a page named after it, and without a mail component the copy itself takes the
 * page's name. When no page can be made, the page path stays empty and the notice carries the
 * reason. The fixture's tests call start() first, which sets a scripted importer and opens the
 * store; the plain tests build their own environment because they need an unusual session or
 * temporary folder.
 */
#include "preview/rendering/PreviewSession.h"
#include "preview/rendering/PreviewCycle.h"
#include "preview/rendering/PreviewFiles.h"
#include "tests/preview/rendering/ScriptedImport.h"
#include "tests/preview/rendering/TempFolderEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <future>

namespace {

// Member order matters here: the message's initializer writes into the environment's folder, so
// the environment has to be constructed first. Destruction runs the other way round, so the
// session ends before the environment it used.
class PreviewCycleTest : public ::testing::Test {
protected:
    // The importer goes in before open(), because open() already needs it: with an empty importer
    // it fails. A failed assertion in here returns from start() only, not from the calling test.
    void start(ScriptedImport script = {})
    {
        session.setImporter(scriptedImporter(std::move(script)));
        std::u16string errorText;
        ASSERT_TRUE(session.open(environment.dir().path16() + u"/temp.pst", errorText));
    }
    // Puts the path together from the environment instead of asking preparePreviewFolder(), so a
    // wrong folder in the tested code cannot also become the expected value.
    std::u16string previewFolder() const
    {
        return U16(environment.dir().join(environment.privateFolderName() + "/VERADazeder"));
    }

    TempFolderEnvironment environment;
    PreviewSession session;
    std::u16string message = U16(environment.dir().write("in/message.eml", "Subject: hi\r\n\r\nbody\r\n"));
};

TEST_F(PreviewCycleTest, RenderedMessageLeavesOnlyItsPage)
{
    // The script names only the PDF, while the message below has a second attachment without a
    // name. The two names expected at the end therefore cannot come from the importer's list
    // alone.
    ScriptedImport script;
    script.attachmentNames = {u"report.pdf"};
    start(script);
    // The names are those the attachment list shows, a part without a name's too (the header and
    // the print page name every file the list names).
    const std::u16string message = U16(environment.dir().write(
        "in/attached.eml", "Subject: hi\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n\r\nbody\r\n"
                           "--b\r\nContent-Type: application/pdf; name=report.pdf\r\n\r\n%PDF\r\n"
                           "--b\r\nContent-Type: message/rfc822\r\n\r\n\r\nno subject\r\n--b--\r\n"));
    PreviewPage page = previewMessageFile(session, message);
    EXPECT_TRUE(page.rendered);
    EXPECT_EQ(page.copyPath.rfind(previewFolder() + u"/{", 0), 0u);
    // After the folder come 1 slash, 38 characters of GUID (32 hex digits, 4 hyphens, 2 braces)
    // and 4 for an extension as long as ".eml".
    EXPECT_EQ(page.copyPath.size(), previewFolder().size() + 1 + 38 + 4);
    EXPECT_EQ(page.pagePath, page.copyPath + u".html");
    // The copy is gone once the page is written, but its path is still reported, as the stem of
    // the page's name.
    EXPECT_FALSE(pathExists(page.copyPath));
    // The byte-order mark and "<" in UTF-16LE. The explicit length of 4 is needed because the text
    // ends in a zero byte, at which a plain literal would be cut to three.
    EXPECT_EQ(readFileBytes(U8(page.pagePath)).substr(0, 4), std::string("\xFF\xFE<\0", 4));
    // The body part is not counted, so the nameless message/rfc822 part is the second attachment
    // and is shown as attachment-2.eml.
    EXPECT_EQ(page.attachmentNames, (std::vector<std::u16string>{u"report.pdf", u"attachment-2.eml"}));
}

// In a dark look the HTML body is also written darkened, beside the page as the message gives it;
// without a look (as the command line's export asks) only that page is written.
TEST_F(PreviewCycleTest, DarkLookWritesTheDarkRenderingBesideThePage)
{
    start();
    // No look is passed, so the look page's path stays empty and no dark rendering is reported.
    const PreviewPage plain = previewMessageFile(session, message);
    EXPECT_TRUE(plain.lookPagePath.empty());
    EXPECT_FALSE(plain.darkRendering);

    const PageLook dark{"#f0f0f0", "#262626", "#4ce54c", true};
    const PreviewPage page = previewMessageFile(session, message, nullptr, dark);
    EXPECT_EQ(page.lookPagePath, page.copyPath + u".look.html");
    EXPECT_TRUE(page.darkRendering);
    EXPECT_TRUE(pathExists(page.pagePath));
    // Searches for "color-scheme" as it stands in a UTF-16LE file: 12 characters of two bytes each
    // make 24. Without the length the search text would end at the first zero byte, and a lone "c"
    // would match.
    EXPECT_NE(readFileBytes(U8(page.lookPagePath)).find(std::string("c\0o\0l\0o\0r\0-\0s\0c\0h\0e\0m\0e\0", 24)),
              std::string::npos);
}

TEST_F(PreviewCycleTest, NextSelectionDeletesThePreviousPreview)
{
    start();
    PreviewPage first = previewMessageFile(session, message);
    // The first page has to exist at this point; otherwise its absence after the second preview
    // would not show that it was deleted.
    ASSERT_TRUE(pathExists(first.pagePath));
    PreviewPage second = previewMessageFile(session, message);
    EXPECT_FALSE(pathExists(first.pagePath));
    // The same message is previewed twice, yet the names differ, because a name is made for the
    // preview and not derived from the message.
    EXPECT_NE(first.copyPath, second.copyPath);
    EXPECT_TRUE(pathExists(second.pagePath));
}

// An empty body is no error: the page exists (empty) and is marked as such.
TEST_F(PreviewCycleTest, EmptyBodyGivesAnEmptyPage)
{
    ScriptedImport script;
    script.htmlBody.clear();
    start(script);
    PreviewPage page = previewMessageFile(session, message);
    EXPECT_TRUE(page.rendered);
    // The flag is what tells an empty body from a failure: the page path is set and the file
    // exists, just as for a body with text.
    EXPECT_TRUE(page.emptyBody);
    EXPECT_EQ(page.pagePath, page.copyPath + u".html");
    EXPECT_TRUE(pathExists(page.pagePath));
    EXPECT_FALSE(pathExists(page.copyPath));
}

TEST_F(PreviewCycleTest, FailedCopyGivesItsReasonInsteadOfAPage)
{
    start();
    const std::u16string missing = environment.dir().path16() + u"/in/missing.eml";
    PreviewPage page = previewMessageFile(session, missing);
    EXPECT_FALSE(page.rendered);
    EXPECT_EQ(page.pagePath, u"");
    // The notice names the source as the caller gave it, followed by the system's own words for
    // the error.
    EXPECT_EQ(U8(page.notice), "The message file " + U8(missing) + " no longer exists (No such file or directory).");
    EXPECT_FALSE(pathExists(page.copyPath));
}

// Runs the cycle on a thread of its own and waits at most 30 s for it, so a cycle that
// blocks fails the test instead of hanging it; `unblock` then frees the cycle.
PreviewPage previewWithin30s(PreviewSession& session, const std::u16string& file, const std::function<void()>& unblock)
{
    // The launch policy must be async. A deferred task would not start until get(), and wait_for()
    // would return at once with a status other than ready, which counts as blocked here.
    auto cycle = std::async(std::launch::async, [&] { return previewMessageFile(session, file); });
    if (cycle.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the preview cycle blocked on " << U8(file);
        unblock();
    }
    // get() waits without a limit, so after a timeout it returns only because unblock() has let
    // the cycle go on. It also keeps the references captured above valid until the thread has
    // finished.
    return cycle.get();
}

// Neither file can be copied to an end: opening a pipe for reading waits for a writer, and
// /dev/zero never runs out. The cycle has to recognise the kind of file before it reads. The zero
// file is a link, so the kind reported is that of the link's target, while the notice keeps the
// link's own path.
TEST_F(PreviewCycleTest, PipeOrEndlessFileGivesANoticeWithoutBlocking)
{
    start();
    const std::string pipe = environment.dir().join("in/pipe.eml");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string zero = environment.dir().join("in/zero.eml");
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    struct Case {
        std::string file;
        const char* kind;
        std::function<void()> unblock;
    };
    // Opening the pipe for writing and closing it again lets a waiting reader through, and it then
    // reads end of file. The device needs no such help, as the size limit below ends its copy.
    const std::vector<Case> cases = {
        {pipe, "a named pipe", [&] { ::close(::open(pipe.c_str(), O_WRONLY)); }},
        {zero, "a device", [] {}},
    };
    // An endless copy ends at the first write past 1 MB instead of filling the disk.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    // 1 << 20 is 1048576 bytes. Only the soft limit is lowered; the hard limit stays, so the saved
    // value can be set again without privileges.
    small.rlim_cur = 1 << 20;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // By default this signal ends the process when a write passes the limit. Ignored, the write
    // fails with an error instead, and the test can go on to report it.
    void (*savedSignal)(int) = ::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        PreviewPage page = previewWithin30s(session, U16(c.file), c.unblock);
        EXPECT_EQ(U8(page.notice), c.file + " is not a regular file (it is " + c.kind + ").");
        EXPECT_EQ(page.pagePath, u"") << c.file;
        EXPECT_FALSE(pathExists(page.copyPath)) << c.file;
    }
    ::signal(SIGXFSZ, savedSignal);
    ::setrlimit(RLIMIT_FSIZE, &saved);
}

TEST(PreviewCycle, WithoutComponentTheCopyBecomesThePage)
{
    TempFolderEnvironment environment;
    PreviewSession session{PreviewSession::Importer()};  // no mail component
    std::u16string errorText;
    // open() fails without a component, but the preview below still yields a page: the raw
    // message. It counts as not rendered and has the message's exact bytes, with no byte-order
    // mark added.
    EXPECT_FALSE(session.open(environment.dir().path16() + u"/temp.pst", errorText));
    const std::string bytes = "Subject: raw\r\n\r\ntext\r\n";
    PreviewPage page = previewMessageFile(session, U16(environment.dir().write("m.eml", bytes)));
    EXPECT_FALSE(page.rendered);
    EXPECT_EQ(page.pagePath, page.copyPath + u".html");
    EXPECT_FALSE(pathExists(page.copyPath));
    EXPECT_EQ(readFileBytes(U8(page.pagePath)), bytes);
}

TEST(PreviewCycle, RefusedTempFolderWritesNothing)
{
    TempFolderEnvironment environment;
    const std::string elsewhere = environment.dir().makeDir("elsewhere");
    // The link takes the private folder's place before anything asks for that folder. The store
    // file lies beside it, so open() succeeds and only the preview is refused.
    ASSERT_EQ(::symlink(elsewhere.c_str(), environment.dir().join(environment.privateFolderName()).c_str()), 0);
    PreviewSession session(scriptedImporter({}));
    std::u16string errorText;
    ASSERT_TRUE(session.open(environment.dir().path16() + u"/temp.pst", errorText));
    PreviewPage page = previewMessageFile(session, U16(environment.dir().write("m.eml", "x")));
    EXPECT_FALSE(page.rendered);
    EXPECT_EQ(page.pagePath, u"");
    EXPECT_EQ(U8(page.notice), "The private temporary folder " + environment.dir().join(environment.privateFolderName())
                                   + " is a link. Remove it (it is not the viewer's own folder), then start the "
                                     "viewer again.");
    EXPECT_FALSE(pathExists(U16(elsewhere + "/VERADazeder")));
}

// With a long TMPDIR the preview folder's path would pass the limit: the viewer says so and makes
// nothing, rather than cut the path and write beside its private folder.
TEST(PreviewCycle, TempFolderPathTooLongIsToldAndNothingIsWritten)
{
    TempDir messages;
    const std::u16string message = U16(messages.write("m.eml", "Subject: x\r\n\r\nx\r\n"));
    TempFolderEnvironment environment;
    const std::string base = environment.dir().path();
    // The parts add up to 235 characters: base, 1 + 120, then 1 + (235 - base - 122). The private
    // folder's name comes on top, which takes it past 228. That limit leaves 12 characters for
    // "/VERADazeder", and 240 is the longest path createFolderIfMissing() takes. The base must be
    // shorter than 113 characters, or the unsigned subtraction leaves no name or wraps around.
    const std::string longTemp = base + "/" + std::string(120, 't') + "/" + std::string(235 - base.size() - 122, 'u');
    ASSERT_TRUE(std::filesystem::create_directories(longTemp));
    ::setenv("TMPDIR", longTemp.c_str(), 1);
    PreviewSession session(scriptedImporter({}));
    std::u16string errorText;
    session.open(messages.path16() + u"/temp.pst", errorText);
    const PreviewPage page = previewMessageFile(session, message);
    EXPECT_EQ(page.pagePath, u"");
    const std::string privateFolder = longTemp + "/" + environment.privateFolderName();
    EXPECT_EQ(U8(page.notice), "The private temporary folder " + privateFolder + " has too long a path (" +
                                   std::to_string(privateFolder.size()) +
                                   " characters; at most 228). Point TMPDIR at a folder with a shorter path, then "
                                   "start the viewer again.");
    EXPECT_TRUE(std::filesystem::is_empty(longTemp));
}

TEST(PreviewCycle, RealComponentRendersCorpusMessages)
{
    // The corpus is optional: without its folder the test is skipped, not failed.
    if (!std::filesystem::is_directory(ZOZ_CORPUS_DIR))
        GTEST_SKIP() << "corpus not found at " << ZOZ_CORPUS_DIR;
    struct Sample {
        const char* file;
        std::vector<std::u16string> attachments;
        bool pageWritten;
    };
    const std::vector<Sample> samples = {
        {"postal-mime/calendar-event.eml", {u"invite.ics"}, true},
        {"ruby-mail/multi_charset/japanese_attachment.eml", {u"てすと.txt"}, true},
        {"gmime/mime-part/raptors.b64.eml", {u"raptors.png"}, true},  // no text: an empty page
        {"emlx-terhechte/1.emlx", {u"short.txt", u"original.doc", u"text.txt", u"image001.png"}, true},
    };
    TempFolderEnvironment environment;
    // No importer is set, so the session uses its built-in component and the attachment names come
    // from real parsing.
    PreviewSession session;
    std::u16string errorText;
    ASSERT_TRUE(session.open(environment.dir().path16() + u"/temp.pst", errorText)) << U8(errorText);
    // One session serves the whole list, so a sample also shows that the preview before it left
    // nothing behind that disturbs the next.
    for (const Sample& sample : samples) {
        PreviewPage page = previewMessageFile(session, U16(std::string(ZOZ_CORPUS_DIR) + "/" + sample.file));
        EXPECT_TRUE(page.rendered) << sample.file;
        EXPECT_EQ(page.pagePath, page.copyPath + u".html") << sample.file;
        EXPECT_FALSE(pathExists(page.copyPath)) << sample.file;
        EXPECT_EQ(pathExists(page.pagePath), sample.pageWritten) << sample.file;
        if (sample.pageWritten) {
            EXPECT_EQ(readFileBytes(U8(page.pagePath)).substr(0, 2), "\xFF\xFE") << sample.file;
        }
        EXPECT_EQ(page.attachmentNames, sample.attachments) << sample.file;
    }
    session.close();
    EXPECT_FALSE(session.hasSession());
}

}  // namespace
