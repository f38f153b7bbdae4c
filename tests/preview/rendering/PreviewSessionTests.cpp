/*
 * Takes PreviewSession through its life: open() creates the session and then its store file,
 * render() turns a message into a UTF-16 page and a list of attachment names, and close() drops
 * both. Opening can stop halfway, with a session but no store, and rendering then fails as it does
 * when nothing is open. Most tests put in a scripted importer before opening so that the body is
 * known; the others use the built-in component. Pages are compared by their bytes or decoded by
 * pageText().
 */
#include "preview/mailcomponent/PlainTextHtml.h"
#include "preview/rendering/PageStyle.h"
#include "preview/rendering/PreviewSession.h"
#include "preview/rendering/PreviewFiles.h"
#include "tests/preview/rendering/ScriptedImport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The whole content of a newly made store file. Comparing with it tells a new store from leftovers
// of an old one.
const char kStoreFileText[] = "Talvex ZOZ Adizuv message store\n";

// Keeps one folder for the store, message and page of a test. start() only sets the importer;
// opening is left to the test, which often has to look at its result or error text.
class PreviewSessionTest : public ::testing::Test {
protected:
    void start(ScriptedImport script = {}) { session.setImporter(scriptedImporter(std::move(script))); }
    bool openSession(std::u16string& errorText) { return session.open(dir.path16() + u"/temp.pst", errorText); }
    // Renders the folder's m.eml to m.html.
    bool renderMessage(std::vector<std::u16string>& names)
    {
        return session.render(dir.path16() + u"/m.eml", dir.path16() + u"/m.html", names);
    }

    TempDir dir;
    PreviewSession session;
};

TEST_F(PreviewSessionTest, OpenCreatesTheStoreFileAndSecondOpenDoesNothing)
{
    start();
    // The text is filled beforehand so that a success that clears or changes it would be noticed.
    std::u16string errorText = u"kept";
    ASSERT_TRUE(openSession(errorText));
    EXPECT_EQ(errorText, u"kept");
    EXPECT_EQ(readFileBytes(dir.join("temp.pst")), kStoreFileText);
    EXPECT_TRUE(session.hasStore());

    // With the file taken away, a second open that did any work would create it again. Its absence
    // afterwards shows that open() returned early because the store was already open.
    std::filesystem::remove(dir.join("temp.pst"));
    EXPECT_TRUE(openSession(errorText));
    EXPECT_FALSE(std::filesystem::exists(dir.join("temp.pst")));
}

TEST_F(PreviewSessionTest, EmptyPstPathMakesNoCallAndKeepsErrorText)
{
    start();
    std::u16string errorText = u"kept";
    // An empty path ends open() before a session is made, and the error text is not touched, so
    // the caller gets false without a reason.
    EXPECT_FALSE(session.open(u"", errorText));
    EXPECT_EQ(errorText, u"kept");
    EXPECT_FALSE(session.hasSession());
}

TEST_F(PreviewSessionTest, ExistingPstIsDeletedBeforeLogon)
{
    start();
    dir.write("temp.pst", "old store");
    std::u16string errorText;
    ASSERT_TRUE(openSession(errorText));
    // Equality with the fresh content shows that the old file was replaced, not kept or appended
    // to.
    EXPECT_EQ(readFileBytes(dir.join("temp.pst")), kStoreFileText);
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
    // Line breaks are removed without a space in their place and closing dots are dropped, because
    // the fixed text starts with a dot of its own: "Line one\r\nline two..." becomes "Line oneline
    // two" and then ".". Longer texts are cut, here from 600 characters to 499. Empty text leaves
    // the fixed part alone.
    const std::vector<Case> cases = {
        {u"", tail},
        {u"Class not registered", u"Class not registered" + tail},
        {u"Line one\r\nline two...", u"Line oneline two" + tail},
        {std::u16string(600, u'x'), std::u16string(499, u'x') + tail},
    };
    // The address is built into the end of the description, so it has to be set before a failure
    // is described.
    session.setSupportAddress(u"help@example.org");
    for (const Case& c : cases)
        EXPECT_EQ(session.describeCreateFailure(c.systemText), c.expected);
}

