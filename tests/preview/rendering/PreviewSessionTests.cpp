#include "preview/dispatch/MailSessionInterface.h"
#include "preview/mailcomponent/PlainTextHtml.h"
#include "preview/rendering/PageStyle.h"
#include "preview/rendering/PreviewSession.h"
#include "preview/rendering/PreviewFiles.h"
#include "tests/preview/rendering/ScriptedMail.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class PreviewSessionTest : public ::testing::Test {
protected:
    void start(ScriptedMailScript script = {})
    {
        mail = std::make_unique<ScriptedMail>(std::move(script));
        mail->registerFactory(registry);
    }
    bool openSession(std::u16string& errorText) { return session.open(dir.path16() + u"/temp.pst", errorText); }
    // Renders the folder's m.eml to m.html.
    bool renderMessage(std::vector<std::u16string>& names)
    {
        return session.render(dir.path16() + u"/m.eml", dir.path16() + u"/m.html", names);
    }

    TempDir dir;
    ProgIdRegistry registry;
    PreviewSession session{registry};
    std::unique_ptr<ScriptedMail> mail;
};

TEST_F(PreviewSessionTest, OpenMakesItsCallsInOrderAndSecondOpenMakesNone)
{
    start();
    std::u16string errorText = u"kept";
    ASSERT_TRUE(openSession(errorText));
    EXPECT_EQ(errorText, u"kept");
    const std::vector<std::string> expected = {"session G 6002001D", "session P 60020030", "session M 6002001F",
                                               "session P 6002002D", "session P 60020029", "session P 6002002B"};
    EXPECT_EQ(*mail->log, expected);
    ASSERT_EQ(mail->logonArgs.size(), 5u);
    EXPECT_EQ(mail->logonArgs[0].asString(), dir.path16() + u"/temp.pst");
    EXPECT_EQ(mail->logonArgs[2].asString(), u"Temp PST");
    EXPECT_EQ(mail->logonArgs[3].asString(), u"");
    EXPECT_EQ(mail->logonArgs[4].asInt(), 0);
    EXPECT_TRUE(session.hasStore());

    EXPECT_TRUE(openSession(errorText));
    EXPECT_EQ(mail->log->size(), expected.size());
    EXPECT_EQ(mail->sessionsCreated, 1);
}

TEST_F(PreviewSessionTest, EmptyPstPathMakesNoCallAndKeepsErrorText)
{
    start();
    std::u16string errorText = u"kept";
    EXPECT_FALSE(session.open(u"", errorText));
    EXPECT_EQ(errorText, u"kept");
    EXPECT_EQ(mail->sessionsCreated, 0);
    EXPECT_FALSE(session.hasSession());
}

TEST_F(PreviewSessionTest, VersionTextChoosesStoreFormat)
{
    struct Case {
        std::u16string version;
        bool versionFails;
        int major;
        int storeFormat;
    };
    const std::vector<Case> cases = {
        {u"16.0.0.4266", false, 16, 2}, {u"11.0", false, 11, 2}, {u"10.0", false, 10, 3},
        {u"16", false, 0, 3},           {u".16", false, 0, 3},   {u"x.1", false, 0, 3},
        {u"", true, 0, 3},
    };
    for (const Case& c : cases) {
        ProgIdRegistry caseRegistry;
        ScriptedMailScript script;
        script.versionFails = c.versionFails;
        script.version = c.version;
        ScriptedMail caseMail(script);
        caseMail.registerFactory(caseRegistry);
        PreviewSession caseSession(caseRegistry);
        std::u16string errorText;
        EXPECT_TRUE(caseSession.open(dir.path16() + u"/v.pst", errorText));
        EXPECT_EQ(caseSession.componentVersion(), c.versionFails ? u"" : c.version);
        EXPECT_EQ(caseSession.componentMajorVersion(), c.major) << testing::PrintToString(c.major);
        ASSERT_EQ(caseMail.logonArgs.size(), 5u);
        EXPECT_EQ(caseMail.logonArgs[1].asInt(), c.storeFormat) << "major " << c.major;
    }
}

