/*
 * Checks that readMessageFile fills a MessageHeader correctly from a message file on disk. Small
 * messages are compared with results written out in tables. For inputs too many or too large for
 * that, the same file is also read by reference::readMessageFile, and the two records must agree.
 * Several tests build files around the size of one read block, so that a header line or a
 * character is cut in two at the boundary. The ANSI code page and the time zone are settings
 * outside the record, so tests that depend on them set them in a scoped object before reading.
 */
#include "base/LargeFileReader.h"
#include "mailread/AnsiCodePage.h"
#include "tests/support/FuzzRegressions.h"
#include "mailread/MessageHeaderReader.h"
#include "base/NativePath.h"
#include "tests/support/ReferenceReader.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TempDir.h"
#include "tests/support/ScopedAnsiChoice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The large files are laid out by this size. If it differed from the block the reader uses, the
// cuts would fall elsewhere and the boundary tests could pass without meeting a boundary.
constexpr size_t kBlock = 1048576;

// The tables fill this by position, and the order is not that of a usual message: subject and date
// text come before the recipient.
struct Fields {
    std::string from, subject, dateText, to, attachments, messageId;
};

// Starts from a new record on each call, so no value from an earlier file can pass for one read
// from this file.
Fields read(const std::string& path)
{
    MessageHeader record;
    readMessageFile(record, U16(path));
    return {U8(record.from), U8(record.subject), U8(record.dateText), U8(record.to), U8(record.attachments),
            U8(record.messageId)};
}

// Compares the reader with a reference that applies the rules literally. Use it where the right
// answer is hard to write down; it shows only that both agree, so the rules themselves are fixed
// by the tables.
void expectSameAsLiteralRules(const std::string& path)
{
    MessageHeader fast, literal;
    readMessageFile(fast, U16(path));
    reference::readMessageFile(literal, U16(path));
    EXPECT_EQ(U8(fast.from), U8(literal.from)) << path;
    EXPECT_EQ(U8(fast.subject), U8(literal.subject)) << path;
    EXPECT_EQ(U8(fast.dateText), U8(literal.dateText)) << path;
    EXPECT_EQ(U8(fast.to), U8(literal.to)) << path;
    EXPECT_EQ(U8(fast.attachments), U8(literal.attachments)) << path;
    EXPECT_EQ(U8(fast.messageId), U8(literal.messageId)) << path;
    EXPECT_EQ(U8(fast.cc), U8(literal.cc)) << path;
    EXPECT_EQ(fast.filePath, literal.filePath) << path;
    EXPECT_EQ(fast.dateKnown, literal.dateKnown) << path;
    // Without a known date the two records may hold different times, which says nothing about the
    // parsing, so the dates are compared only when both were read.
    if (fast.dateKnown && literal.dateKnown) {
        EXPECT_TRUE(fast.date == literal.date) << path;
    }
}

// Text of `size` bytes: base64-like lines, so nothing in it looks like a header.
std::string filler(size_t size, const std::string& lineEnd = "\r\n")
{
    std::string out;
    const std::string line = std::string(74, 'Q') + lineEnd;
    while (out.size() + line.size() <= size)
        out += line;
    // The rest that fills no whole line gets no line end. For 2000 bytes that is 26 lines of 76
    // bytes and then 24 letters, so text put after it continues that line unless it starts with a
    // line break.
    out.append(size - out.size(), 'Q');
    return out;
}