TEST_F(PreviewSessionTest, OpenWithoutComponentFailsWithDescribedTextAndRendersNothing)
{
    session.setImporter({});
    session.setSupportAddress(u"help@example.org");
    std::u16string errorText;
    EXPECT_FALSE(openSession(errorText));
    // rfind with position 0 matches only at the start, so this checks the beginning of the text
    // and leaves the rest to the test above.
    EXPECT_EQ(errorText.rfind(u"Class not registered.\n\r\n\rSeems like Outlook", 0), 0u);
    EXPECT_FALSE(session.hasSession());
    EXPECT_FALSE(pathExists(dir.path16() + u"/temp.pst"));
    std::vector<std::u16string> names;
    // The message exists, so the failed render comes from the missing session and not from an
    // unreadable file.
    dir.write("m.eml", "Subject: x\r\n\r\nbody\r\n");
    EXPECT_FALSE(renderMessage(names));
    EXPECT_FALSE(pathExists(dir.path16() + u"/m.html"));
}

// A store file that cannot be created (a folder in its place, a missing folder on its path) is
// told; the session stays open and renders nothing, so previews show the raw message.
TEST_F(PreviewSessionTest, FailedLogonKeepsTheSessionAndRendersNothing)
{
    for (const std::u16string& storePath :
         {U16(dir.makeDir("folder.pst")), dir.path16() + u"/missing/dir/x.pst"}) {
        SCOPED_TRACE(U8(storePath));
        // A session of its own for each path, because a failed logon leaves the session open and
        // the next round must start without one.
        PreviewSession failing;
        std::u16string errorText;
        EXPECT_FALSE(failing.open(storePath, errorText));
        EXPECT_EQ(errorText, u"Cannot create the store file " + storePath);
        // The two states part here: the component was created, so there is a session, but without
        // its file there is no store, and render() needs both.
        EXPECT_TRUE(failing.hasSession());
        EXPECT_FALSE(failing.hasStore());

        dir.write("m.eml", "Subject: x\r\n\r\nbody\r\n");
        std::vector<std::u16string> names;
        EXPECT_FALSE(failing.render(dir.path16() + u"/m.eml", dir.path16() + u"/m.html", names));
        EXPECT_FALSE(pathExists(dir.path16() + u"/m.html"));
    }
}

TEST_F(PreviewSessionTest, PageIsUtf16LittleEndianWithByteOrderMark)
{
    ScriptedImport script;
    // Covers one-unit and two-unit characters. U+20AC is written as the bytes AC 20; U+1F600
    // becomes the pair D83D DE00, written 3D D8 00 DE. The line break must come through unchanged.
    script.htmlBody = u"<b>\u00E9\u20AC\U0001F600</b>\r\n";
    start(script);
    std::u16string errorText;
    ASSERT_TRUE(openSession(errorText));
    dir.write("m.eml", "x");
    dir.write("m.html", std::string(1000, 'z'));  // an older, longer page is replaced
    std::vector<std::u16string> names;
    ASSERT_TRUE(renderMessage(names));
    std::string expected = "\xFF\xFE";
    // Low byte first, built by hand so that the expected bytes do not depend on the machine's byte
    // order.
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
    // Starts behind the two bytes of the mark. Testing i + 1 leaves out an odd last byte and also
    // copes with a file that is empty or missing its text.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // Through unsigned char, because a byte such as E9 could be negative as a plain char and
        // would then fill the high byte with ones.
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
    // Made by the mail component's own function, since that is how a page is recognised as plain
    // text. The HTML body below is written by hand and so is not.
    const std::u16string plain = U16(plainTextToHtml("hello"));
    const std::u16string html = u"<!DOCTYPE html><html><body bgcolor=\"#fff\"><p>hello</p></body></html>";
    // The body and look are references. The empty string in the last row is a temporary, and brace
    // initialisation of the struct keeps it alive as long as the array. A plain text in a dark
    // look gets a look page but is not reported as a dark rendering, which is kept for HTML
    // bodies.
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
        ScriptedImport script;
        script.htmlBody = c.body;
        start(script);
        std::u16string errorText;
        ASSERT_TRUE(openSession(errorText));
        dir.write("m.eml", "x");
        // Clears the look page of the round before; otherwise the rows that expect none would find
        // the old file.
        std::filesystem::remove(dir.join("m.look.html"));
        std::vector<std::u16string> names;
        // Works in both directions: look and path go in, and render() sets written and
        // darkRendering.
        LookPage lookPage{c.look, dir.path16() + u"/m.look.html"};
        ASSERT_TRUE(session.render(dir.path16() + u"/m.eml", dir.path16() + u"/m.html", names, &lookPage));
        // The main page is the body without the look's style in every row, even when a look page
        // is written too.
        EXPECT_EQ(pageText(dir.join("m.html")), c.body);
        EXPECT_EQ(lookPage.written, c.written);
        EXPECT_EQ(lookPage.darkRendering, c.darkRendering);
        EXPECT_EQ(std::filesystem::exists(dir.join("m.look.html")), c.written);
        if (c.written) {
            EXPECT_EQ(pageText(dir.join("m.look.html")), withStyleSheet(c.body, lookStyleSheet(c.look)));
        }
        // Needed before the next round, since open() does nothing on an open store.
        session.close();
    }
}