TEST_F(PreviewSessionTest, ExistingPstIsDeletedBeforeLogon)
{
    start();
    dir.write("temp.pst", "old store");
    std::u16string errorText;
    ASSERT_TRUE(openSession(errorText));
    EXPECT_FALSE(mail->pstExistedAtLogon);
}

TEST_F(PreviewSessionTest, FailedCreationGivesDescribedText)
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
    const std::vector<Case> cases = {
        {u"", tail},
        {u"Class not registered", u"Class not registered" + tail},
        {u"Line one\r\nline two...", u"Line oneline two" + tail},
        {std::u16string(600, u'x'), std::u16string(499, u'x') + tail},
    };
    session.setSupportAddress(u"help@example.org");
    for (const Case& c : cases) {
        DispatchError error;
        error.code = DispatchCode::ClassNotRegistered;
        error.description = c.systemText;
        EXPECT_EQ(session.describeCreateFailure(error), c.expected);
    }
}

TEST_F(PreviewSessionTest, OpenWithoutComponentFailsWithDescribedTextAndRendersNothing)
{
    session.setSupportAddress(u"help@example.org");
    std::u16string errorText;
    EXPECT_FALSE(openSession(errorText));
    EXPECT_EQ(errorText.rfind(u"Class not registered.\n\r\n\rSeems like Outlook", 0), 0u);
    EXPECT_FALSE(session.hasSession());
    std::vector<std::u16string> names;
    dir.write("m.eml", "Subject: x\r\n\r\nbody\r\n");
    EXPECT_FALSE(renderMessage(names));
    EXPECT_FALSE(pathExists(dir.path16() + u"/m.html"));
}

TEST_F(PreviewSessionTest, ComponentThatCannotBeCreatedGivesDescribedText)
{
    registry.registerFactory(mailsession::kProgId, [] { return std::shared_ptr<DispatchObject>(); });
    std::u16string errorText;
    EXPECT_FALSE(openSession(errorText));
    EXPECT_NE(errorText.find(u"Seems like Outlook"), std::u16string::npos);
}

TEST_F(PreviewSessionTest, FailedLogonKeepsSessionAndRendersThroughDefaultStore)
{
    ScriptedMailScript script;
    script.logonError = u"The store cannot be created";
    start(script);
    std::u16string errorText;
    EXPECT_FALSE(openSession(errorText));
    EXPECT_EQ(errorText, u"The store cannot be created");
    EXPECT_EQ(mail->log->back(), "session P 6002002B");
    EXPECT_TRUE(session.hasSession());
    EXPECT_FALSE(session.hasStore());

    dir.write("m.eml", "Subject: x\r\n\r\nbody\r\n");
    std::vector<std::u16string> names;
    EXPECT_TRUE(renderMessage(names));
    EXPECT_TRUE(session.hasItems());
}

TEST_F(PreviewSessionTest, PageIsUtf16LittleEndianWithByteOrderMark)
{
    ScriptedMailScript script;
    script.htmlBody = u"<b>\u00E9\u20AC\U0001F600</b>\r\n";
    start(script);
    std::u16string errorText;
    ASSERT_TRUE(openSession(errorText));
    dir.write("m.eml", "x");
    dir.write("m.html", std::string(1000, 'z'));  // an older, longer page is replaced
    std::vector<std::u16string> names;
    ASSERT_TRUE(renderMessage(names));
    std::string expected = "\xFF\xFE";
    for (char16_t unit : script.htmlBody) {
        expected += static_cast<char>(unit & 0xFF);
        expected += static_cast<char>(unit >> 8);
    }
    EXPECT_EQ(readFileBytes(dir.join("m.html")), expected);
}

// A page file's text (UTF-16LE after the byte-order mark).
std::u16string pageText(const std::string& path)
{
    const std::string bytes = readFileBytes(path);
    std::u16string text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<char16_t>(low | high << 8);
    }
    return text;
}

