/*
 * These tests render whole mail messages through PreviewComponentDriver and check the body HTML
 * and the attachment names that come out. Messages are built as text, written to a temporary file
 * and rendered, and the UTF-16 output is turned into UTF-8 for comparison. Two tests run tables of
 * messages: one for choosing and decoding parts, one for 8-bit text without a declared charset,
 * where each row sets its own code page. A third covers texts and header fields beyond the size
 * limits. One driver serves a whole test, so names left over from an earlier message would show up
 * in the next row.
 */
#include "mailread/AnsiCodePage.h"
#include "tests/preview/PreviewComponentDriver.h"
#include "tests/support/TempDir.h"
#include "tests/support/ScopedAnsiChoice.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Body snippets are searched for anywhere in the HTML, while the attachment names must match
// exactly in number, order and spelling.
struct BodyCase {
    const char* what;
    std::string message;
    std::vector<const char*> bodyHas;     // UTF-8 snippets the HTML body holds
    std::vector<const char*> bodyLacks;
    std::vector<const char*> attachments;  // the names, in order
    // Compared both ways: a row whose HTML should be empty must set this, and a row that leaves it
    // false fails on empty HTML.
    bool emptyBody = false;
    // False only where the file holds no message at all. A message without any text to show still
    // imports.
    bool imports = true;
};

// Each part must begin with its own "--b" line and end with a line break, because the closing
// delimiter is appended directly and has to start a line.
std::string mixed(const std::string& parts)
{
    return "From: a@b.test\nSubject: s\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"b\"\n\n" + parts
        + "--b--\n";
}

// Wraps one text part in the given number of multiparts, with the level number as boundary. For
// depth 2 it opens 0, then 1, writes the text, and closes 1, then 0. Each inner Content-Type
// directly follows the outer delimiter line, which makes it a header of that part.
std::string nested(int depth, const char* subtype)
{
    std::string text = "MIME-Version: 1.0\n";
    for (int i = 0; i < depth; ++i) {
        std::string boundary = std::to_string(i);
        text += "Content-Type: multipart/";
        text += subtype;
        text += "; boundary=";
        text += boundary;
        text += "\n\n--";
        text += boundary;
        text += "\n";
    }
    text += "Content-Type: text/plain\n\nvery deep\n";
    // Closes from the innermost level outwards, the reverse of the opening order.
    for (int i = depth - 1; i >= 0; --i) {
        text += "\n--";
        text += std::to_string(i);
        text += "--\n";
    }
    return text;
}

