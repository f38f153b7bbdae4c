/*
 * Checks how a single-byte or multi-byte code page is picked and how it turns mail bytes into
 * UTF-16. Selection is tested first, from a charset declared in a header block and then from a
 * code page number. The later tests fetch pages by number and use them to convert text and to
 * measure one character at a time. Pages are compared by address, so the tests rely on repeated
 * lookups returning the same object, also where two names mean the same page.
 */
#include "mailread/AnsiCodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const AnsiCodePage* page(const char* charset)
{
    return AnsiCodePage::forCharset(charset);
}

TEST(AnsiCodePageTest, DeclaredCharsetIsTheFirstUsableValue)
{
    struct Case {
        const char* label;
        std::string block;
        const AnsiCodePage* expected;
    };
    const AnsiCodePage* western = &AnsiCodePage::western();
    // Each block is searched for "charset=" until a usable value turns up, and Windows-1252 is the
    // result when none does. The zero-byte row needs its explicit length of 14, twelve characters
    // plus the zero and the x, because a plain literal would end at the zero.
    const std::vector<Case> cases = {
        {"plain value", "Content-Type: text/plain; charset=koi8-r\r\n", page("koi8-r")},
        {"quoted, any letter case", "CHARSET=\"KOI8-R\"; format=flowed", page("koi8-r")},
        {"ends at a semicolon", "charset=big5;x=1", page("big5")},
        {"ends at the block's end", "charset=big5", page("big5")},
        {"ends at white space", "charset=big5 more", page("big5")},
        {"ends at a zero byte", std::string("charset=big5\0x", 14), page("big5")},
        {"no white space is skipped", "charset= big5", western},
        {"ASCII and Unicode names are skipped",
         "charset=us-ascii charset=ascii charset=utf-8 charset=UTF8 charset=ucs-2 charset=unicode-1-1 charset=gbk",
         page("gbk")},
        {"a Latin-1 name means Windows-1252", "charset=latin1 charset=koi8-r", western},
        {"windows-1252 means the built-in table", "charset=windows-1252", western},
        {"unknown names are skipped", "charset=x-no-such-set charset=windows-1251", page("windows-1251")},
        {"names outside ASCII are skipped", "charset=koi8\xE9 charset=cp1250", page("cp1250")},
        {"a charset that changes ASCII is skipped", "charset=ibm037 charset=cp1253", page("cp1253")},
        {"empty value", "charset=\"\" charset=;", western},
        {"nothing declared", "Subject: hi\r\n", western},
        {"empty block", "", western},
        {"name cut at the block's start", "rset=big5", western},
    };
    for (const Case& c : cases) {
        // A null here means the lookup of the expected page itself failed, so the test stops
        // before comparing against it.
        ASSERT_NE(c.expected, nullptr) << c.label;
        EXPECT_EQ(&AnsiCodePage::declaredIn(c.block), c.expected) << c.label;
    }
}

TEST(AnsiCodePageTest, CodePagesOfTheSetting)
{
    EXPECT_EQ(AnsiCodePage::forCodePage(1252), &AnsiCodePage::western());
    for (unsigned codePage : {1250u, 1251u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 874u, 20866u}) {
        const AnsiCodePage* singleByte = AnsiCodePage::forCodePage(codePage);
        ASSERT_NE(singleByte, nullptr) << codePage;
        EXPECT_TRUE(singleByte->hasSingleByteCharacters()) << codePage;
    }
    // These pages mix one-byte and two-byte characters, so a caller cannot take one byte as one
    // character.
    for (unsigned codePage : {932u, 936u, 949u, 950u}) {
        const AnsiCodePage* multiByte = AnsiCodePage::forCodePage(codePage);
        ASSERT_NE(multiByte, nullptr) << codePage;
        EXPECT_FALSE(multiByte->hasSingleByteCharacters()) << codePage;
    }
    // Nothing to convert, or ASCII would not read as ASCII.
    for (unsigned codePage : {0u, 1u, 99999u, 1200u, 12000u, 37u})
        EXPECT_EQ(AnsiCodePage::forCodePage(codePage), nullptr) << codePage;
}

TEST(AnsiCodePageTest, LinesReadAsUtf8OrInTheCodePage)
{
    const AnsiCodePage& big5 = *AnsiCodePage::forCodePage(950);
    // The choice is made line by line: the first line is valid UTF-8 and is read as such, while A4
    // EB is not and is read as Big5.
    EXPECT_EQ(big5.toText("caf\xC3\xA9\n\xA4\xEB\n"), u"café\n月\n");
    // The text ends at the zero byte, so the second A4 EB is not converted.
    EXPECT_EQ(big5.toText(std::string("\xA4\xEB\0\xA4\xEB", 5)), u"月");
    EXPECT_EQ(big5.toText("\xA4"), u"\uFFFD");  // a first byte alone
    EXPECT_EQ(big5.toText("\xA4\n"), u"\uFFFD\n");
    // Byte 81 has no character in Windows-1252 and comes out as the control character of the same
    // number, not as a replacement mark.
    EXPECT_EQ(AnsiCodePage::western().toText("\x80\x81 caf\xE9"), u"€\u0081 café");
    EXPECT_EQ(AnsiCodePage::forCodePage(20866)->toText("\xF3\xD0\xC9\xD3\xCF\xCB"), u"Список");
}

TEST(AnsiCodePageTest, CharactersOfAMultiByteCodePage)
{
    const AnsiCodePage& shiftJis = *AnsiCodePage::forCodePage(932);
    struct Case {
        std::string bytes;
        size_t length;
    };
    // A lead byte takes the next byte only if the two form a character. 95 5C counts as two
    // although 5C alone is a backslash, while 83 before a line break counts as one, so the break
    // is not swallowed.
    const std::vector<Case> cases = {
        {"A", 1}, {"\x83\x43", 2}, {"\x95\x5C", 2}, {"\xB1", 1}, {"\x83", 1}, {"\x83\n", 1}, {"\xFF", 1},
    };
    for (const Case& c : cases) {
        const AnsiCodePage::Character character = shiftJis.characterAt(c.bytes);
        EXPECT_EQ(character.bytes, c.length) << c.bytes;
        EXPECT_EQ(character.units, 1u) << c.bytes;
        std::u16string text;
        // Appending exactly the measured bytes has to yield as many UTF-16 units as characterAt
        // announced, even for a byte that is no character.
        shiftJis.append(text, std::string_view(c.bytes).substr(0, c.length));
        EXPECT_EQ(text.size(), 1u) << c.bytes;
    }
}

}  // namespace
