/*
 * Assembles small mail messages as strings, runs them through MimePartScanner and compares the
 * attachment names it reports with one expected string. The part and multipart helpers build the
 * text, scan drives the scanner from start through feed to finish, and namesOf flattens the
 * result. The table test runs each message whole and in tiny pieces, so the same names must come
 * out wherever a line is cut.
 */
#include "mailread/MimePartScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins the names in the scanner's order, so one string comparison checks count, order and
// duplicates at once; no attachments give an empty string.
std::string namesOf(const MimePartScanner& scanner)
{
    std::string names;
    for (const MimePartScanner::Attachment& attachment : scanner.attachments())
        names += (names.empty() ? "" : " | ") + attachment.name;
    return names;
}

// The names of `message` fed in pieces of `piece` bytes.
std::string scan(const std::string& message, std::size_t piece)
{
    MimePartScanner scanner;
    scanner.start(AnsiCodePage::western());
    // The piece size must be above zero, or the loop would never advance. The last piece may be
    // shorter, as substr clamps its length: 8 bytes in pieces of 3 go in as 3, 3 and 2.
    for (std::size_t at = 0; at < message.size(); at += piece)
        scanner.feed(std::string_view(message).substr(at, piece));
    scanner.finish();
    return namesOf(scanner);
}

// Takes the headers without a final line break and adds the blank line itself. The closing line
// break puts a boundary that follows at the start of a line.
std::string part(const std::string& headers, const std::string& body)
{
    return headers + "\r\n\r\n" + body + "\r\n";
}

// The result begins with its own Content-Type header, so it can follow other header lines or be
// nested as a part. A nested one needs a different boundary, as with m inside s below.
std::string multipart(const std::string& type, const std::string& boundary, const std::vector<std::string>& parts)
{
    std::string text = "Content-Type: multipart/" + type + "; boundary=\"" + boundary + "\"\r\n\r\n";
    for (const std::string& each : parts)
        text += "--" + boundary + "\r\n" + each;
    return text + "--" + boundary + "--\r\n";
}

const std::string kText = part("Content-Type: text/plain", "Hello");
const std::string kHtml = part("Content-Type: text/html", "<p>Hello</p>");

}  // namespace

// The attachments are the parts the preview lists: not the body, not the alternative a client
// leaves unshown, not a related part a Content-ID points to, not a signature.
TEST(MimePartScanner, ListsThePartsThePreviewLists)
{
    struct Case {
        const char* label;
        std::string message;
        const char* names;
    };
    const std::string pdf = part("Content-Type: application/pdf; name=\"scan.pdf\"\r\n"
                                 "Content-Disposition: inline; filename=\"scan.pdf\"",
                                 "JVBERi0=");
    // The unlisted text body takes no number, so the GIF becomes attachment-1.gif and the unknown
    // type attachment-2.bin. White space between two encoded words drops out, which gives
    // äpfel.pdf, and the RFC 2231 segments are joined in order, which gives über.txt. In the last
    // case the name parameter one.eml wins over the enclosed subject.
    const std::vector<Case> cases = {
        {"an inline PDF with a name counts", "From: a@b\r\nSubject: s\r\n" + multipart("mixed", "b", {kText, pdf}),
         "scan.pdf"},
        {"a file beside the texts of an alternative",
         "From: a@b\r\n" +
             multipart("alternative", "b",
                       {kText, part("Content-Type: application/octet-stream; name=\"a.txt\"\r\n"
                                    "Content-Disposition: attachment; filename=\"a.txt\"",
                                    "YQ==")}),
         "a.txt"},
        {"only the shown alternative's parts", "From: a@b\r\n" + multipart("alternative", "b", {kText, kHtml}), ""},
        {"a related image a Content-ID points to is part of the page",
         "From: a@b\r\n" +
             multipart("related", "r",
                       {kHtml, part("Content-Type: image/png\r\nContent-ID: <i1>", "iVBO"),
                        part("Content-Type: image/png; name=\"extra.png\"", "iVBO")}),
         "extra.png"},
        {"the signature of a signed part is no file",
         "From: a@b\r\n" +
             multipart("signed", "s",
                       {multipart("mixed", "m", {kText, pdf}),
                        part("Content-Type: application/pgp-signature; name=\"signature.asc\"", "sig")}),
         "scan.pdf"},
        {"unnamed parts get the preview's numbered names, duplicates stay",
         "From: a@b\r\n" + multipart("mixed", "b",
                                     {kText, part("Content-Type: image/gif", "R0lG"),
                                      part("Content-Type: application/x-unknown\r\nContent-Disposition: attachment", "x"),
                                      pdf, pdf}),
         "attachment-1.gif | attachment-2.bin | scan.pdf | scan.pdf"},
        {"an enclosed message is named by its subject; its own parts are not listed",
         "From: a@b\r\n" + multipart("mixed", "b",
                                     {kText, part("Content-Type: message/rfc822",
                                                  "Subject: =?utf-8?Q?Caf=C3=A9?= notes\r\n" +
                                                      multipart("mixed", "inner", {kText, pdf}))}),
         "Café notes.eml"},
        {"folded, encoded and RFC 2231 names",
         "From: a@b\r\n" + multipart("mixed", "b",
                                     {kText,
                                      part("Content-Type: application/pdf;\r\n name=\"=?utf-8?B?w6Rw?=\r\n =?utf-8?B?ZmVs?=.pdf\"",
                                           "x"),
                                      part("Content-Type: text/plain\r\nContent-Disposition: attachment;\r\n"
                                           " filename*0*=utf-8''%C3%BC;\r\n filename*1=ber.txt",
                                           "x")}),
         "äpfel.pdf | über.txt"},
        {"a message that is no header gives nothing", "not a header line\r\n\r\n" + multipart("mixed", "b", {pdf}), ""},
        {"a boundary ends a header block without a blank line",
         "From: a@b\r\n" + multipart("mixed", "b",
                                     {kText, "Content-Type: message/rfc822; name=one.eml\r\n\r\nSubject: x\r\n",
                                      part("Content-Type: text/plain; name=two.txt", "x")}),
         "one.eml | two.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scan(c.message, c.message.size()), c.names) << c.label;
        // Lines cut between the pieces fed read the same.
        EXPECT_EQ(scan(c.message, 3), c.names) << c.label << " (fed in pieces)";
    }
}

// Nothing before an Apple Mail message's byte count, nor the property list after its end, is read.
TEST(MimePartScanner, ReadsAnAppleMailFileWithinItsByteCount)
{
    const std::string message =
        "From: a@b\r\n" + multipart("mixed", "b", {kText, part("Content-Type: text/plain; name=in.txt", "x")});
    // The trailer reuses boundary b and looks like one more part, so reading past the count could
    // show up as after.txt.
    const std::string trailer = "--b\r\nContent-Type: text/plain; name=after.txt\r\n\r\nx\r\n";
    // The count covers the message alone, not the count line or the trailer.
    EXPECT_EQ(scan(std::to_string(message.size()) + "        \n" + message + trailer, 4096), "in.txt");
}