// A plain-text body takes the look's colours in every look, an HTML body only in a dark look
// (its dark rendering); the page as written stays as the body gives it, for printing and for
// "Light background".
TEST_F(PreviewSessionTest, LookPageIsWrittenWhereTheLookChangesTheBody)
{
    const PageLook light{"#262626", "#ffffff", "#217821", false};
    const PageLook dark{"#f0f0f0", "#262626", "#4ce54c", true};
    const std::u16string plain = U16(plainTextToHtml("hello"));
    const std::u16string html = u"<!DOCTYPE html><html><body bgcolor=\"#fff\"><p>hello</p></body></html>";
    const struct {
        const char* name;
        const std::u16string& body;
        const PageLook& look;
        bool written;
        bool darkRendering;
    } cases[] = {
        {"plain text, light look", plain, light, true, false},
        {"plain text, dark look", plain, dark, true, false},
        {"HTML, light look", html, light, false, false},
        {"HTML, dark look", html, dark, true, true},
        {"no body, dark look", std::u16string(), dark, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMailScript script;
        script.htmlBody = c.body;
        start(script);
        std::u16string errorText;
        ASSERT_TRUE(openSession(errorText));
        dir.write("m.eml", "x");
        std::filesystem::remove(dir.join("m.look.html"));
        std::vector<std::u16string> names;
        LookPage lookPage{c.look, dir.path16() + u"/m.look.html"};
        ASSERT_TRUE(session.render(dir.path16() + u"/m.eml", dir.path16() + u"/m.html", names, &lookPage));
        EXPECT_EQ(pageText(dir.join("m.html")), c.body);
        EXPECT_EQ(lookPage.written, c.written);
        EXPECT_EQ(lookPage.darkRendering, c.darkRendering);
        EXPECT_EQ(std::filesystem::exists(dir.join("m.look.html")), c.written);
        if (c.written) {
            EXPECT_EQ(pageText(dir.join("m.look.html")), withStyleSheet(c.body, lookStyleSheet(c.look)));
        }
        session.close();
    }
}

TEST_F(PreviewSessionTest, EmptyBodyWritesAnEmptyPageAndImports)
{
    ScriptedMailScript script;
    script.htmlBody.clear();
    start(script);
    std::u16string errorText;
    ASSERT_TRUE(openSession(errorText));
    dir.write("m.eml", "x");
    std::vector<std::u16string> names;
    EXPECT_TRUE(renderMessage(names));
    EXPECT_EQ(std::filesystem::file_size(dir.join("m.html")), 2u);  // the byte-order mark only
}

TEST_F(PreviewSessionTest, AttachmentNamesFollowTheSecondNameRule)
{
    ScriptedMailScript script;
    script.attachments = {
        {u"a.txt", u"C:\\other\\b.txt"}, {u"", u"C:\\dir\\report.pdf"}, {u"", u"\\top.pdf"},
        {u"", u"plain.doc"},             {u"", u""},                    {u"!", u"dir\\x.png"},
        {u"!", u"!"},
    };
    start(script);
    std::u16string errorText;
    ASSERT_TRUE(openSession(errorText));
    std::vector<std::u16string> names;
    EXPECT_FALSE(session.render(dir.path16() + u"/missing.eml", dir.path16() + u"/m.html", names));
    const std::vector<std::u16string> expected = {u"a.txt", u"report.pdf", u"\\top.pdf", u"plain.doc",
                                                  u"",      u"x.png",      u""};
    EXPECT_EQ(names, expected);
}

TEST_F(PreviewSessionTest, CloseLogsOffAndEmptiesTheRecord)
{
    start();
    std::u16string errorText;
    ASSERT_TRUE(openSession(errorText));
    std::vector<std::u16string> names;
    session.render(dir.path16() + u"/missing.eml", dir.path16() + u"/m.html", names);
    ASSERT_TRUE(session.hasItems());
    mail->log->clear();
    session.close();
    const std::vector<std::string> expected = {"session G 2", "session M 12"};
    EXPECT_EQ(*mail->log, expected);
    EXPECT_FALSE(session.hasSession() || session.hasStore() || session.hasItems());
    session.close();
    EXPECT_EQ(mail->log->size(), expected.size());
}

}  // namespace
