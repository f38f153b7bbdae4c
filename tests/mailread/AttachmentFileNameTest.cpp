/*
 * Checks how names taken from mail become file names that stay inside one folder and within the
 * length limit. Attachment names are cleaned, with a numbered fallback when nothing usable
 * remains, and messages get a name from their subject. A separate function adds a counter to tell
 * equal names apart. All of them must keep the extension when a long name is shortened, and the
 * limit counts UTF-8 bytes, not characters.
 */
#include "mailread/AttachmentFileName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CleanCase {
    const char* label;
    std::string name;
    std::string mimeType;
    std::string expected;
};

TEST(AttachmentFileNameTest, HostileNamesBecomeOneNameInTheFolder)
{
    const std::string longStem(300, 'a');
    // Separators and control characters become underscores, one per character even where it takes
    // several bytes, and then dots and blanks at the start go: ../../etc/passwd turns into
    // .._.._etc_passwd and ends as _.._etc_passwd. If nothing is left, the name is built from the
    // number passed in, here 3, and an extension chosen by the MIME type. Literals are split after
    // a hex escape that would otherwise take in the following b.
    const std::vector<CleanCase> cases = {
        {"plain name", "report.pdf", "application/pdf", "report.pdf"},
        {"parent folder", "..", "text/plain", "attachment-3.txt"},
        {"current folder", ".", "image/png", "attachment-3.png"},
        {"climbing path", "../../etc/passwd", "text/plain", "_.._etc_passwd"},
        {"absolute path", "/etc/passwd", "text/plain", "_etc_passwd"},
        {"windows path", "C:\\Windows\\win.ini", "text/plain", "C:_Windows_win.ini"},
        {"hidden file", ".bashrc", "text/plain", "bashrc"},
        {"only dots and blanks", " . .. ", "application/pdf", "attachment-3.pdf"},
        {"NUL inside", std::string("evil\0.exe.txt", 13), "text/plain", "evil_.exe.txt"},
        {"line breaks and tabs", "a\r\nb\tc.txt", "text/plain", "a__b_c.txt"},
        {"right-to-left override fakes the extension", "invoice\u202Efdp.exe", "application/octet-stream",
         "invoice_fdp.exe"},
        {"every bidirectional control", "a\u200E\u200F\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069\u061C.txt",
         "text/plain", "a___________.txt"},
        {"neighbours of the controls kept", "\u2010\u2030\u2065\u206A.txt", "text/plain",
         "\u2010\u2030\u2065\u206A.txt"},
        {"delete character", "a\x7f" "b.txt", "text/plain", "a_b.txt"},
        {"surrounding blanks", "  name.txt  ", "text/plain", "name.txt"},
        {"no name, unknown type", "", "application/x-unknown", "attachment-3.bin"},
        {"no name, enclosed message", "", "message/rfc822", "attachment-3.eml"},
        {"no name, type in capitals", "", "Image/JPEG", "attachment-3.jpg"},
        {"UTF-8 kept", "Übersicht – März.xlsx", "application/octet-stream", "Übersicht – März.xlsx"},
        {"too long, extension kept", longStem + ".pdf", "application/pdf", std::string(251, 'a') + ".pdf"},
        {"too long, no extension", longStem, "text/plain", std::string(255, 'a')},
    };
    for (const CleanCase& c : cases)
        EXPECT_EQ(cleanAttachmentFileName(c.name, 3, c.mimeType), c.expected) << c.label;
}

TEST(AttachmentFileNameTest, LongNamesAreCutBetweenCharacters)
{
    std::string stem;
    for (int i = 0; i < 200; ++i)
        stem += "é";  // two bytes each
    const std::string cleaned = cleanAttachmentFileName(stem + ".txt", 1, "text/plain");
    // The limit of 255 bytes less 4 for the extension leaves 251, but that would split a two-byte
    // letter, so the stem stops at 250 bytes, which is 125 letters.
    EXPECT_EQ(cleaned, stem.substr(0, 250) + ".txt");
    EXPECT_LE(cleaned.size(), kMaxFileNameBytes);
}

TEST(AttachmentFileNameTest, NumberedNamesKeepTheExtensionAndTheLimit)
{
    // Number 0 means the name is still free and leaves it unchanged.
    EXPECT_EQ(numberedFileName("report.pdf", 0), "report.pdf");
    EXPECT_EQ(numberedFileName("report.pdf", 1), "report (1).pdf");
    EXPECT_EQ(numberedFileName("archive.tar.gz", 12), "archive.tar (12).gz");
    EXPECT_EQ(numberedFileName("README", 2), "README (2)");
    const std::string longName = std::string(251, 'a') + ".pdf";
    // The name already fills 255 bytes, so the four bytes of the counter come out of the stem: 251
    // less 4 is 247.
    EXPECT_EQ(numberedFileName(longName, 1), std::string(247, 'a') + " (1).pdf");
}

TEST(AttachmentFileNameTest, MessagesAreNamedAfterTheirSubject)
{
    const struct {
        const char* subject;
        const char* name;
    } cases[] = {
        {"Quarterly report v1.2", "Quarterly report v1.2.pdf"},
        {"Re: ../../etc/passwd", "Re: .._.._etc_passwd.pdf"},
        {"", "message.pdf"},
        {"  ...  ", "message.pdf"},
        {"a\x01" "b", "a_b.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageFileName(c.subject, ".pdf"), c.name) << c.subject;
    EXPECT_EQ(messageFileName(std::string(400, 'x'), ".pdf"), std::string(251, 'x') + ".pdf");
}

}  // namespace
