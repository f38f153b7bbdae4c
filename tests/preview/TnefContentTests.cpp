/*
 * Builds TNEF parts and compressed RTF by hand, then checks how they are read at three levels:
 * htmlFromRtf and decompressRtf alone, TnefReader for the files in a part, and MessageContent for
 * a whole message. TnefBuilder collects properties and files and serialises them in bytes();
 * messageWith puts the result in base64 into a multipart message, which is written to a temporary
 * folder and loaded. A refused or damaged body must leave the page empty, while files beside a
 * refused one are still listed.
 */
#include "preview/mailcomponent/CompressedRtf.h"
#include "preview/mailcomponent/MessageContent.h"
#include "preview/mailcomponent/RtfHtml.h"
#include "preview/mailcomponent/TnefReader.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <unistd.h>

namespace {

// Hand-made TNEF: the attributes a mail program writes, each with its level, id, length and checksum.
class TnefBuilder {
public:
    // value holds the raw bytes. propertyBlock adds the count, size and padding a variable-length
    // type needs, so callers pass none of these; a terminating NUL is theirs to add.
    struct Property {
        std::uint16_t type;
        std::uint16_t id;
        std::string value;
    };

    // The signature and the key must come before the attributes, so they are written at once,
    // while properties and files wait for bytes(). File names and 8-bit text in the part are read
    // with this code page.
    explicit TnefBuilder(std::uint32_t codePage)
    {
        put32(m_bytes, 0x223E9F78);
        put16(m_bytes, 0);
        attribute(1, 0x00089006, le32(0x00010000));        // attTnefVersion
        attribute(1, 0x00069007, le32(codePage) + le32(0));  // attOemCodepage
    }
    // A message property of variable length (PT_BINARY, PT_STRING8) or a PT_LONG.
    TnefBuilder& property(std::uint16_t type, std::uint16_t id, const std::string& value)
    {
        m_properties.push_back({type, id, value});
        return *this;
    }
    TnefBuilder& file(const std::string& storedName, const std::string& bytes)
    {
        return file(storedName, bytes, {});
    }
    // A file: its title, its attAttachData and, when given, its attachment properties.
    TnefBuilder& file(const std::string& storedName, const std::string& bytes, std::vector<Property> properties)
    {
        m_files.push_back({storedName, bytes, std::move(properties)});
        return *this;
    }
    // Works on a copy, so the builder is left unchanged and the call can be repeated. Level 1
    // attributes describe the message and level 2 ones a file; attAttachRendData has to come first
    // for each file, as the title, data and properties after it belong to the file it opened.
    std::string bytes() const
    {
        TnefBuilder copy = *this;
        if (!m_properties.empty())
            copy.attribute(1, 0x00069003, propertyBlock(m_properties));  // attMAPIProps
        for (const File& file : m_files) {
            copy.attribute(2, 0x00069002, std::string(14, '\0'));  // attAttachRendData starts a file
            copy.attribute(2, 0x00018010, file.name + std::string(1, '\0'));  // attAttachTitle
            copy.attribute(2, 0x0006800F, file.content);                    // attAttachData
            if (!file.properties.empty())
                copy.attribute(2, 0x00069005, propertyBlock(file.properties));  // attAttachment
        }
        return copy.m_bytes;
    }

