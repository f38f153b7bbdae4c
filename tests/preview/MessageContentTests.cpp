/*
 * Writes hand-made messages into a temporary folder, loads them with MessageContent and compares
 * the body page, the attachment list and the decoded contents with what the raw text should give.
 * Loading fills the page and the list; an attachment's bytes are fetched afterwards by its index,
 * into a string or a new file. The static readText takes a path instead and gives plain text for
 * searching. Two helpers, one renaming srcdoc attributes and one turning HTML into text, are run
 * directly on small tables.
 */
#include "preview/mailcomponent/MessageContent.h"
#include "preview/mailcomponent/FrameDocuments.h"
#include "preview/mailcomponent/HtmlText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What one entry of the attachment list must look like. displayName and fileName differ for the
// enclosed message: it has no name of its own and is shown as inner.eml, its subject being
// "inner", while fileName stays empty. The unnamed GIF has both empty.
struct ExpectedAttachment {
    std::string displayName;
    std::string fileName;
    std::string mimeType;
    std::string bytes;  // the decoded content
    // True for raw.bin and z.zip, which have no transfer encoding, so the stored length is the
    // content's length. The encoded parts and the enclosed message are listed with no size, even
    // after their bytes were read.
    bool sizeKnown;
};

struct ContentCase {
    const char* what;
    std::string message;
    const char* bodyHas;
    std::vector<ExpectedAttachment> attachments;  // in MIME order
};

// The line break before a boundary belongs to the boundary, not to the part.
const char kEnclosed[] = "Subject: inner\n\ninner text";

// FailedLoadLeavesNothingToRead also loads the first case and needs it to have a body and at least
// one attachment, so its place in the list matters.
std::vector<ContentCase> contentCases()
{
    // In the quoted-printable part =C3=A9 gives the two bytes of é, =3D an equals sign, and the =
    // at the line's end joins the lines. In the second case the page itself uses the image through
    // cid:i1, which leaves the zip at index 0.
    return {
        {"base64, quoted-printable, as-is, enclosed and unnamed parts in MIME order",
         "From: a@b.test\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n"
         "--b\nContent-Type: text/plain\n\nthe body\n"
         "--b\nContent-Type: application/PDF; name=r.pdf\nContent-Transfer-Encoding: base64\n\nJVBERi0xLjQK\n"
         "--b\nContent-Type: text/plain\nContent-Disposition: attachment; filename*=utf-8''caf%C3%A9.txt\n"
         "Content-Transfer-Encoding: quoted-printable\n\ncaf=C3=A9 =3D soft=\n break\n"
         "--b\nContent-Type: application/octet-stream\nContent-Disposition: attachment; filename=raw.bin\n\n"
         "as\x01is\n"
         "--b\nContent-Type: message/rfc822\n\n"
             + std::string(kEnclosed)
             + "\n--b\nContent-Type: image/gif\nContent-Transfer-Encoding: base64\n\nR0lGODlh\n--b--\n",
         "the body",
         {{"r.pdf", "r.pdf", "application/pdf", "%PDF-1.4\n", false},
          {"café.txt", "café.txt", "text/plain", "café = soft break", false},
          {"raw.bin", "raw.bin", "application/octet-stream", "as\x01is", true},
          {"inner.eml", "", "message/rfc822", kEnclosed, false},
          {"", "", "image/gif", "GIF89a", false}}},
        {"cid image of the shown HTML is no attachment, a named zip is",
         "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n"
         "--b\nContent-Type: multipart/related; boundary=r\n\n"
         "--r\nContent-Type: text/html\n\n<p>shown</p><img src=\"cid:i1\">\n"
         "--r\nContent-Type: image/png\nContent-ID: <i1>\n\npng\n--r--\n"
         "--b\nContent-Type: application/zip; name=z.zip\n\nzz\n--b--\n",
         "<p>shown</p>",
         {{"z.zip", "z.zip", "application/zip", "zz", true}}},
    };
}

