/*
 * Checks the mapping from charset names in mail to Windows code page numbers, with one table per
 * family of names. All tables go through one helper that compares the returned number. A result of
 * 0 means that the name gives no code page, which covers unknown names and also iso-8859-1, left
 * to the ANSI code page on purpose.
 */
#include "mailread/Charsets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CharsetCase {
    std::u16string name;
    unsigned codePage;
};

// A failure is reported at the line in this helper, whichever test called it, so the name added to
// the message is what identifies the row.
void expectCodePages(const std::vector<CharsetCase>& cases)
{
    for (const CharsetCase& c : cases)
        EXPECT_EQ(charsetToCodePage(c.name), c.codePage)
            << std::string(c.name.begin(), c.name.end());  // names are ASCII
}

TEST(CharsetToCodePageTest, NormalisesTheName)
{
    // Letter case, surrounding white space and the encoded-word marks =? and ?= are removed before
    // the lookup. A name made up of such marks alone is empty and gives 0.
    expectCodePages({
        {u"utf-8", 65001},
        {u"UTF-8", 65001},
        {u"=?utf-8", 65001},
        {u"  utf-8\t", 65001},
        {u"=?Utf-8?=", 65001},
        {u"=?windows-1252", 1252},
        {u"", 0},
        {u"=?", 0},
    });
}

TEST(CharsetToCodePageTest, IsoNames)
{
    // The ISO-8859 part number is added to 28590, so part 2 gives 28592 and part 15 gives 28605.
    // Part 0 and a part that is not a number are refused. The -i form of part 8 has its own code
    // page.
    expectCodePages({
        {u"csISO2022JP", 50221},
        {u"iso-8859-8-i", 38598},
        {u"ISO-2022-JP", 50220},
        {u"iso-2022-kr", 50225},
        {u"iso-8859-1", 0},  // read in the ANSI code page
        {u"iso-8859-2", 28592},
        {u"iso-8859-8", 28598},
        {u"ISO-8859-15", 28605},
        {u"iso-8859-0", 0},
        {u"iso-8859-x", 0},
        {u"iso-2022-cn", 0},
    });
}

TEST(CharsetToCodePageTest, IbmNames)
{
    // Some numbers are offset by 20000, as ibm273 gives 20273, while others such as 437 and 850
    // are used as they are. Leading zeros do not matter: ibm037 gives 37. The rest of the name
    // must be digits throughout, so ibm85a gives 0 instead of 85.
    expectCodePages({
        {u"ibm-thai", 20838},
        {u"ibm420", 20420},
        {u"IBM273", 20273},
        {u"ibm950", 20950},
        {u"ibm437", 437},
        {u"ibm850", 850},
        {u"ibm037", 37},
        {u"ibm0", 0},
        {u"ibm", 0},
        {u"ibm-850", 0},
        {u"ibm85a", 0},
    });
}

TEST(CharsetToCodePageTest, MacintoshAndXNames)
{
    // Most of these are fixed names. Only x-cp is followed by a free number, which must be there
    // and be numeric.
    expectCodePages({
        {u"macintosh", 10000},
        {u"x-mac-japanese", 10001},
        {u"x-mac-ce", 10029},
        {u"X-Mac-Croatian", 10082},
        {u"x-chinese_cns", 20000},
        {u"x_chinese-eten", 20002},
        {u"x-ia5-norwegian", 20108},
        {u"x-europa", 29001},
        {u"x-iscii-pa", 57011},
        {u"x-cp1250", 1250},
        {u"x-cp20936", 20936},
        {u"x-cp", 0},
        {u"x-cpabc", 0},
        {u"x-mac-unknown", 0},
    });
}

TEST(CharsetToCodePageTest, WindowsNames)
{
    // The number is taken over without checking that such a code page exists. One too large for 32
    // bits stays at the maximum, because wrapping round could land on a real code page.
    expectCodePages({
        {u"windows-1251", 1251},
        {u"Windows-1252", 1252},
        {u"windows-874", 874},
        {u"windows-125x", 0},
        {u"windows-", 0},
        {u"windows-99999999999999999999999", 4294967295u},  // saturates, no wrap-around
    });
}

TEST(CharsetToCodePageTest, OtherNames)
{
    expectCodePages({
        {u"koi8-r", 20866},     {u"KOI8-R", 20866},      {u"koi8-u", 21866},   {u"shift_jis", 932},     {u"gb2312", 936},     {u"ks_c_5601-1987", 949},
        {u"big5", 950},         {u"utf-16", 1200},       {u"unicodeFFFE", 1201}, {u"johab", 1361},
        {u"utf-32", 12000},     {u"utf-32be", 12001},    {u"us-ascii", 20127}, {u"euc-jp", 20932},
        {u"cp1025", 21025},     {u"utf-7", 65000},       {u"euc-cn", 51936},   {u"euc-kr", 51949},
        {u"hz-gb-2312", 52936}, {u"gb18030", 54936},
    });
}

// RFC 2231 lets an encoded word's charset carry a language: "*" and what follows go.
TEST(CharsetToCodePageTest, LanguageSuffixIsDropped)
{
    // The suffix goes before the lookup, so a name that is nothing but a suffix is looked up as
    // empty and gives 0.
    expectCodePages({
        {u"utf-8*sl", 65001},
        {u"=?UTF-8*en-US", 65001},
        {u"windows-1250*pl", 1250},
        {u"iso-8859-2*cs", 28592},
        {u"*en", 0},
    });
}

TEST(CharsetToCodePageTest, UnknownNamesGiveZero)
{
    // This lookup is stricter than the one tested for AnsiCodePage, which accepts gbk, utf8 and
    // names of the form cp1250.
    expectCodePages({
        {u"koi8-ru", 0},
        {u"cp1252", 0},
        {u"gbk", 0},
        {u"iso-8859-1*fr", 0},  // as iso-8859-1
        {u"utf8", 0},
        {u"no such charset", 0},
    });
}

}  // namespace
