#include "MailComponent.h"
#include "OutlookSession.h"
#include "PreviewCycle.h"
#include "PreviewFiles.h"
#include "ScriptedMail.h"
#include "TempFolderEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>

namespace {

std::string ReadBytes(const std::u16string& path)
{
    std::ifstream in(U8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PreviewCycleTest : public ::testing::Test {
protected:
    void Start(ScriptedMailScript script = {})
    {
        mail = std::make_unique<ScriptedMail>(std::move(script));
        mail->Register(registry);
        std::u16string errorText;
        ASSERT_TRUE(session.Open(environment.Dir().Path16() + u"/temp.pst", errorText));
    }
    std::u16string PreviewFolder() const
    {
        return U16(environment.Dir().Join(environment.PrivateFolderName() + "/VERADazeder"));
    }

    TempFolderEnvironment environment;
    ProgIdRegistry registry;
    COutlookSession session{registry};
    std::unique_ptr<ScriptedMail> mail;
    std::u16string message = U16(environment.Dir().Write("in/message.eml", "Subject: hi\r\n\r\nbody\r\n"));
};

TEST_F(PreviewCycleTest, RenderedMessageLeavesOnlyItsPage)
{
    ScriptedMailScript script;
    script.attachments = {{u"", u"C:\\dir\\report.pdf"}};
    Start(script);
    PreviewPage page = PreviewMessageFile(session, message);
    EXPECT_TRUE(page.rendered);
    EXPECT_EQ(page.copyPath.rfind(PreviewFolder() + u"/{", 0), 0u);
    EXPECT_EQ(page.copyPath.size(), PreviewFolder().size() + 1 + 38 + 4);
    EXPECT_EQ(page.pagePath, page.copyPath + u".html");
    EXPECT_FALSE(PathExists(page.copyPath));
    EXPECT_EQ(ReadBytes(page.pagePath).substr(0, 4), std::string("\xFF\xFE<\0", 4));
    EXPECT_EQ(page.attachmentNames, std::vector<std::u16string>{u"report.pdf"});
}

TEST_F(PreviewCycleTest, NextSelectionDeletesThePreviousPreview)
{
    Start();
    PreviewPage first = PreviewMessageFile(session, message);
    ASSERT_TRUE(PathExists(first.pagePath));
    PreviewPage second = PreviewMessageFile(session, message);
    EXPECT_FALSE(PathExists(first.pagePath));
    EXPECT_NE(first.copyPath, second.copyPath);
    EXPECT_TRUE(PathExists(second.pagePath));
}

TEST_F(PreviewCycleTest, EmptyBodyShowsAPageThatWasNotWritten)
{
    ScriptedMailScript script;
    script.htmlBody.clear();
    Start(script);
    PreviewPage page = PreviewMessageFile(session, message);
    EXPECT_TRUE(page.rendered);
    EXPECT_EQ(page.pagePath, page.copyPath + u".html");
    EXPECT_FALSE(PathExists(page.pagePath));
    EXPECT_FALSE(PathExists(page.copyPath));
}

TEST_F(PreviewCycleTest, FailedCopyGivesItsReasonInsteadOfAPage)
{
    Start();
    const std::u16string missing = environment.Dir().Path16() + u"/in/missing.eml";
    PreviewPage page = PreviewMessageFile(session, missing);
    EXPECT_FALSE(page.rendered);
    EXPECT_EQ(page.pagePath, u"");
    EXPECT_EQ(U8(page.notice), U8(missing) + " cannot be opened (No such file or directory).");
    EXPECT_FALSE(PathExists(page.copyPath));
}

// Runs the cycle on a thread of its own and waits at most 30 s for it, so a cycle that
// blocks fails the test instead of hanging it; `unblock` then frees the cycle.
PreviewPage PreviewWithin30s(COutlookSession& session, const std::u16string& file, const std::function<void()>& unblock)
{
    auto cycle = std::async(std::launch::async, [&] { return PreviewMessageFile(session, file); });
    if (cycle.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the preview cycle blocked on " << U8(file);
        unblock();
    }
    return cycle.get();
}

TEST_F(PreviewCycleTest, PipeOrEndlessFileGivesANoticeWithoutBlocking)
{
    Start();
    const std::string pipe = environment.Dir().Join("in/pipe.eml");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string zero = environment.Dir().Join("in/zero.eml");
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    struct Case {
        std::string file;
        const char* kind;
        std::function<void()> unblock;
    };
    const std::vector<Case> cases = {
        {pipe, "a named pipe", [&] { ::close(::open(pipe.c_str(), O_WRONLY)); }},
        {zero, "a device", [] {}},
    };
    // An endless copy ends at the first write past 1 MB instead of filling the disk.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 1 << 20;
    ::setrlimit(RLIMIT_FSIZE, &small);
    void (*savedSignal)(int) = ::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        PreviewPage page = PreviewWithin30s(session, U16(c.file), c.unblock);
        EXPECT_EQ(U8(page.notice), c.file + " is not a regular file (it is " + c.kind + ").");
        EXPECT_EQ(page.pagePath, u"") << c.file;
        EXPECT_FALSE(PathExists(page.copyPath)) << c.file;
    }
    ::signal(SIGXFSZ, savedSignal);
    ::setrlimit(RLIMIT_FSIZE, &saved);
}

TEST(PreviewCycle, WithoutComponentTheCopyBecomesThePage)
{
    TempFolderEnvironment environment;
    ProgIdRegistry registry;
    COutlookSession session(registry);
    std::u16string errorText;
    EXPECT_FALSE(session.Open(environment.Dir().Path16() + u"/temp.pst", errorText));
    const std::string bytes = "Subject: raw\r\n\r\ntext\r\n";
    PreviewPage page = PreviewMessageFile(session, U16(environment.Dir().Write("m.eml", bytes)));
    EXPECT_FALSE(page.rendered);
    EXPECT_EQ(page.pagePath, page.copyPath + u".html");
    EXPECT_FALSE(PathExists(page.copyPath));
    EXPECT_EQ(ReadBytes(page.pagePath), bytes);
}

TEST(PreviewCycle, RefusedTempFolderWritesNothing)
{
    TempFolderEnvironment environment;
    const std::string elsewhere = environment.Dir().MakeDir("elsewhere");
    ASSERT_EQ(::symlink(elsewhere.c_str(), environment.Dir().Join(environment.PrivateFolderName()).c_str()), 0);
    ProgIdRegistry registry;
    ScriptedMail mail;
    mail.Register(registry);
    COutlookSession session(registry);
    std::u16string errorText;
    ASSERT_TRUE(session.Open(environment.Dir().Path16() + u"/temp.pst", errorText));
    PreviewPage page = PreviewMessageFile(session, U16(environment.Dir().Write("m.eml", "x")));
    EXPECT_FALSE(page.rendered);
    EXPECT_EQ(page.pagePath, u"");
    EXPECT_EQ(U8(page.notice), "The private temporary folder " + environment.Dir().Join(environment.PrivateFolderName())
                                   + " is a link. Remove it (it is not the viewer's own folder), then start the "
                                     "viewer again.");
    EXPECT_FALSE(PathExists(U16(elsewhere + "/VERADazeder")));
}

TEST(PreviewCycle, RealComponentRendersCorpusMessages)
{
    struct Sample {
        const char* file;
        std::vector<std::u16string> attachments;
        bool pageWritten;
    };
    const std::vector<Sample> samples = {
        {"postal-mime/calendar-event.eml", {u"invite.ics"}, true},
        {"ruby-mail/multi_charset/japanese_attachment.eml", {u"てすと.txt"}, true},
        {"gmime/mime-part/raptors.b64.eml", {u"raptors.png"}, false},
        {"emlx-terhechte/1.emlx", {u"short.txt", u"original.doc", u"text.txt", u"image001.png"}, true},
    };
    TempFolderEnvironment environment;
    ProgIdRegistry registry;
    RegisterMailComponent(registry);
    COutlookSession session(registry);
    std::u16string errorText;
    ASSERT_TRUE(session.Open(environment.Dir().Path16() + u"/temp.pst", errorText)) << U8(errorText);
    EXPECT_EQ(session.GetOutlookMajorVersion(), 19);
    for (const Sample& sample : samples) {
        PreviewPage page = PreviewMessageFile(session, U16(std::string(ZOZ_CORPUS_DIR) + "/" + sample.file));
        EXPECT_TRUE(page.rendered) << sample.file;
        EXPECT_EQ(page.pagePath, page.copyPath + u".html") << sample.file;
        EXPECT_FALSE(PathExists(page.copyPath)) << sample.file;
        EXPECT_EQ(PathExists(page.pagePath), sample.pageWritten) << sample.file;
        if (sample.pageWritten) {
            EXPECT_EQ(ReadBytes(page.pagePath).substr(0, 2), "\xFF\xFE") << sample.file;
        }
        EXPECT_EQ(page.attachmentNames, sample.attachments) << sample.file;
    }
    session.Close();
    EXPECT_FALSE(session.HasSession());
}

}  // namespace