// The first rows settle the charset. Text labelled iso-8859-1 is read as windows-1252, where byte
// 80 is the euro sign, so "=80" becomes €. HTML whose header names no charset follows its meta
// tag. An unknown charset falls back to windows-1252, and text labelled us-ascii is read as UTF-8
// when its bytes are UTF-8, as C3 A9 is for é. With delsp=yes the space before a soft line break
// is dropped too, so "Hello wor " and "ld!" join as "Hello world!".
std::vector<BodyCase> bodyCases()
{
    // The later rows settle which parts are shown or listed. An enclosed message takes its name
    // from its own name parameter, or else from its subject plus ".eml"; a part with neither is
    // listed with an empty name. An image that the shown HTML refers to by cid is not listed. In
    // the Apple Mail row the leading 41 counts the header line (25 bytes), the blank line (1) and
    // the text line (15), so the property list after them is not part of the message. Nesting of
    // 60 levels is still read, 3000 is not.
    return {
        {"HTML alternative chosen and decoded from its charset",
         "MIME-Version: 1.0\nContent-Type: multipart/alternative; boundary=b\n\n"
         "--b\nContent-Type: text/plain\n\nplain version\n"
         "--b\nContent-Type: text/html; charset=iso-8859-1\nContent-Transfer-Encoding: quoted-printable\n\n"
         "<p>caf=E9 =80</p>\n--b--\n",
         {"<p>café €</p>"}, {"plain version"}, {}},
        {"HTML without charset read by its meta charset",
         "MIME-Version: 1.0\nContent-Type: text/html\n\n<meta charset=\"windows-1251\"><p>\xcf\xf0\xe8\xe2\xe5\xf2</p>\n",
         {"<p>Привет</p>"}, {}, {}},
        {"unknown charset with 8-bit bytes read as windows-1252",
         "MIME-Version: 1.0\nContent-Type: text/plain; charset=x-bogus\n\nna\xefve\n", {"naïve"}, {}, {}},
        {"mislabelled US-ASCII that is UTF-8",
         "MIME-Version: 1.0\nContent-Type: text/plain; charset=us-ascii\n\n\xc3\xa9t\xc3\xa9\n", {"été"}, {}, {}},
        {"base64 flowed text with delsp",
         "MIME-Version: 1.0\nContent-Type: text/plain; charset=utf-8; format=flowed; delsp=yes\n"
         "Content-Transfer-Encoding: base64\n\n" "SGVsbG8gd29yIApsZCEK\n",  // "Hello wor \nld!\n"
         {"Hello world!"}, {}, {}},
        {"no text part gives an empty body",
         "MIME-Version: 1.0\nContent-Type: application/pdf; name=a.pdf\n\nxx\n", {}, {}, {"a.pdf"}, true},
        {"attachment-disposed text is not the body",
         mixed("--b\nContent-Type: text/plain\nContent-Disposition: attachment; filename=notes.txt\n\nnotes\n"),
         {}, {}, {"notes.txt"}, true},
        {"encoded names, enclosed messages, unnamed parts, in MIME order",
         mixed("--b\nContent-Type: text/plain\n\nbody\n"
               "--b\nContent-Type: application/octet-stream\nContent-Disposition: attachment;\n"
               " filename*0*=utf-8''%E2%82%AC%20long;\n filename*1=\" name.txt\"\n\nx\n"
               "--b\nContent-Type: application/pdf; name=\"=?ISO-8859-1?Q?r=E9sum=E9=2Epdf?=\"\n\nx\n"
               "--b\nContent-Type: message/rfc822\n\nSubject: =?utf-8?B?w5xiZXI=?= it\n\ninner\n"
               "--b\nContent-Type: message/rfc822; name=fwd.eml\n\nSubject: ignored\n\ninner\n"
               "--b\nContent-Type: image/gif\n\nGIF\n"),
         {"body"}, {"inner"}, {"€ long name.txt", "résumé.pdf", "Über it.eml", "fwd.eml", ""}},
        {"alternative siblings and cid images of the shown HTML are not attachments",
         mixed("--b\nContent-Type: multipart/alternative; boundary=a\n\n"
               "--a\nContent-Type: text/plain\n\nplain\n"
               "--a\nContent-Type: multipart/related; boundary=r\n\n"
               "--r\nContent-Type: text/html\n\n<img src=\"cid:i1\">shown\n"
               "--r\nContent-Type: image/png; name=i1.png\nContent-ID: <i1>\n\npng\n--r--\n"
               "--a--\n"
               "--b\nContent-Type: application/zip; name=z.zip\n\nzz\n"),
         {"shown"}, {"plain"}, {"z.zip"}},
        {"inline text parts between attachments all shown",
         mixed("--b\nContent-Type: text/html\n\n<p>first</p>\n"
               "--b\nContent-Type: application/pdf\nContent-Disposition: attachment; filename=a.pdf\n\nx\n"
               "--b\nContent-Type: text/plain\n\nsecond <part>\n"),
         {"<p>first</p>", "second &lt;part&gt;"}, {}, {"a.pdf"}},
        {"signed message shows its content; the signature is no attachment",
         "MIME-Version: 1.0\nContent-Type: multipart/signed; protocol=\"application/pgp-signature\"; boundary=s\n\n"
         "--s\nContent-Type: text/plain\n\nsigned text\n"
         "--s\nContent-Type: application/pgp-signature; name=signature.asc\n\nsig\n--s--\n",
         {"signed text"}, {}, {}},
        {"mbox From line before the headers",
         "From someone@x Mon Jan  1 00:00:00 2024\nSubject: s\nContent-Type: text/plain\n\nafter from\n",
         {"after from"}, {}, {}},
        {"Apple Mail byte count and trailing property list",
         "41\nContent-Type: text/plain\n\nfirst 41 bytes\n<?xml version=\"1.0\"?>\n<plist/>\n",
         {"first 41 bytes"}, {"plist", "xml"}, {}},
        {"deep nesting of alternatives stays linear", nested(60, "alternative"), {"very deep"}, {}, {}},
        {"nesting past the limit gives no body and no crash", nested(3000, "mixed"), {}, {}, {}, true},
        {"empty file holds no message", "", {}, {}, {}, true, false},
    };
}