TEST(MessageHeaderReader, HeaderRules)
{
    // Keeps the expected dates equal to the times written in the messages, whatever the zone of
    // the machine.
    ScopedTimeZone utc("UTC0");
    struct Case {
        const char* name;
        std::string message;
        Fields expected;
    };
    const std::string date = "Date: Tue, 01 Jan 2019 10:00:00 +0000\r\n";
    // A field name counts only at the start of a line, and the first line with that name wins even
    // if it is empty, so "To:" hides a later "To: t@x". From is preferred to Sender in either
    // order. If a file has both kinds of line end, a value can run over a bare LF up to the next
    // CRLF, as the subject "a\nTo: t@x" does, while To is still found on its own.
    const Case cases[] = {
        {"plain", "From: Ann <ann@x.org>\r\nTo: bob@x.org\r\nSubject: Hi\r\n" + date + "Message-ID: <1@x>\r\n\r\nbody\r\n",
         {"Ann <ann@x.org>", "Hi", "Tue,01 Jan 2019 10:00:00", "bob@x.org", "", "<1@x>"}},
        {"names in capitals", "FROM: a@x\r\nSUBJECT: S\r\n\r\n", {"a@x", "S", "", "", "", ""}},
        {"no blank after colon", "From:a@x\r\nSubject:\tS\r\nTo:t@x\r\nMessage-ID:<1@x>\r\n\r\n",
         {"a@x", "S", "", "t@x", "", "<1@x>"}},
        {"tab after colon", "From:\t<a@b>\r\nDate:Tue, 01 Jan 2019 10:00:00 +0000\r\n\r\n",
         {"<a@b>", "", "Tue,01 Jan 2019 10:00:00", "", "", ""}},
        {"sender without blank", "Sender:s@x\r\n\r\n", {"s@x", "", "", "", "", ""}},
        {"from: later in a sender line", "Sender: s@x from: y\r\n\r\n", {"", "", "", "", "", ""}},
        {"empty name without blank hides a later one", "To:\r\nSubject: S\r\nTo: t@x\r\n\r\n", {"", "S", "", "", "", ""}},
        {"from beats sender", "Sender: s@x\r\nFrom: f@x\r\n\r\n", {"f@x", "", "", "", "", ""}},
        {"sender alone", "Sender: s@x\r\nSubject: S\r\n\r\n", {"s@x", "S", "", "", "", ""}},
        {"first subject wins", "Subject: one\r\nSubject: two\r\n\r\n", {"", "one", "", "", "", ""}},
        {"empty from", "From:    \r\nSubject: S\r\n\r\n", {"", "S", "", "", "", ""}},
        {"folded subject", "Subject: Hello\r\n World\r\nTo: t@x\r\n\r\n", {"", "Hello World", "", "t@x", "", ""}},
        {"fold with blanks on both sides", "Subject: Now  \r\n\t \tAvailable\r\n\r\n", {"", "Now Available", "", "", "", ""}},
        {"continuation of white space alone", "Subject: a\r\n   \r\n bc\r\n\r\n", {"", "a bc", "", "", "", ""}},
        {"fold between encoded words", "Subject: =?utf-8?B?5pel5pys?=\r\n =?utf-8?B?6Kqe?=\r\n\r\n",
         {"", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "", "", "", ""}},
        {"folded attachment name",
         "From: f@x\r\nContent-Disposition: attachment; filename=\"Screenshot at\r\n 18.24.31.png\"\r\n\r\n",
         {"f@x", "", "", "", "Screenshot at 18.24.31.png", ""}},
        {"subject before body", "To: t@x\r\nSubject: last\r\n\r\nSubject line in body\r\n", {"", "last", "", "t@x", "", ""}},
        {"lf only", "From: f@x\nSubject: Hello\n World\n\nbody\n", {"f@x", "Hello World", "", "", "", ""}},
        {"mixed line ends run to the first crlf", "Subject: a\nTo: t@x\r\n\r\n", {"", "a\nTo: t@x", "", "t@x", "", ""}},
        {"quoted display name", "From: \"Ann Lee\" <ann@x.org>\r\n\r\n", {"Ann Lee<ann@x.org>", "", "", "", "", ""}},
        {"encoded subject", "Subject: Re: =?utf-8?B?w6l0w6k=?=\r\n\r\n", {"", "Re: été", "", "", "", ""}},
        {"raw utf-8 and legacy 8-bit lines", "Subject: caf\xC3\xA9\r\nTo: Jos\xE9\r\n\r\n", {"", "café", "", "José", "", ""}},
        {"attachments in MIME order, the body left out, every one listed",
         "From: f@x\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
         "Content-Disposition: attachment; filename=\"a.txt\"\r\n\r\n--b\r\n"
         "Content-Disposition: inline; filename=\"i.png\"\r\n\r\n--b\r\nContent-Disposition: attachment;\r\n"
         "\tfilename=\"b.txt\"; size=12\r\n\r\n--b\r\nContent-Disposition: attachment; filename=A.TXT\r\n",
         {"f@x", "", "", "", "a.txt <;> b.txt <;> A.TXT", ""}},
        {"unparseable date keeps its text", "Date: soon\r\nSubject: S\r\n\r\n", {"", "S", "soon", "", "", ""}},
        {"emlx byte count line", "1234\nFrom: f@x\nSubject: S\n\nbody\n<?xml version=\"1.0\"?>\n<plist/>\n",
         {"f@x", "S", "", "", "", ""}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.write("m.eml", c.message);
        const Fields got = read(path);
        EXPECT_EQ(got.from, c.expected.from) << c.name;
        EXPECT_EQ(got.subject, c.expected.subject) << c.name;
        EXPECT_EQ(got.dateText, c.expected.dateText) << c.name;
        EXPECT_EQ(got.to, c.expected.to) << c.name;
        EXPECT_EQ(got.attachments, c.expected.attachments) << c.name;
        EXPECT_EQ(got.messageId, c.expected.messageId) << c.name;
        // The reference runs over the table too, so the tests that rely on it alone start from
        // rules checked against written results.
        expectSameAsLiteralRules(path);
    }
}

// Cc is cleaned and decoded as To is, wherever it is met, and never holds the reading up.
TEST(MessageHeaderReader, CcIsReadLikeTo)
{
    TempDir dir;
    for (const std::string value : {"\"Ann Lee\" <ann@x.org>", "=?utf-8?Q?Jos=C3=A9?= <j@x>,\r\n b@x", "a@x"}) {
        // The same value goes into both fields, so To serves as the expected result and no decoded
        // text has to be written out.
        const std::string path = dir.write("m.eml", "To: " + value + "\r\nCC: " + value + "\r\n\r\n");
        MessageHeader record;
        readMessageFile(record, U16(path));
        EXPECT_FALSE(record.cc.empty()) << value;
        EXPECT_EQ(U8(record.cc), U8(record.to)) << value;
        expectSameAsLiteralRules(path);
    }
    // The second row has Cc after the other fields the list shows, so the reader must not stop
    // looking once it has those. In the third, "Bcc:" ends in "cc:" and would match if the name
    // were not tied to the start of the line.
    const struct {
        const char* name;
        std::string message;
        std::string cc;
    } cases[] = {
        {"first one wins", "Cc: a@x\r\nCc: b@x\r\n\r\n", "a@x"},
        {"after the list fields", "From: f@x\r\nTo: t@x\r\nSubject: S\r\nDate: soon\r\nCc: c@x\r\n\r\n", "c@x"},
        {"Bcc is not Cc", "From: f@x\r\nBcc: b@x\r\n\r\n", ""},
        {"none", "From: f@x\r\n\r\n", ""},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write("m.eml", c.message);
        MessageHeader record;
        readMessageFile(record, U16(path));
        EXPECT_EQ(U8(record.cc), c.cc) << c.name;
        expectSameAsLiteralRules(path);
    }
}

TEST(MessageHeaderReader, FilesThatYieldNothing)
{
    TempDir dir;
    MessageHeader record;
    // The last string starts with a zero byte and needs its length of 12 given, or it would be
    // empty. That leading zero is enough for the From after it to be ignored.
    for (const std::string& bytes : {std::string(), std::string(5000, '\0'), std::string("\0From: f@x\r\n", 12)}) {
        readMessageFile(record, U16(dir.write("m.eml", bytes)));
        EXPECT_TRUE(record.from.empty() && record.subject.empty() && record.attachments.empty());
        EXPECT_EQ(record.filePath, U16(dir.join("m.eml")));
    }
    // The record still holds the path of the file read before, so an empty path here proves that a
    // failed read clears old content.
    readMessageFile(record, U16(dir.join("missing.eml")));
    EXPECT_TRUE(record.filePath.empty());
    readMessageFile(record, U16(dir.makeDir("folder.eml")));
    EXPECT_TRUE(record.from.empty());
}

TEST(MessageHeaderReader, FileLockedElsewhereIsNotRead)
{
    TempDir dir;
    const std::string path = dir.write("m.eml", "From: f@x\r\n\r\n");
    // An flock lock belongs to one opening of the file, so the reader, opening it again, meets the
    // lock even within the same process. Closing the descriptor releases it, and the same file can
    // then be read.
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    EXPECT_EQ(read(path).from, "");
    close(fd);
    EXPECT_EQ(read(path).from, "f@x");
}

// The attachments follow from the whole MIME structure, so every block is read for them.
TEST(MessageHeaderReader, ReadsEveryBlockForTheAttachments)
{
    const std::string head = "From: f@x\r\nTo: t@x\r\nSubject: S\r\nDate: Tue, 01 Jan 2019 10:00:00 GMT\r\n"
                             "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
    const std::string early = "--b\r\nContent-Disposition: attachment; filename=early.bin\r\n\r\n";
    // The part is marked inline, yet it is listed, with the type application/pdf. The inline
    // "i.png" in HeaderRules, which has no Content-Type, is left out.
    const std::string later = "\r\n--b\r\nContent-Type: application/pdf\r\nContent-Disposition: inline; "
                              "filename=late.pdf\r\n\r\nx\r\n--b--\r\n";
    TempDir dir;
    // Three full blocks of filler put the last part into the fourth block. Stopping once the
    // header fields are complete, or at the first attachment, would lose it.
    EXPECT_EQ(read(dir.write("a.eml", head + early + filler(3 * kBlock) + later)).attachments,
              "early.bin <;> late.pdf");
    EXPECT_EQ(read(dir.write("b.eml", head + "--b\r\n\r\n" + filler(3 * kBlock) + later)).attachments, "late.pdf");
}

TEST(MessageHeaderReader, GivesUpAfterAFirstBlockWithoutHeaders)
{
    TempDir dir;
    // The From line starts more than 100 bytes into the second block. A first block without any
    // header marks the file as no message, so the rest is not searched.
    const std::string path = dir.write("m.eml", filler(kBlock + 100) + "\r\nFrom: f@x\r\n\r\n");
    EXPECT_EQ(read(path).from, "");
}

// Lines cut by the block boundary at every offset around it, in every line-end
// style and with 8-bit text, must give what the literal rules give.
TEST(MessageHeaderReader, BlockBoundariesAgreeWithTheLiteralRules)
{
    TempDir dir;
    const std::string head = "From: f@x\r\nDate: Tue, 01 Jan 2019 10:00:00 GMT\r\n";
    const std::string tailParts[] = {
        "Subject: caf\xC3\xA9 \xF0\x9F\x98\x80 end\r\nTo: t@x\r\n\r\n",
        "Content-Disposition: attachment;\r\n filename=\"report.pdf\"\r\n\r\n",
        "Content-Disposition: attachment; filename=r\xE9sum\xE9.pdf\nTo: x\n\n",
        "Subject: a\nb\r\nContent-Disposition: attachment; filename=\xF0\x9F\x98\x80.txt\r\n",
    };
    for (const std::string& tail : tailParts) {
        for (size_t cut = 0; cut <= tail.size(); cut += 3) {
            // Makes the first block end exactly after `cut` bytes of the tail. The cut moves on by
            // 3, so it is even and odd in turn, and the filler changes between CRLF and LF with
            // it.
            const size_t fill = kBlock - head.size() - cut;
            const std::string message = head + filler(fill, cut % 2 ? "\n" : "\r\n") + tail + filler(2000);
            expectSameAsLiteralRules(dir.write("m.eml", message));
        }
    }
}

TEST(MessageHeaderReader, DispositionAcrossTheLastBoundaryIsReadOnce)
{
    TempDir dir;
    const std::string head = "From: f@x\r\nSubject: S\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                             "--b\r\n\r\n";
    const std::string line = "--b\r\nContent-Disposition: attachment; filename=report.pdf\r\n";
    // The block's end falls inside "rep|ort.pdf" and the second block is the last.
    const size_t cut = line.find("ort.pdf");
    // The 2 stands for the CRLF after the filler, which gives the disposition line a start of its
    // own. The name must come out whole: not "rep", not missing, and not listed twice because the
    // line was seen in both blocks.
    const std::string message =
        head + filler(kBlock - head.size() - cut - 2) + "\r\n" + line + "\r\nend\r\n--b--\r\n";
    EXPECT_EQ(read(dir.write("m.eml", message)).attachments, "report.pdf");
}

TEST(MessageHeaderReader, BlocksWithoutLineBreaksStayBounded)
{
    TempDir dir;
    // Twelve blocks without a line end would make a reader that keeps the unfinished line hold
    // more and more memory. What was found before that line stays, so From is still there.
    const std::string path = dir.write("m.eml", "From: f@x\r\n" + std::string(12 * kBlock, 'x') + "\r\nTo: t@x\r\n");
    const Fields got = read(path);
    EXPECT_EQ(got.from, "f@x");
    EXPECT_EQ(got.to, "");  // the reader gives up on a line of many megabytes
}


TEST(MessageHeaderReader, CorpusAgreesWithTheLiteralRules)
{
    // The corpus is optional: without its directory the test counts as skipped, not failed.
    if (!std::filesystem::is_directory(ZOZ_CORPUS_DIR))
        GTEST_SKIP() << "corpus not found at " << ZOZ_CORPUS_DIR;
    // Automatic reads many files in their own (often multi-byte) charsets.
    for (unsigned choice : {AnsiCodePage::kWestern, AnsiCodePage::kAutomatic}) {
        ScopedAnsiChoice setting(choice);
        size_t files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(ZOZ_CORPUS_DIR)) {
            if (!entry.is_regular_file())
                continue;
            expectSameAsLiteralRules(entry.path().string());
            ++files;
        }
        // Guards against a corpus that is nearly empty, where the loop would pass with hardly
        // anything compared.
        EXPECT_GT(files, 1000u);
    }
}