    static std::string le16(std::uint16_t v)
    {
        std::string s;
        put16(s, v);
        return s;
    }
    static std::string le32(std::uint32_t v)
    {
        std::string s;
        put32(s, v);
        return s;
    }

private:
    struct File {
        std::string name;
        std::string content;
        std::vector<Property> properties;
    };
    // A property list: a variable-length value (PT_BINARY, PT_STRING8, PT_UNICODE, PT_OBJECT) with
    // its count and size, padded; a PT_LONG as it is.
    static std::string propertyBlock(const std::vector<Property>& properties)
    {
        std::string block = le32(static_cast<std::uint32_t>(properties.size()));
        for (const Property& p : properties) {
            block += le16(p.type) + le16(p.id);
            if (p.type == 0x0003) {
                block += p.value;
                continue;
            }
            block += le32(1) + le32(static_cast<std::uint32_t>(p.value.size())) + p.value;
            // Pads to a multiple of four: 5 bytes get 3 zeros. The outer % 4 turns the 4 that a
            // value of 8 bytes would otherwise get into 0. The size written before the value does
            // not count the padding.
            block += std::string((4 - p.value.size() % 4) % 4, '\0');
        }
        return block;
    }
    static void put16(std::string& s, std::uint16_t v)
    {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>(v >> 8));
    }
    // Low half first, and put16 writes the low byte first, so 0x223E9F78 goes out as 78 9F 3E 22.
    static void put32(std::string& s, std::uint32_t v)
    {
        put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
        put16(s, static_cast<std::uint16_t>(v >> 16));
    }
    // Writes the level byte, id, length, data and checksum. The checksum is the sum of the data
    // bytes modulo 65536; they are summed as unsigned char, since a byte such as E9 could
    // otherwise count as negative.
    void attribute(int level, std::uint32_t id, const std::string& data)
    {
        m_bytes += static_cast<char>(level);
        put32(m_bytes, id);
        put32(m_bytes, static_cast<std::uint32_t>(data.size()));
        m_bytes += data;
        std::uint16_t sum = 0;
        for (unsigned char c : data)
            sum = static_cast<std::uint16_t>(sum + c);
        put16(m_bytes, sum);
    }

    std::string m_bytes;
    std::vector<Property> m_properties;
    std::vector<File> m_files;
};

// The first two are property types, the next three property ids. property() takes the type first
// and both are 16-bit numbers, so swapping them still compiles.
constexpr std::uint16_t kBinary = 0x0102;
constexpr std::uint16_t kLong = 0x0003;
constexpr std::uint16_t kBodyHtml = 0x1013;
constexpr std::uint16_t kRtfCompressed = 0x1009;
constexpr std::uint16_t kInternetCodePage = 0x3FDE;

// An RTF body as PR_RTF_COMPRESSED holds it: LZFu made of literals only (a flag byte of 0 before
// each eight bytes), with the CRC-32 of the compressed bytes the format asks for; the size of the
// RTF is declared as `declaredSize` when given.
std::string compressedRtf(const std::string& rtf, std::uint32_t declaredSize = 0)
{
    std::string data;
    for (std::size_t i = 0; i < rtf.size(); i += 8) {
        data.push_back('\0');
        data += rtf.substr(i, 8);
    }
    // This CRC starts at 0 and is not inverted at the end, unlike the one used in zip files. In
    // the loop 0u - (crc & 1u) is all ones when the lowest bit is set and 0 otherwise, so the
    // polynomial is applied only then.
    std::uint32_t crc = 0;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // The first size counts what follows it: the RTF size, the type and the CRC, 12 bytes
    // together, and the data. A declaredSize of 0 stands for the true length.
    return TnefBuilder::le32(static_cast<std::uint32_t>(data.size() + 12)) +
           TnefBuilder::le32(declaredSize ? declaredSize : static_cast<std::uint32_t>(rtf.size())) + "LZFu" +
           TnefBuilder::le32(crc) + data;
}

const char kHtmlInRtf[] =
    "{\\rtf1\\ansi\\ansicpg1252\\fromhtml1 \\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
    "{\\*\\htmltag19 <html>}{\\*\\htmltag34 <body>}"
    "{\\*\\htmltag64 <p>}\\htmlrtf {\\htmlrtf0 caf\\'e9 \\{x\\} \\u8364?\\htmlrtf }\\htmlrtf0 "
    "{\\*\\htmltag72 </p>}\\htmlrtf \\par RTF only\\htmlrtf0 {\\*\\htmltag0 </body></html>}}";