TEST(MessageContent, ListsAttachmentsAndReadsTheirBytesOnDemand)
{
    TempDir dir;
    int caseNumber = 0;
    for (const ContentCase& c : contentCases()) {
        const std::string name = std::to_string(caseNumber++);
        MessageContent content;
        ASSERT_TRUE(content.load(dir.write(name + ".eml", c.message))) << c.what;
        EXPECT_NE(content.bodyHtml().find(c.bodyHas), std::string::npos) << c.what << "\n" << content.bodyHtml();
        ASSERT_EQ(content.attachments().size(), c.attachments.size()) << c.what;
        for (std::size_t i = 0; i < c.attachments.size(); ++i) {
            const MessageAttachment& got = content.attachments()[i];
            const ExpectedAttachment& want = c.attachments[i];
            const std::string where = std::string(c.what) + ", attachment " + std::to_string(i);
            EXPECT_EQ(got.index, i) << where;
            EXPECT_EQ(got.displayName, want.displayName) << where;
            EXPECT_EQ(got.fileName, want.fileName) << where;
            EXPECT_EQ(got.mimeType, want.mimeType) << where;
            std::string bytes;
            EXPECT_TRUE(content.attachmentBytes(i, bytes)) << where;
            EXPECT_EQ(bytes, want.bytes) << where;
            EXPECT_EQ(got.size, want.sizeKnown ? std::optional<std::uint64_t>(want.bytes.size()) : std::nullopt)
                << where;
            const std::string copy = dir.join(name + "." + std::to_string(i) + ".out");
            EXPECT_TRUE(content.writeAttachment(i, copy)) << where;
            EXPECT_EQ(readFileBytes(copy), want.bytes) << where;
            EXPECT_FALSE(content.writeAttachment(i, copy)) << where << ": an existing file is never replaced";
        }
        // The index is one past the last attachment. The string starts filled so that the test
        // sees the failing call empty it.
        std::string bytes = "left over";
        EXPECT_FALSE(content.attachmentBytes(c.attachments.size(), bytes)) << c.what;
        EXPECT_TRUE(bytes.empty()) << c.what;
    }
}

// The same object is loaded twice, so the second, failing load has to clear the page and list that
// the first one filled. Index 0 was valid after the first load and must be refused now.
TEST(MessageContent, FailedLoadLeavesNothingToRead)
{
    TempDir dir;
    MessageContent content;
    ASSERT_TRUE(content.load(dir.write("one.eml", contentCases()[0].message)));
    EXPECT_FALSE(content.load(dir.join("missing.eml")));
    EXPECT_TRUE(content.bodyHtml().empty());
    EXPECT_TRUE(content.attachments().empty());
    std::string bytes;
    EXPECT_FALSE(content.attachmentBytes(0, bytes));
    EXPECT_FALSE(content.writeAttachment(0, dir.join("out")));
}

// The text a search looks in: every shown body part decoded, HTML as its text, and
// nothing written beside the message (its cid: images stay inside it).
TEST(MessageContent, ReadsTextForSearching)
{
    TempDir dir;
    // The first part's =FC, =DF and =F6 are ü, ß and ö in ISO-8859-1 and must arrive as UTF-8. The
    // last part is text too, but its attachment disposition keeps it out of the search.
    const std::string path = dir.write(
        "m.eml", "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n"
                 "--b\nContent-Type: text/plain; charset=iso-8859-1\nContent-Transfer-Encoding: quoted-printable\n\n"
                 "Gr=FC=DFe aus K=F6ln\n"
                 "--b\nContent-Type: multipart/related; boundary=r\n\n"
                 "--r\nContent-Type: text/html\n\n<style>p{color:red}</style><p>Annual&nbsp;<b>re</b>port &amp; "
                 "caf&#233;</p><img src=\"cid:i1\">\n"
                 "--r\nContent-Type: image/png\nContent-ID: <i1>\n\npng\n--r--\n"
                 "--b\nContent-Type: text/plain; name=a.txt\nContent-Disposition: attachment\n\nattached words\n--b--\n");
    std::string text;
    ASSERT_TRUE(MessageContent::readText(path, text));
    EXPECT_NE(text.find("Grüße aus Köln"), std::string::npos) << text;
    EXPECT_NE(text.find("Annual \nre\nport & café"), std::string::npos) << text;
    EXPECT_EQ(text.find("color"), std::string::npos) << text;
    EXPECT_EQ(text.find("attached words"), std::string::npos) << text;
    // Only m.eml itself may be in the folder. Loading a message can write its images beside it, as
    // ShowsInlineImagesOfAMessageWithoutText expects, and reading its text must not.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_FALSE(MessageContent::readText(dir.join("missing.eml"), text));
    EXPECT_TRUE(text.empty());
}

