/*
 * Drives COutlookSession against a scripted mail component, so Outlook itself is not needed. The
 * script sets what the component answers; its log and recorded logon arguments show which calls
 * the session made and in what order. Tests usually call Start() to register the component, then
 * Open(), then RenderToHtml() or Close(), while leaving out Start() plays a computer without
 * Outlook. Message files, pages and the store path lie in a temporary folder.
 */
#include "MailSessionInterface.h"
#include "OutlookSession.h"
#include "PreviewFiles.h"
#include "ScriptedMail.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class OutlookSessionTest : public ::testing::Test {
protected:
    // Must come before OpenSession(), which finds the component through the registry; with an
    // empty registry the open fails.
    void Start(ScriptedMailScript script = {})
    {
        mail = std::make_unique<ScriptedMail>(std::move(script));
        mail->Register(registry);
    }
    bool OpenSession(std::u16string& errorText) { return session.Open(dir.Path16() + u"/temp.pst", errorText); }

    TempDir dir;
    ProgIdRegistry registry;
    COutlookSession session{registry};
    std::unique_ptr<ScriptedMail> mail;
};

TEST_F(OutlookSessionTest, OpenMakesItsCallsInOrderAndSecondOpenMakesNone)
{
    Start();
    std::u16string errorText = u"kept";
    ASSERT_TRUE(OpenSession(errorText));
    EXPECT_EQ(errorText, u"kept");
    const std::vector<std::string> expected = {"session G 6002001D", "session P 60020030", "session M 6002001F",
                                               "session P 6002002D", "session P 60020029", "session P 6002002B"};
    EXPECT_EQ(*mail->log, expected);
    ASSERT_EQ(mail->logonArgs.size(), 5u);
    EXPECT_EQ(mail->logonArgs[0].AsString(), dir.Path16() + u"/temp.pst");
    EXPECT_EQ(mail->logonArgs[2].AsString(), u"Temp PST");
    EXPECT_EQ(mail->logonArgs[3].AsString(), u"");
    EXPECT_EQ(mail->logonArgs[4].AsInt(), 0);
    EXPECT_TRUE(session.HasStore());

    // With the session and its store already open, a second call succeeds at once: the log does
    // not grow and no second component is created.
    EXPECT_TRUE(OpenSession(errorText));
    EXPECT_EQ(mail->log->size(), expected.size());
    EXPECT_EQ(mail->sessionsCreated, 1);
}

TEST_F(OutlookSessionTest, EmptyPstPathMakesNoCallAndKeepsErrorText)
{
    Start();
    std::u16string errorText = u"kept";
    EXPECT_FALSE(session.Open(u"", errorText));
    EXPECT_EQ(errorText, u"kept");
    EXPECT_EQ(mail->sessionsCreated, 0);
    EXPECT_FALSE(session.HasSession());
}

TEST_F(OutlookSessionTest, VersionTextChoosesStoreFormat)
{
    struct Case {
        std::u16string version;
        bool versionFails;
        int major;
        int storeFormat;
    };
    // The major version is the number before the first dot: "11.0" gives 11 and store format 2,
    // "10.0" gives 10 and format 3. Text with no dot, or with no number before it, counts as 0 and
    // gets format 3, as does a version that cannot be read.
    const std::vector<Case> cases = {
        {u"16.0.0.4266", false, 16, 2}, {u"11.0", false, 11, 2}, {u"10.0", false, 10, 3},
        {u"16", false, 0, 3},           {u".16", false, 0, 3},   {u"x.1", false, 0, 3},
        {u"", true, 0, 3},
    };
    for (const Case& c : cases) {
        // Each case needs its own registry, component and session, because a session that is
        // already open would make no further calls.
        ProgIdRegistry caseRegistry;
        ScriptedMailScript script;
        script.versionFails = c.versionFails;
        script.version = c.version;
        ScriptedMail caseMail(script);
        caseMail.Register(caseRegistry);
        COutlookSession caseSession(caseRegistry);
        std::u16string errorText;
        EXPECT_TRUE(caseSession.Open(dir.Path16() + u"/v.pst", errorText));
        EXPECT_EQ(caseSession.OutlookVersion(), c.versionFails ? u"" : c.version);
        EXPECT_EQ(caseSession.GetOutlookMajorVersion(), c.major) << testing::PrintToString(c.major);
        ASSERT_EQ(caseMail.logonArgs.size(), 5u);
        EXPECT_EQ(caseMail.logonArgs[1].AsInt(), c.storeFormat) << "major " << c.major;
    }
}