TEST(MessageBody, ShowsWhatAMailClientShows)
{
    TempDir dir;
    PreviewComponentDriver driver;
    int index = 0;
    for (const BodyCase& c : bodyCases()) {
        // Numbered file names keep each row's message in a file of its own.
        std::string name = std::to_string(index++);
        name += ".eml";
        std::string path = dir.write(name, c.message);
        PreviewComponentDriver::Preview preview = driver.render(path);
        std::string html = U8(preview.html);
        EXPECT_EQ(preview.imported, c.imports) << c.what;
        EXPECT_EQ(html.empty(), c.emptyBody) << c.what;
        for (const char* snippet : c.bodyHas)
            EXPECT_NE(html.find(snippet), std::string::npos) << c.what << ": " << snippet << "\n" << html;
        for (const char* snippet : c.bodyLacks)
            EXPECT_EQ(html.find(snippet), std::string::npos) << c.what << ": " << snippet;
        std::vector<std::string> names;
        for (const std::u16string& name : preview.attachmentNames)
            names.push_back(U8(name));
        // The expected names are turned into strings first, so that contents are compared and not
        // pointers.
        EXPECT_EQ(names, std::vector<std::string>(c.attachments.begin(), c.attachments.end())) << c.what;
    }
}

// Counts over the whole HTML, so the result is the length of the kept body only if the markup and
// the notice around it do not contain the same character. The notice has no capital A.
std::size_t countOf(const std::string& text, char c)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

// Real sizes: a body of 17 MB without a line break, header fields of 1.5 MB.
TEST(MessageBody, HugeBodyTextAndHeaderFieldsAreCut)
{
    TempDir dir;
    PreviewComponentDriver driver;
    // 16 MiB is 16,777,216 bytes. The body below is 1 MiB longer, and exactly the limit must
    // remain.
    const std::size_t limit = std::size_t{16} << 20;
    const std::string notice = "The message text is longer than 16 MiB; only its first 16 MiB are shown.";

    PreviewComponentDriver::Preview body = driver.render(
        dir.write("body.eml", "Subject: long\r\nContent-Type: text/plain\r\n\r\n" + std::string(limit + (1 << 20), 'A')));
    std::string html = U8(body.html);
    EXPECT_EQ(countOf(html, 'A'), limit);
    EXPECT_NE(html.find(notice), std::string::npos);

    // A long field folded into lines: the header block goes on after it.
    std::string folded = "X-Long: start";
    // Each round adds 73 bytes: the line break, the space that marks a continuation line, and 70
    // letters. From 13 bytes it takes 20,548 rounds to pass 1,500,000.
    while (folded.size() < 1500000)
        folded += "\r\n " + std::string(70, 'f');
    PreviewComponentDriver::Preview afterFolded = driver.render(
        dir.write("folded.eml", folded + "\r\nContent-Type: text/html\r\n\r\n<p>after</p>\r\n"));
    html = U8(afterFolded.html);
    // Content-Type comes after the long field. If it were lost, the text would not be taken as
    // HTML and the tags would appear escaped.
    EXPECT_NE(html.find("<p>after</p>"), std::string::npos) << html.substr(0, 200);
    // Cutting a header field must not claim that the body was cut.
    EXPECT_EQ(html.find(notice), std::string::npos);

    // The field the attachment's name comes from keeps its first 1 MB.
    const std::string name(1500000, 'n');
    PreviewComponentDriver::Preview named = driver.render(dir.write(
        "named.eml", "Content-Disposition: attachment; filename=" + name + "\r\nContent-Type: application/pdf\r\n"
                     "MIME-Version: 1.0\r\n\r\n%PDF\r\n"));
    ASSERT_EQ(named.attachmentNames.size(), 1u);
    const std::string kept = U8(named.attachmentNames[0]);
    // Only the letter n may remain, so neither the next header nor any note about the cut has run
    // into the name.
    EXPECT_EQ(kept.find_first_not_of('n'), std::string::npos) << kept.substr(0, 80);
    // In the field, 42 characters stand before the name. The allowance of 100 leaves room for them
    // if they count towards the limit of 1,048,576 bytes.
    EXPECT_GT(kept.size(), (std::size_t{1} << 20) - 100);
    EXPECT_LT(kept.size(), std::size_t{1} << 20);
}

}  // namespace