std::string base64(const std::string& bytes)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Three bytes make 24 bits and four digits; what the last group lacks is written as =. A
    // single byte "x" (0x78) gives the digits 30 and 0, so "eA==".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// A message carrying the TNEF part, with its own text part first when `ownText` is given.
std::string messageWith(const std::string& tnef, const std::string& ownText = {})
{
    std::string message = "Subject: tnef\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n";
    if (!ownText.empty())
        message += "--b\r\nContent-Type: text/plain\r\n\r\n" + ownText + "\r\n";
    return message + "--b\r\nContent-Type: application/ms-tnef; name=winmail.dat\r\n"
                     "Content-Transfer-Encoding: base64\r\n\r\n" + base64(tnef) + "\r\n--b--\r\n";
}

TEST(RtfHtml, TheHtmlAnRtfBodyHoldsIsRecovered)
{
    struct Case {
        const char* what;
        std::string rtf;
        std::string html;
    };
    // Without \fromhtml1 the result is empty, whether or not the input is RTF. Input that stops
    // early keeps what was complete: the tag and x, but not the half-written \'e.
    const std::vector<Case> cases = {
        {"tags, code page bytes, escapes and \\u kept; \\htmlrtf text and tables left out", kHtmlInRtf,
         "<html><body><p>café {x} €</p></body></html>"},
        {"another code page", "{\\rtf1\\ansi\\ansicpg1251\\fromhtml1 {\\*\\htmltag64 <p>}\\'f4\\'e0\\'e9\\'eb}",
         "<p>файл"},
        {"line breaks and tabs", "{\\rtf1\\fromhtml1 a\\par b\\tab c}", "a\r\nb\tc"},
        {"other ignorable destinations", "{\\rtf1\\fromhtml1 {\\*\\mhtmltag84 http://x}{\\*\\htmltag84 <a>}}", "<a>"},
        {"RTF that holds no HTML", "{\\rtf1\\ansi hello\\par}", ""},
        {"not RTF", "<p>hello</p>", ""},
        {"cut off inside a group and a control word", "{\\rtf1\\fromhtml1 {\\*\\htmltag64 <p>}x{{\\'e", "<p>x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(htmlFromRtf(c.rtf), c.html) << c.what;
}

TEST(TnefContent, FileNamesAreConvertedFromThePartsCodePage)
{
    struct Case {
        std::uint32_t codePage;
        std::string stored;
        std::string name;
    };
    // The stored names are raw bytes: F4 E0 E9 EB are Cyrillic letters in code page 1251, and E9
    // is é in 1252, so reading with one fixed code page would fail a case.
    const std::vector<Case> cases = {
        {1252, "r\xe9sum\xe9.txt", "résumé.txt"},
        {1251, "\xf4\xe0\xe9\xeb.txt", "файл.txt"},
        {65001, "caf\xc3\xa9.txt", "café.txt"},
    };
    for (const Case& c : cases) {
        const std::vector<TnefReader::File> files = TnefReader::readFiles(TnefBuilder(c.codePage).file(c.stored, "x").bytes());
        ASSERT_EQ(files.size(), 1u) << c.codePage;
        EXPECT_EQ(files[0].name, c.name) << c.codePage;
        EXPECT_EQ(files[0].bytes, "x");
    }
}

// The TNEF part's body is shown only when the message has no text of its own, and a search of the
// messages' text reads it the same way.
TEST(TnefContent, TheBodyInsideIsShownWhenTheMessageHasNone)
{
    struct Case {
        const char* what;
        std::string message;
        const char* bodyHas;  // "" for no body
        const char* textHas;  // what the search reads of it
    };
    const std::string html = TnefBuilder(1252).property(kBinary, kBodyHtml, "<p>caf\xe9</p>").bytes();
    // F4 is ф in code page 1251 and ô in 1252, so the second case passes only if the Internet code
    // page wins over the part's. The damaged part loses 9 bytes, which are the checksum, one
    // padding byte and 6 of the 11 bytes of HTML, and nothing of it may be shown.
    const std::vector<Case> cases = {
        {"HTML in the part's code page", messageWith(html), "<p>café</p>", "café"},
        {"HTML in the message's Internet code page",
         messageWith(TnefBuilder(1252)
                         .property(kBinary, kBodyHtml, "<p>\xf4</p>")
                         .property(kLong, kInternetCodePage, TnefBuilder::le32(1251))
                         .bytes()),
         "<p>ф</p>", "ф"},
        {"RTF holding HTML", messageWith(TnefBuilder(1252).property(kBinary, kRtfCompressed, compressedRtf(kHtmlInRtf)).bytes()),
         "<p>café {x} €</p>", "café {x} €"},
        {"RTF holding no HTML",
         messageWith(TnefBuilder(1252).property(kBinary, kRtfCompressed, compressedRtf("{\\rtf1 plain}")).bytes()), "",
         ""},
        {"the message's own text wins", messageWith(html, "own text"), "own text", "own text"},
        {"a damaged part", messageWith(html.substr(0, html.size() - 9)), "", ""},
    };
    TempDir dir;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        MessageContent content;
        ASSERT_TRUE(content.load(dir.write(std::to_string(i) + ".eml", c.message))) << c.what;
        if (*c.bodyHas == '\0')
            EXPECT_EQ(content.bodyHtml(), "") << c.what;
        else
            EXPECT_NE(content.bodyHtml().find(c.bodyHas), std::string::npos) << c.what << "\n" << content.bodyHtml();
        EXPECT_EQ(content.bodyHtml().find("caf\xe9"), std::string::npos) << c.what;

        std::string text;
        ASSERT_TRUE(MessageContent::readText(dir.join(std::to_string(i) + ".eml"), text)) << c.what;
        EXPECT_NE(text.find(c.textHas), std::string::npos) << c.what << "\n" << text;
        // The search above passes for an empty textHas whatever was read, so here only spaces and
        // line breaks are allowed.
        if (*c.textHas == '\0') {
            EXPECT_EQ(text.find_first_not_of(" \n"), std::string::npos) << c.what << "\n" << text;
        }
    }
}


// Parts of the same size give their own files, however often they are read.
TEST(TnefContent, EachPartGivesItsOwnFiles)
{
    const std::string first = TnefBuilder(1252).file("a.txt", "one").bytes();
    const std::string second = TnefBuilder(1252).file("b.txt", "two").bytes();
    // Equal sizes are the point: a reader that told parts apart by their length could give the
    // first part's file for the second.
    ASSERT_EQ(first.size(), second.size());
    for (int round = 0; round < 2; ++round) {
        for (const auto& [bytes, name, content] : {std::tuple{first, "a.txt", "one"}, std::tuple{second, "b.txt", "two"}}) {
            const std::vector<TnefReader::File> files = TnefReader::readFiles(bytes);
            ASSERT_EQ(files.size(), 1u) << name;
            EXPECT_EQ(files[0].name, name);
            EXPECT_EQ(files[0].bytes, content);
        }
    }
}

std::string utf16(const std::u16string& text)
{
    std::string bytes;
    for (char16_t unit : text)
        bytes += TnefBuilder::le16(static_cast<std::uint16_t>(unit));
    return bytes;
}

constexpr std::uint16_t kString8 = 0x001E;
constexpr std::uint16_t kUnicode = 0x001F;
constexpr std::uint16_t kObject = 0x000D;
constexpr std::uint16_t kAttachDataObject = 0x3701;
constexpr std::uint16_t kAttachLongFileName = 0x3707;

// The attachment's MAPI long file name wins over its title, decoded once: UTF-16 for PT_UNICODE,
// the part's code page for PT_STRING8; an attachment object's bytes win over attAttachData.
TEST(TnefContent, LongFileNamesAndAttachmentObjectsWin)
{
    struct Case {
        const char* what;
        std::vector<TnefBuilder::Property> properties;
        std::string name;
        std::string bytes;
    };
    const std::string nul(2, '\0');
    // The title is SHORT.TXT and the data x, so each result shows whether the property or the
    // plain attribute won. The PT_STRING8 value is given with its length, 14, because it ends in a
    // NUL that would otherwise be dropped. The object's first 16 bytes are kept in the content.
    const std::vector<Case> cases = {
        {"PT_UNICODE", {{kUnicode, kAttachLongFileName, utf16(u"report.pdf") + nul}}, "report.pdf", "x"},
        {"PT_UNICODE outside Latin-1",
         {{kUnicode, kAttachLongFileName, utf16(u"r\u00e9sum\u00e9 \u0444\u0430\u0439\u043b.docx") + nul}},
         "résumé файл.docx", "x"},
        {"PT_UNICODE without its NUL", {{kUnicode, kAttachLongFileName, utf16(u"plan.xlsx")}}, "plan.xlsx", "x"},
        {"PT_STRING8 in the part's code page",
         {{kString8, kAttachLongFileName, std::string("\xf4\xe0\xe9\xeb long.txt\0", 14)}}, "файл long.txt", "x"},
        {"an empty long name keeps the title", {{kUnicode, kAttachLongFileName, nul}}, "SHORT.TXT", "x"},
        {"an attached object", {{kObject, kAttachDataObject, "IID-sixteen-byte" + std::string("object")}}, "SHORT.TXT",
         "IID-sixteen-byteobject"},
    };
    for (const Case& c : cases) {
        const std::vector<TnefReader::File> files =
            TnefReader::readFiles(TnefBuilder(1251).file("SHORT.TXT", "x", c.properties).bytes());
        ASSERT_EQ(files.size(), 1u) << c.what;
        EXPECT_EQ(files[0].name, c.name) << c.what;
        EXPECT_EQ(files[0].bytes, c.bytes) << c.what;
    }
}

// Files of more than 50 MiB are files like any other.
TEST(TnefContent, LargeFilesAreListed)
{
    const std::string large((std::size_t{50} << 20) + 1, 'L');
    const std::vector<TnefReader::File> files =
        TnefReader::readFiles(TnefBuilder(1252).file("small.txt", "s").file("large.bin", large).bytes());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1].name, "large.bin");
    EXPECT_EQ(files[1].bytes.size(), large.size());
}