TEST_F(OutlookSessionTest, ExistingPstIsDeletedBeforeLogon)
{
    Start();
    dir.Write("temp.pst", "old store");
    std::u16string errorText;
    ASSERT_TRUE(OpenSession(errorText));
    // The component notes whether the file exists at the moment of logon, so this proves the order
    // and not just that the old store is gone in the end.
    EXPECT_FALSE(mail->pstExistedAtLogon);
}

TEST_F(OutlookSessionTest, FailedCreationGivesDescribedText)
{
    const std::u16string tail =
        u".\n\r\n\rSeems like Outlook is not installed in your system before installing Talvex Software."
        u"\n\rPlease install any version of Outlook 32 or 64 bit."
        u"\n\r\n\rIn case if outlook is installed after Talvex Software installation, please reinstall Talvex "
        u"Software.\n\rIn case if you still face any problem, please contact help@example.org.";
    struct Case {
        std::u16string systemText;
        std::u16string expected;
    };
    // The tail begins with a full stop, so trailing dots are cut from the system text: "line
    // two..." ends as "line two.". Line breaks go with no space in their place, and 600 characters
    // are cut to 499.
    const std::vector<Case> cases = {
        {u"", tail},
        {u"Class not registered", u"Class not registered" + tail},
        {u"Line one\r\nline two...", u"Line oneline two" + tail},
        {std::u16string(600, u'x'), std::u16string(499, u'x') + tail},
    };
    session.SetSupportAddress(u"help@example.org");
    for (const Case& c : cases) {
        DispatchError error;
        error.code = DispatchCode::ClassNotRegistered;
        error.description = c.systemText;
        EXPECT_EQ(session.DescribeCreateFailure(error), c.expected);
    }
}

TEST_F(OutlookSessionTest, OpenWithoutComponentFailsWithDescribedTextAndRendersNothing)
{
    session.SetSupportAddress(u"help@example.org");
    std::u16string errorText;
    EXPECT_FALSE(OpenSession(errorText));
    EXPECT_EQ(errorText.rfind(u"Class not registered.\n\r\n\rSeems like Outlook", 0), 0u);
    EXPECT_FALSE(session.HasSession());
    std::vector<std::u16string> names;
    dir.Write("m.eml", "Subject: x\r\n\r\nbody\r\n");
    EXPECT_FALSE(session.RenderToHtml(dir.Path16() + u"/m.eml", dir.Path16() + u"/m.html", names));
    EXPECT_FALSE(PathExists(dir.Path16() + u"/m.html"));
}

TEST_F(OutlookSessionTest, ComponentThatCannotBeCreatedGivesDescribedText)
{
    // The id is registered but its factory returns null, so the failure comes from creating the
    // component and not from looking it up.
    registry.Register(mailsession::kProgId, [] { return std::shared_ptr<DispatchObject>(); });
    std::u16string errorText;
    EXPECT_FALSE(OpenSession(errorText));
    EXPECT_NE(errorText.find(u"Seems like Outlook"), std::u16string::npos);
}

TEST_F(OutlookSessionTest, FailedLogonKeepsSessionAndRendersThroughDefaultStore)
{
    ScriptedMailScript script;
    script.logonError = u"The store cannot be created";
    Start(script);
    std::u16string errorText;
    EXPECT_FALSE(OpenSession(errorText));
    EXPECT_EQ(errorText, u"The store cannot be created");
    // This is also the last call of a successful open, so the steps after logon still run when
    // logon fails. The session stays usable without a store of its own.
    EXPECT_EQ(mail->log->back(), "session P 6002002B");
    EXPECT_TRUE(session.HasSession());
    EXPECT_FALSE(session.HasStore());

    dir.Write("m.eml", "Subject: x\r\n\r\nbody\r\n");
    std::vector<std::u16string> names;
    EXPECT_TRUE(session.RenderToHtml(dir.Path16() + u"/m.eml", dir.Path16() + u"/m.html", names));
    EXPECT_TRUE(session.HasItems());
}