// 8-bit text that declares no charset reads as the list reads it: in the chosen
// code page, or under Automatic in the first charset the message declares.
TEST(MessageBody, UndeclaredTextFollowsTheListsSetting)
{
    struct Case {
        const char* what;
        unsigned choice;
        std::string message;
        const char* bodyHas;
        std::vector<const char*> attachments;
    };
    // The same two bytes tell the code pages apart: windows-1252 reads A4 EB as two characters, ¤
    // and ë, while Big5 reads them as the single character 月.
    const std::string big5Body = "Content-Type: text/plain\n\n\xA4\xEB\n";
    // The body declares UTF-8 but the file name is raw KOI8-R, so the declaration does not cover
    // the name. It reads Список.doc under 20866 and óÐÉÓÏË.doc under the Western code page.
    const std::string koi8Name = mixed("--b\nContent-Type: text/plain; charset=utf-8\n\ntext\n"
                                       "--b\nContent-Type: application/msword\n"
                                       "Content-Disposition: attachment; filename=\"\xF3\xD0\xC9\xD3\xCF\xCB.doc\"\n\nx\n");
    // The chosen code page applies only where nothing usable is declared: us-ascii cannot describe
    // 8-bit bytes and counts as nothing, while koi8-r wins over 950. In the Automatic row the
    // charset is declared by the second part but needed for the first, so the parts must be
    // searched before the first is decoded.
    const std::vector<Case> cases = {
        {"Western by default", AnsiCodePage::kWestern, big5Body, "\xC2\xA4\xC3\xAB", {}},
        {"Big5 under 950", 950, big5Body, "\xE6\x9C\x88", {}},
        {"ASCII declared counts as undeclared", 950, "Content-Type: text/plain; charset=us-ascii\n\n\xA4\xEB\n",
         "\xE6\x9C\x88", {}},
        {"a declared charset wins", 950, "Content-Type: text/plain; charset=koi8-r\n\n\xF3\xD0\n", "\xD0\xA1\xD0\xBF", {}},
        {"Automatic takes another part's charset", AnsiCodePage::kAutomatic,
         mixed("--b\nContent-Type: text/plain\n\n\xA4\xEB\n--b\nContent-Type: text/plain; charset=big5\n\n\xA4\xEB\n"),
         "\xE6\x9C\x88", {}},
        {"raw KOI8-R name under 20866", 20866, koi8Name, "text", {"\xD0\xA1\xD0\xBF\xD0\xB8\xD1\x81\xD0\xBE\xD0\xBA.doc"}},
        {"raw KOI8-R name by default, as the list shows it", AnsiCodePage::kWestern, koi8Name, "text",
         {"\xC3\xB3\xC3\x90\xC3\x89\xC3\x93\xC3\x8F\xC3\x8B.doc"}},
    };
    TempDir dir;
    PreviewComponentDriver driver;
    int index = 0;
    for (const Case& c : cases) {
        // Made inside the loop and before the render, so that it covers this row's message and
        // ends with the row.
        ScopedAnsiChoice setting(c.choice);
        const std::string path = dir.write(std::to_string(index++) + ".eml", c.message);
        PreviewComponentDriver::Preview preview = driver.render(path);
        const std::string html = U8(preview.html);
        EXPECT_NE(html.find(c.bodyHas), std::string::npos) << c.what << "\n" << html;
        std::vector<std::string> names;
        for (const std::u16string& name : preview.attachmentNames)
            names.push_back(U8(name));
        EXPECT_EQ(names, std::vector<std::string>(c.attachments.begin(), c.attachments.end())) << c.what;
    }
}