TEST_F(PreviewSessionTest, EmptyBodyWritesAnEmptyPageAndImports)
{
    ScriptedImport script;
    script.htmlBody.clear();
    start(script);
    std::u16string errorText;
    ASSERT_TRUE(openSession(errorText));
    dir.write("m.eml", "x");
    std::vector<std::u16string> names;
    // An empty body is a successful render, so the caller cannot learn from the result that there
    // was no text.
    EXPECT_TRUE(renderMessage(names));
    EXPECT_EQ(std::filesystem::file_size(dir.join("m.html")), 2u);  // the byte-order mark only
}

// Our component's import: the body as HTML, the attachments by their shown names ("" for a part
// without one), in MIME order; a file that cannot be read imports nothing.
TEST_F(PreviewSessionTest, OurComponentImportsBodyAndAttachmentNames)
{
    std::u16string errorText;
    ASSERT_TRUE(openSession(errorText));
    // The first part is the body, and the two that follow are attachments, the first of them
    // without a name.
    dir.write("m.eml", "Subject: s\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                       "--b\r\nContent-Type: text/plain\r\n\r\nsee <http://x.test/a?b=1&c=2>.\r\n"
                       "--b\r\nContent-Type: application/octet-stream\r\n\r\nxx\r\n"
                       "--b\r\nContent-Type: application/pdf; name=\"r.pdf\"\r\n\r\nxx\r\n--b--\r\n");
    std::vector<std::u16string> names;
    ASSERT_TRUE(renderMessage(names));
    // The address is in angle brackets, which are escaped and stay outside the link, and its "&"
    // becomes "&amp;" in the attribute.
    EXPECT_NE(pageText(dir.join("m.html")).find(u"&lt;<a href=\"http://x.test/a?b=1&amp;c=2\">"), std::u16string::npos);
    // The session hands on the missing name as empty text; previewMessageFile() is where such a
    // part gets a shown name like attachment-2.eml.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"", u"r.pdf"}));

    // Emptied first, so that the check below shows the failed import added nothing.
    names.clear();
    EXPECT_FALSE(session.render(dir.path16() + u"/missing.eml", dir.path16() + u"/missing.html", names));
    EXPECT_TRUE(names.empty());
}

// Paths keep the bytes of names that are not UTF-8, for the message and the store alike.
TEST_F(PreviewSessionTest, FileNamesThatAreNotUtf8AreOpened)
{
    std::u16string errorText;
    // F6 here and E9 below are not valid UTF-8 where they stand. U16() must carry them in a form
    // that turns back into the same byte, or another file would be created or none found.
    ASSERT_TRUE(session.open(U16(dir.join("st\xF6re.pst")), errorText));
    EXPECT_TRUE(std::filesystem::exists(dir.join("st\xF6re.pst")));
    const std::u16string message = U16(dir.write("caf\xE9.eml", "Subject: s\r\n\r\nhello\r\n"));
    std::vector<std::u16string> names;
    EXPECT_TRUE(session.render(message, message + u".html", names));
    EXPECT_NE(pageText(dir.join("caf\xE9.eml.html")).find(u"hello"), std::u16string::npos);
}

TEST_F(PreviewSessionTest, CloseEmptiesTheRecord)
{
    start();
    std::u16string errorText;
    ASSERT_TRUE(openSession(errorText));
    dir.write("m.eml", "x");
    std::vector<std::u16string> names;
    // A render that works first shows that the later failure is due to close(), as the message and
    // paths stay the same.
    ASSERT_TRUE(renderMessage(names));
    session.close();
    EXPECT_FALSE(session.hasSession() || session.hasStore());
    EXPECT_FALSE(renderMessage(names));
    // Closing again must be harmless, since the record is already empty.
    session.close();
    EXPECT_FALSE(session.hasSession());
}

}  // namespace