TEST_F(OutlookSessionTest, PageIsUtf16LittleEndianWithByteOrderMark)
{
    ScriptedMailScript script;
    script.htmlBody = u"<b>\u00E9\u20AC\U0001F600</b>\r\n";
    Start(script);
    std::u16string errorText;
    ASSERT_TRUE(OpenSession(errorText));
    dir.Write("m.eml", "x");
    dir.Write("m.html", std::string(1000, 'z'));  // an older, longer page is replaced
    std::vector<std::u16string> names;
    ASSERT_TRUE(session.RenderToHtml(dir.Path16() + u"/m.eml", dir.Path16() + u"/m.html", names));
    // The bytes are built by hand, low byte first after the mark: U+20AC becomes AC 20, and the
    // emoji's surrogate pair D83D DE00 becomes 3D D8 00 DE.
    std::string expected = "\xFF\xFE";
    for (char16_t unit : script.htmlBody) {
        expected += static_cast<char>(unit & 0xFF);
        expected += static_cast<char>(unit >> 8);
    }
    EXPECT_EQ(ReadBytes(dir.Join("m.html")), expected);
}

TEST_F(OutlookSessionTest, EmptyBodyWritesNoPageButImports)
{
    ScriptedMailScript script;
    script.htmlBody.clear();
    Start(script);
    std::u16string errorText;
    ASSERT_TRUE(OpenSession(errorText));
    dir.Write("m.eml", "x");
    std::vector<std::u16string> names;
    // An empty body still counts as success, so a true result does not mean that there is a page
    // to show.
    EXPECT_TRUE(session.RenderToHtml(dir.Path16() + u"/m.eml", dir.Path16() + u"/m.html", names));
    EXPECT_FALSE(PathExists(dir.Path16() + u"/m.html"));
}

TEST_F(OutlookSessionTest, AttachmentNamesFollowTheSecondNameRule)
{
    ScriptedMailScript script;
    // The first name of a pair is used unless it is empty or "!"; then what follows the last
    // backslash of the second is taken. A backslash at the very start does not count as a
    // separator, so "\top.pdf" stays whole, and "!" as the second name gives an empty one.
    script.attachments = {
        {u"a.txt", u"C:\\other\\b.txt"}, {u"", u"C:\\dir\\report.pdf"}, {u"", u"\\top.pdf"},
        {u"", u"plain.doc"},             {u"", u""},                    {u"!", u"dir\\x.png"},
        {u"!", u"!"},
    };
    Start(script);
    std::u16string errorText;
    ASSERT_TRUE(OpenSession(errorText));
    std::vector<std::u16string> names;
    // Rendering fails because the message file does not exist, yet the names are still filled in,
    // so a caller can receive names along with a false result.
    EXPECT_FALSE(session.RenderToHtml(dir.Path16() + u"/missing.eml", dir.Path16() + u"/m.html", names));
    const std::vector<std::u16string> expected = {u"a.txt", u"report.pdf", u"\\top.pdf", u"plain.doc",
                                                  u"",      u"x.png",      u""};
    EXPECT_EQ(names, expected);
}

TEST_F(OutlookSessionTest, CloseLogsOffAndEmptiesTheRecord)
{
    Start();
    std::u16string errorText;
    ASSERT_TRUE(OpenSession(errorText));
    std::vector<std::u16string> names;
    session.RenderToHtml(dir.Path16() + u"/missing.eml", dir.Path16() + u"/m.html", names);
    ASSERT_TRUE(session.HasItems());
    mail->log->clear();
    session.Close();
    const std::vector<std::string> expected = {"session G 2", "session M 12"};
    EXPECT_EQ(*mail->log, expected);
    EXPECT_FALSE(session.HasSession() || session.HasStore() || session.HasItems());
    // Closing again finds no session and makes no calls, so the log keeps its two entries.
    session.Close();
    EXPECT_EQ(mail->log->size(), expected.size());
}

}  // namespace