// Header lines that are not UTF-8 are read in the chosen code page; the same
// bytes under Automatic take the charset the message declares first.
TEST(MessageHeaderReader, TextWithoutACharsetFollowsTheSetting)
{
    struct Case {
        const char* name;
        unsigned choice;
        std::string message;
        std::string subject, attachments;
    };
    // The literal is split before the 6 because a hex escape takes in all hex digits that follow;
    // "\xFB6" would be one number too large for a char.
    const std::string big5Subject = "Subject: \xB9\x64\xC3\xFB" "6\xA4\xEB\r\n";  // 鉅靡6月
    const std::string koi8Name =
        "Content-Disposition: attachment; filename=\"\xF3\xD0\xC9\xD3\xCF\xCB.doc\"\r\n";  // Список.doc
    const std::string big5Declared = "Content-Type: text/plain; charset=\"big5\"\r\n";
    // The same bytes B9 64 C3 FB read as "¹dÃû" in Windows-1252 and as 鉅靡 in Big5. Under
    // Automatic, utf-8 and us-ascii declarations are passed over, since they say nothing about
    // bytes that are not UTF-8. The declaration may stand in any line, even after the blank line
    // that ends the header. In the 932 row, 83 is a lead byte that takes the following "C" into
    // its character.
    const Case cases[] = {
        {"Big5 by default", AnsiCodePage::kWestern, big5Subject, "\xC2\xB9" "d\xC3\x83\xC3\xBB" "6\xC2\xA4\xC3\xAB", ""},
        {"Big5 under 950", 950, big5Subject, "\xE9\x89\x85\xE9\x9D\xA1" "6\xE6\x9C\x88", ""},
        {"Big5 declared, Automatic", AnsiCodePage::kAutomatic, big5Declared + big5Subject,
         "\xE9\x89\x85\xE9\x9D\xA1" "6\xE6\x9C\x88", ""},
        {"Big5 declared after utf-8 and us-ascii", AnsiCodePage::kAutomatic,
         "X: charset=utf-8; charset=US-ASCII\r\n" + big5Subject + "\r\n" + big5Declared,
         "\xE9\x89\x85\xE9\x9D\xA1" "6\xE6\x9C\x88", ""},
        {"Latin-1 declared first means Windows-1252", AnsiCodePage::kAutomatic,
         "X: charset=ISO-8859-1\r\n" + big5Declared + big5Subject, "\xC2\xB9" "d\xC3\x83\xC3\xBB" "6\xC2\xA4\xC3\xAB", ""},
        {"nothing declared: Windows-1252", AnsiCodePage::kAutomatic, big5Subject,
         "\xC2\xB9" "d\xC3\x83\xC3\xBB" "6\xC2\xA4\xC3\xAB", ""},
        {"KOI8-R name under 20866", 20866, "From: f@x\r\n" + koi8Name, "", "\xD0\xA1\xD0\xBF\xD0\xB8\xD1\x81\xD0\xBE\xD0\xBA.doc"},
        {"KOI8-R declared, Automatic", AnsiCodePage::kAutomatic, "From: f@x\r\nX: charset=koi8-r\r\n" + koi8Name, "",
         "\xD0\xA1\xD0\xBF\xD0\xB8\xD1\x81\xD0\xBE\xD0\xBA.doc"},
        {"a UTF-8 line stays UTF-8", 950, "Subject: caf\xC3\xA9\r\n", "caf\xC3\xA9", ""},
        {"encoded word of an unknown charset", 20866, "Subject: =?x-unknown?Q?=F3=D0=C9=D3=CF=CB?=\r\n",
         "\xD0\xA1\xD0\xBF\xD0\xB8\xD1\x81\xD0\xBE\xD0\xBA", ""},
        // A field name inside a line starts no field, whatever the code page.
        {"a field name inside a line", 932,
         "From: f@x\r\nContent-Disposition: inline\r\nX: \x83" "Content-Disposition: attachment; filename=a.txt\r\n", "", ""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // Set for one row only; the object goes out of scope before the next row chooses its own
        // code page.
        ScopedAnsiChoice setting(c.choice);
        const std::string path = dir.write("m.eml", c.message + "\r\nbody\r\n");
        const Fields got = read(path);
        EXPECT_EQ(got.subject, c.subject) << c.name;
        EXPECT_EQ(got.attachments, c.attachments) << c.name;
        expectSameAsLiteralRules(path);
    }
}

// A Shift_JIS line cut by the block boundary at every offset must still give
// what the literal rules give on the converted text.
TEST(MessageHeaderReader, MultiByteCodePageAcrossBlockBoundaries)
{
    ScopedAnsiChoice setting(932);
    TempDir dir;
    const std::string head = "From: f@x\r\nDate: Tue, 01 Jan 2019 10:00:00 GMT\r\n";
    // These bytes are awkward in Shift_JIS. The second byte of 95 5C has the value of an ASCII
    // backslash, and the 83 before "Content-Disposition" joins with its "C", so scanning bytes and
    // scanning converted text can see different things.
    const std::string tail = "Subject: \x83\x65\x83\x58\x83\x67\r\nContent-Disposition: inline\r\n"
                             "X: \x83\x65\x83" "Content-Disposition: attachment; filename=b.txt\r\n"
                             "Content-Disposition: attachment; filename=\x95\x5C.txt\r\n\r\n";
    // "Subject: " is 9 bytes, so the first character takes bytes 9 and 10. A cut of 10 leaves 83
    // at the end of one block and 65 at the start of the next, and the even steps split the two
    // characters after it the same way.
    for (size_t cut = 0; cut <= tail.size(); cut += 2) {
        const std::string message = head + filler(kBlock - head.size() - cut) + tail + filler(2000);
        expectSameAsLiteralRules(dir.write("m.eml", message));
    }
}

// What the differential fuzzer found, or found hard, stays in agreement.
TEST(MessageHeaderReader, FuzzFindingsAgreeWithTheLiteralRules)
{
    const std::vector<std::string> files = fuzzRegressionFiles("read_message_file");
    // Without this, a missing or renamed folder of findings would leave the loop empty and the
    // test green.
    EXPECT_FALSE(files.empty());
    for (const std::string& path : files)
        expectSameAsLiteralRules(path);
}

}  // namespace