// An RTF body is believed only up to the body cap and up to what its compressed bytes can give;
// beyond that it is refused, in the page and in the text search. The attachment list never
// decodes it.
TEST(TnefContent, AnRtfBodyDeclaringMoreThanItCanHoldIsRefused)
{
    struct Case {
        const char* what;
        std::uint32_t declaredSize;
    };
    // The real RTF is a few hundred bytes. 50,000 is under the cap of 16 MiB but more than eight
    // times the compressed bytes, the limit that ReferencesAndSizesAreRead also checks.
    const std::vector<Case> cases = {
        {"above the body cap", (std::uint32_t{16} << 20) + 1},
        {"more than its compressed bytes can give", 50000},
        {"four gigabytes", 0xFFFFFF00},
    };
    TempDir dir;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string tnef = TnefBuilder(1252)
                                     .property(kBinary, kRtfCompressed, compressedRtf(kHtmlInRtf, c.declaredSize))
                                     .file("kept.txt", "kept")
                                     .bytes();
        const std::string path = dir.write(std::to_string(i) + ".eml", messageWith(tnef));
        MessageContent content;
        ASSERT_TRUE(content.load(path)) << c.what;
        ASSERT_EQ(content.bodyHtml(), "") << c.what;
        std::string text;
        ASSERT_TRUE(MessageContent::readText(path, text)) << c.what;
        EXPECT_EQ(text.find_first_not_of(" \n"), std::string::npos) << c.what;
        const std::vector<TnefReader::File> files = TnefReader::readFiles(tnef);
        ASSERT_EQ(files.size(), 1u) << c.what;
        EXPECT_EQ(files[0].name, "kept.txt") << c.what;
    }
}

