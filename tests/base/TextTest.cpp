/*
 * Checks the conversions between bytes and UTF-16 and the small text helpers. Message text falls
 * back to Windows-1252 line by line, while paths must come back byte for byte.
 */
#include "base/AnsiText.h"
#include "base/NativePath.h"
#include "base/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, WhiteSpaceIsTheUnicodeSetAndCaseIsAsciiOnly)
{
    for (char16_t c : {u'\t', u'\n', u'\v', u'\f', u'\r', u' ', u'\u0085', u'\u00A0', u'\u1680', u'\u2000',
                       u'\u200A', u'\u2028', u'\u2029', u'\u202F', u'\u205F', u'\u3000'})
        EXPECT_TRUE(text::isWhiteSpace(c)) << int(c);
    // The zero width space, the Mongolian vowel separator and the byte order mark look blank but
    // are not white space in Unicode.
    for (char16_t c : {u'a', u'\0', u'\u200B', u'\u180E', u'\uFEFF', u'\u2026'})
        EXPECT_FALSE(text::isWhiteSpace(c)) << int(c);
    // Only A to Z change; the accented capitals stay as they are.
    EXPECT_EQ(text::lowerAscii(u"FROM: ÀÉ İ"), u"from: ÀÉ İ");
    EXPECT_EQ(text::trim(u"\u00A0 x y\u3000\r\n"), u"x y");
}

TEST(AnsiText, EachLineIsUtf8WhenValidElseWindows1252)
{
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"caf\xC3\xA9\n", u"café\n"},
        {"caf\xE9\n", u"café\n"},
        {"caf\xC3\xA9\ncaf\xE9", u"café\ncafé"},                      // decided line by line
        {"\xC3\xA9 \xE9\n", u"Ã© é\n"},                              // one bad byte makes the whole line 1252
        {"\x80\x81\x8D\x8F\x90\x9D\x9F", u"€\u0081\u008D\u008F\u0090\u009DŸ"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},                         // outside the BMP: a surrogate pair
        {"\xC0\x80", u"À€"},                                         // overlong forms are not UTF-8
        {"\xED\xA0\x80", u"í\u00A0€"},                               // nor are encoded surrogates
        {std::string("ab\0cd", 5), u"ab"},                           // a zero byte ends the text
    };
    for (const Case& c : cases)
        EXPECT_EQ(ansi::toText(c.bytes), c.text) << c.bytes;
}

// A path has to name the same file after the round trip, so bytes that are not UTF-8 may not be
// replaced or dropped.
TEST(NativePath, BytesThatAreNotUtf8SurviveTheRoundTrip)
{
    const std::string names[] = {"/home/ann/Mail", "/tmp/caf\xC3\xA9", "/tmp/caf\xE9", "/x/\xFF\xFE\x80",
                                 "/x/\xF0\x9F\x98\x80/\xF0\x9F", "/x/\xED\xA0\x80"};
    for (const std::string& name : names)
        EXPECT_EQ(pathToNative(pathFromNative(name)), name);
    // A stray byte becomes the lone surrogate DC00 plus its value, here DC00 + E9 = DCE9. Valid
    // UTF-8 never decodes to one, so the way back is unambiguous.
    EXPECT_EQ(pathFromNative("/tmp/caf\xE9"), u"/tmp/caf\xDCE9");
    EXPECT_EQ(pathFromNative("/tmp/caf\xC3\xA9"), u"/tmp/café");
}

}  // namespace