// A named pipe or a link to a device with a message file's name is refused at once, with the
// reason, by every reader: none waits for a writer or reads without end.
TEST(MessageContent, SpecialFilesAreRefusedWithTheirReason)
{
    TempDir dir;
    // No process opens this pipe for writing, so a plain blocking open for reading would hang the
    // test rather than fail it.
    const std::string pipe = dir.join("pipe.eml");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The path itself is a link. The expected reason speaks of a device, so the kind reported is
    // that of the link's target.
    const std::string zero = dir.join("zero.eml");
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    const struct {
        std::string path;
        std::u16string reason;
    } cases[] = {
        {pipe, u"not a regular file (it is a named pipe)"},
        {zero, u"not a regular file (it is a device)"},
        {dir.makeDir("folder.eml"), u"not a regular file (it is a folder)"},
        {dir.join("missing.eml"), u"No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string text = "old";
        std::u16string reason;
        EXPECT_FALSE(MessageContent::readText(c.path, text, &reason)) << c.path;
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(U8(reason), U8(c.reason)) << c.path;
        MessageContent content;
        reason.clear();
        EXPECT_FALSE(content.load(c.path, MessageContent::Reading::BodyAndAttachments, &reason)) << c.path;
        EXPECT_EQ(U8(reason), U8(c.reason)) << c.path;
    }
}

// A CRLF message whose base64 lines end in a bare LF: the line break before the delimiter is one
// byte, not the two the delimiter's own CRLF suggests, and the content keeps its last byte.
TEST(MessageContent, LineEndsBeforeABoundaryCutNothing)
{
    // The content field is put directly before the closing delimiter, so its last line break is
    // the one that belongs to the delimiter. The line break at the end of decoded comes out of the
    // base64 data instead.
    struct Case {
        const char* what;
        std::string content;  // the part's lines as written, up to the delimiter
        std::string decoded;
    };
    // b2sK is the three bytes of "ok" and a line feed; the longer text gives 9 bytes from its
    // first line and 4 from its second. Cutting two bytes before the delimiter where only an LF
    // stands would take the K or the last = with it.
    const std::vector<Case> cases = {
        {"one LF-only line", "b2sK\n", "ok\n"},
        {"LF-only lines", "aGVsbG8gd29y\nbGQhCg==\n", "hello world!\n"},
        {"CRLF lines", "b2sK\r\n", "ok\n"},
        {"CRLF, then an LF-only last line", "aGVsbG8gd29y\r\nbGQhCg==\n", "hello world!\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string message = "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                                    "--b\r\nContent-Type: text/plain\r\n\r\nbody\r\n"
                                    "--b\r\nContent-Type: application/octet-stream; name=a.bin\r\n"
                                    "Content-Transfer-Encoding: base64\r\n\r\n" + c.content + "--b--\r\n";
        MessageContent content;
        ASSERT_TRUE(content.load(dir.write("m.eml", message))) << c.what;
        ASSERT_EQ(content.attachments().size(), 1u) << c.what;
        std::string bytes;
        EXPECT_TRUE(content.attachmentBytes(0, bytes)) << c.what;
        EXPECT_EQ(bytes, c.decoded) << c.what;
        const std::string saved = dir.join("saved");
        // writeAttachment refuses an existing file and each case saves to the same path, so the
        // previous copy goes first. Removing a path that does not exist, as in the first case, is
        // no error.
        std::filesystem::remove(saved);
        EXPECT_TRUE(content.writeAttachment(0, saved)) << c.what;
        EXPECT_EQ(readFileBytes(saved), c.decoded) << c.what;
        // The part is base64 and so is listed without a size until this call fills it in: 3 for
        // "ok" with its line feed, 13 for the longer text.
        content.measureAttachmentSizes();
        EXPECT_EQ(content.attachments()[0].size, std::optional<std::uint64_t>(c.decoded.size())) << c.what;
    }
}

// Parts and enclosed messages are read up to a bound, and the page says so; delimiter-like lines
// of a boundary nobody declared count for nothing.
TEST(MessageContent, PartsBeyondTheBoundAreNotRead)
{
    std::string many = "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"b\"\n\n--b\n\nbody\n";
    for (std::size_t i = 0; i < MessageContent::kMaxParts + 50; ++i)
        many += "--b\nContent-Type: message/rfc822\n\nSubject: x\n\ny\n";
    many += "--b--\n";
    // Each turn adds two lines that begin like delimiters, but the declared boundary is b. The
    // message has two parts, the body and a.txt, and counting the other lines would pass the
    // bound.
    std::string dashes = "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n--b\n\n";
    for (std::size_t i = 0; i < MessageContent::kMaxParts + 50; ++i)
        dashes += "--c\n----\n";
    dashes += "last line\n--b\nContent-Type: text/plain; name=a.txt\n\nx\n--b--\n";
    TempDir dir;
    MessageContent content;
    ASSERT_TRUE(content.load(dir.write("many.eml", many)));
    EXPECT_TRUE(content.isPartsCut());
    EXPECT_EQ(content.attachments().size(), MessageContent::kMaxParts - 1);  // the first part is the body
    EXPECT_NE(content.bodyHtml().find("more than 10,000 parts"), std::string::npos);
    std::string text;
    EXPECT_TRUE(MessageContent::readText(dir.join("many.eml"), text));

    // The object still carries the cut mark of many.eml, so this load also has to reset it.
    ASSERT_TRUE(content.load(dir.write("dashes.eml", dashes)));
    EXPECT_FALSE(content.isPartsCut());
    EXPECT_NE(content.bodyHtml().find("last line"), std::string::npos);
    EXPECT_EQ(content.attachments().size(), 1u);
}

// A NUL written into an RFC 2231 name neither cuts it nor hides its real extension.
TEST(MessageContent, EncodedNulInANameKeepsTheRestOfIt)
{
    TempDir dir;
    MessageContent content;
    ASSERT_TRUE(content.load(dir.write(
        "n.eml", "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n--b\n\nbody\n"
                 "--b\nContent-Type: application/octet-stream\n"
                 "Content-Disposition: attachment; filename*=utf-8''invoice%00.pdf.exe\n\nx\n"
                 "--b\nContent-Type: application/octet-stream; name*0*=utf-8''a%00b; name*1=\"c%00.txt\"\n\nx\n--b--\n")));
    ASSERT_EQ(content.attachments().size(), 2u);
    // The %00 is decoded to a NUL and shown as an underscore. In the second name the segment
    // name*0* is percent-encoded, so a%00b becomes a_b, while name*1 has no closing asterisk and
    // is appended unchanged.
    EXPECT_EQ(content.attachments()[0].displayName, "invoice_.pdf.exe");
    EXPECT_EQ(content.attachments()[1].displayName, "a_bc%00.txt");  // a plain value is taken as written
}

// A header block of very many short fields is read up to a bound: the lines after it are left
// out (here the Content-Type that would make the body HTML) and the body is still found.
TEST(MessageContent, AHugeHeaderBlockIsReadUpToItsBound)
{
    // The Subject and kMaxHeaderFields short fields come first, so Content-Type is field number
    // kMaxHeaderFields + 2 and falls outside the bound.
    std::string message = "Subject: many lines\r\n";
    for (std::size_t i = 0; i < MessageContent::kMaxHeaderFields; ++i)
        message += "X-Line: a\r\n";
    message += "Content-Type: text/html\r\n\r\n<b>bold</b>\r\n";
    TempDir dir;
    MessageContent content;
    ASSERT_TRUE(content.load(dir.write("h.eml", message)));
    // Without its type the body counts as plain text, so the b tags appear escaped instead of
    // making bold text.
    EXPECT_NE(content.bodyHtml().find("&lt;b&gt;bold&lt;/b&gt;"), std::string::npos) << content.bodyHtml().substr(0, 500);
}

// An image or a TNEF part larger than its bound is given up while it is decoded.
TEST(MessageContent, ContentsBeyondTheirBoundAreNotHeld)
{
    TempDir dir;
    MessageContent content;
    ASSERT_TRUE(content.load(dir.write(
        "t.eml", "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n--b\n\nbody\n"
                 "--b\nContent-Type: application/octet-stream; name=a.bin\nContent-Transfer-Encoding: base64\n\n"
                 "YWJjZGVmZ2hpams=\n--b--\n")));
    std::string bytes;
    // The third argument is the most bytes the caller will take, the bound included. The content
    // is 11 bytes long, so 11 succeeds, and 10 fails and empties the string instead of returning
    // the first 10.
    EXPECT_TRUE(content.attachmentBytes(0, bytes, 11));
    EXPECT_EQ(bytes, "abcdefghijk");
    EXPECT_FALSE(content.attachmentBytes(0, bytes, 10));
    EXPECT_TRUE(bytes.empty());
}

// Frames are off in the preview: a frame whose document is written into its tag gets none.
TEST(MessageContent, FrameDocumentsAreTakenOutOfTheBody)
{
    TempDir dir;
    MessageContent content;
    ASSERT_TRUE(content.load(dir.write(
        "f.eml", "Content-Type: text/html\n\n<p>a</p><IFRAME width=1 SrcDoc=\"<p>framed</p>\"></iframe>\n")));
    // The attribute is renamed, keeping its upper and lower case, and the value stays. A browser
    // gives a data- attribute no meaning of its own, so it builds no framed document.
    EXPECT_NE(content.bodyHtml().find("<IFRAME width=1 data-SrcDoc=\"<p>framed</p>\">"), std::string::npos)
        << content.bodyHtml();
}

TEST(FrameDocuments, RenamesEverySrcdocOfAnIframeTagAsABrowserReadsIt)
{
    struct Case {
        const char* html;
        const char* expected;
    };
    // The name is matched in either case after a space, slash, tab or closing quote, and a
    // repeated srcdoc is renamed each time, even in a tag that never closes. The word inside a
    // quoted value, in text or in another element such as iframes is left alone. Tags within
    // comments are changed too.
    const std::vector<Case> cases = {
        {"<iframe srcdoc='x'>", "<iframe data-srcdoc='x'>"},
        {"<iframe/srcdoc=x>", "<iframe/data-srcdoc=x>"},
        {"<iframe\nsrc=a\tSRCDOC = \"y\">", "<iframe\nsrc=a\tdata-SRCDOC = \"y\">"},
        {"<iframe title=\"srcdoc=no\" srcdoc=yes>", "<iframe title=\"srcdoc=no\" data-srcdoc=yes>"},
        {"<iframe a=\"x\"srcdoc=y>", "<iframe a=\"x\"data-srcdoc=y>"},
        {"<iframe srcdoc=a srcdoc=b", "<iframe data-srcdoc=a data-srcdoc=b"},
        {"<!-- <iframe srcdoc=x> -->", "<!-- <iframe data-srcdoc=x> -->"},
        {"<p srcdoc=x> srcdoc=y <iframes srcdoc=z>", "<p srcdoc=x> srcdoc=y <iframes srcdoc=z>"},
        {"<iframe src=\"a.html\">srcdoc=text</iframe>", "<iframe src=\"a.html\">srcdoc=text</iframe>"},
    };
    for (const Case& c : cases) {
        std::string html = c.html;
        disableFrameDocuments(html);
        EXPECT_EQ(html, c.expected) << c.html;
    }
}

TEST(HtmlText, DropsMarkupAndDecodesReferences)
{
    struct Case {
        const char* html;
        const char* text;
    };
    // A tag, a comment and a whole script or style element each leave one line break. References
    // that give no character, such as &#0; or the surrogate &#xd800;, stay as written, and an
    // unclosed tag or style element swallows the rest.
    const Case cases[] = {
        {"<p>a</p>b", "\na\nb"},
        {"x<!-- <p>hidden</p> -->y", "x\ny"},
        {"<SCRIPT>if (a < b) alert(1)</script>z", "\nz"},
        {"&lt;&gt;&AMP;&#x41;&#66;&euro;", "<>&AB\u20ac"},
        {"&bogus; &#0; &#xd800; & alone", "&bogus; &#0; &#xd800; & alone"},
        {"unclosed <tag", "unclosed \n"},
        {"<style>never closed", "\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(htmlToText(c.html), c.text) << c.html;
}

}  // namespace

// A message of inline images and no text shows them, as mail clients do, and still lists them;
// an image sent as an attachment is not put in the page.
TEST(MessageContent, ShowsInlineImagesOfAMessageWithoutText)
{
    TempDir dir;
    const std::string gif = "R0lGODlhAQABAAAAACw=";
    const std::string path = dir.write(
        "images.eml",
        "From: a@b.test\nContent-Type: multipart/mixed; boundary=b\n\n"
        "--b\nContent-Type: image/gif\nContent-Transfer-Encoding: base64\nContent-Disposition: inline; filename=one.gif\n\n" +
            gif + "\n--b\nContent-Type: image/gif\nContent-Transfer-Encoding: base64\n\n" + gif +
            "\n--b\nContent-Type: image/gif\nContent-Transfer-Encoding: base64\nContent-Disposition: attachment; "
            "filename=sent.gif\n\n" +
            gif + "\n--b--\n");
    MessageContent content;
    ASSERT_TRUE(content.load(path));
    EXPECT_EQ(content.attachments().size(), 3u);
    const std::string& html = content.bodyHtml();
    // Image files are named after the message file with a number counted from 1. The inline image
    // and the one without a disposition are shown; the third is only listed.
    EXPECT_NE(html.find("<img src=\"images.eml.1.gif\""), std::string::npos) << html;
    EXPECT_NE(html.find("<img src=\"images.eml.2.gif\""), std::string::npos) << html;
    EXPECT_EQ(html.find("images.eml.3.gif"), std::string::npos) << html;
    EXPECT_TRUE(std::filesystem::exists(dir.join("images.eml.1.gif")));
}