// Reading a TNEF part leaves the process's standard output alone: what another thread prints
// meanwhile arrives.
TEST(TnefContent, ReadingLeavesStandardOutputAlone)
{
    const std::string tnef = TnefBuilder(1252).file("a.txt", std::string(1 << 20, 'a')).bytes();
    const std::string damaged = tnef.substr(0, tnef.size() / 2);
    std::atomic<bool> printed = false;
    testing::internal::CaptureStdout();
    // The capture has to begin before this thread starts. The thread reads a whole and a cut part
    // over and over until the last line is printed, so reading and printing overlap.
    std::thread reader([&] {
        while (!printed) {
            TnefReader::readFiles(tnef);
            TnefReader::readFiles(damaged);
        }
    });
    constexpr int kLines = 200;
    for (int i = 0; i < kLines; ++i) {
        const std::string line = "line " + std::to_string(i) + "\n";
        // Writes to the descriptor itself, past the stdio buffers, so a line would go astray if
        // reading redirected standard output at that moment.
        ASSERT_EQ(::write(STDOUT_FILENO, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    printed = true;
    // The reader has to be finished before the capture ends. The exact count then catches lines
    // added by the reader as well as lines lost.
    reader.join();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), kLines);
    EXPECT_NE(output.find("line " + std::to_string(kLines - 1) + "\n"), std::string::npos);
}

// LZFu references reach into the dictionary every compressed RTF starts with, and into what was
// written since; a reference to the write position ends the data.
TEST(CompressedRtf, ReferencesAndSizesAreRead)
{
    // As in compressedRtf, the size counts the 12 header bytes after it. The checksum is written
    // as 0, and the cases with good data are still expected to be read.
    const auto header = [](std::uint32_t dataSize, std::uint32_t rtfSize, const char* type) {
        return TnefBuilder::le32(dataSize + 12) + TnefBuilder::le32(rtfSize) + type + TnefBuilder::le32(0);
    };
    // "{\rtf1" from the dictionary (offset 0, length 6), a literal "x", "xx" by a reference to it
    // (offset 213, length 2) that reads what it writes, then the end at the write position 216.
    const std::string data = std::string("\x0d\x00\x04x\x0d\x50\x0d\x80", 8);
    struct Case {
        const char* what;
        std::string value;
        bool read;
        std::string rtf;
    };
    // The references give 6 + 1 + 2 = 9 bytes. Eight times the 8 data bytes is 64, so a declared
    // 65 is refused. The cut header has 12 of its 16 bytes.
    const std::vector<Case> cases = {
        {"references", header(8, 9, "LZFu") + data, true, "{\\rtf1xxx"},
        {"stops at the declared size", header(8, 4, "LZFu") + data, true, "{\\rt"},
        {"stored", header(5, 5, "MELA") + "{\\rtf", true, "{\\rtf"},
        {"stored, shorter than declared", header(5, 6, "MELA") + "{\\rtf", false, ""},
        {"an unknown type", header(8, 9, "ABCD") + data, false, ""},
        {"more than eight times the compressed bytes", header(8, 65, "LZFu") + data, false, ""},
        {"above the cap", header(8, 9, "LZFu") + data, false, ""},
        {"a cut header", header(8, 9, "LZFu").substr(0, 12), false, ""},
    };
    for (const Case& c : cases) {
        std::string rtf = "old";
        // The cap is chosen by the case's name, so renaming that case would give it the cap of
        // 1000. 8 is one less than the 9 bytes declared.
        const std::size_t cap = std::string_view(c.what) == "above the cap" ? 8 : 1000;
        EXPECT_EQ(decompressRtf(c.value, cap, rtf), c.read) << c.what;
        EXPECT_EQ(rtf, c.rtf) << c.what;
    }
}

}  // namespace
