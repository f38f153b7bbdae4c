/*
 * Checks the conversion of bytes in a numbered code page to UTF-16, at three levels. The basic
 * conversion marks each bad byte with U+FFFD and returns nothing for a code page it cannot open.
 * The level above it cuts the text at the first mark and falls back to the ANSI code page when
 * nothing is left. A further function measures an unfinished character at the end of a piece of
 * text. Conversion descriptors are reused between calls, so several tests look for state carried
 * over from an earlier one.
 */
#include "mailread/CodePages.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct CharsetNameCase {
    unsigned codePage;
    const char* charset;
};

TEST(CodePageCharsetNameTest, NamesTheFirstCharsetTried)
{
    // Names are partly computed: 28605 less 28590 gives ISO-8859-15, and 20005 less 20000 is
    // padded to three digits as IBM005. The name is just the first candidate and need not open, as
    // CP37 shows in the conversion test below.
    const std::vector<CharsetNameCase> cases = {
        {65001, "UTF-8"},        {1200, "UTF-16LE"},     {1201, "UTF-16BE"},    {12001, "UTF-32BE"},
        {932, "CP932"},          {949, "UHC"},           {20932, "EUC-JP"},     {51936, "GB2312"},
        {50221, "ISO-2022-JP"},  {50225, "ISO-2022-KR"}, {10029, "MAC-CENTRALEUROPE"},
        {38598, "ISO-8859-8"},   {21866, "KOI8-U"},      {21025, "IBM1025"},    {20127, "US-ASCII"},
        {28591, "ISO-8859-1"},   {28592, "ISO-8859-2"},  {28605, "ISO-8859-15"}, {28606, "ISO-8859-16"},
        {20273, "IBM273"},       {20005, "IBM005"},      {20838, "IBM838"},
        {1252, "CP1252"},        {874, "CP874"},         {37, "CP37"},          {0, ""},
    };
    for (const CharsetNameCase& c : cases)
        EXPECT_EQ(codePageCharsetName(c.codePage), c.charset) << c.codePage;
}

struct ConversionCase {
    const char* label;
    std::string bytes;
    unsigned codePage;
    std::u16string expected;
};

TEST(MultiByteToTextTest, ConvertsThroughTheCodePagesCharset)
{
    // Rows whose bytes include zeros pass an explicit length, since a plain literal would stop at
    // the first zero.
    const std::vector<ConversionCase> cases = {
        {"utf-8", "caf\xC3\xA9", 65001, u"café"},
        {"utf-8 outside the BMP", "\xF0\x9F\x98\x80", 65001, u"\U0001F600"},
        {"windows-1252", "\x80\xE9", 1252, u"€é"},
        {"iso-8859-2", "\xB1", 28592, u"ą"},
        {"koi8-u", "\xC1", 21866, u"а"},
        {"utf-16le", std::string("h\0i\0", 4), 1200, u"hi"},
        {"iso-2022-jp", "\x1B$B$3$s$K$A$O\x1B(B", 50220, u"こんにちは"},
        {"shift_jis", "\x82\xA0", 932, u"あ"},
        {"ebcdic: CP37 does not open, IBM037 does", "\xC1\xC2", 37, u"AB"},
        {"ibm273", "\xC1", 20273, u"A"},
        // These charsets hold back a letter that could still combine; the flush releases it.
        {"windows-1255 last letter", "\xF9\xEC\xE5\xED", 1255, u"שלום"},
        {"windows-1258 single letter", "a", 1258, u"a"},
        {"windows-1258 composed letter", "Vi\xEA\xF2t", 1258, u"Việt"},
    };
    for (const ConversionCase& c : cases)
        EXPECT_EQ(multiByteToText(c.bytes, c.codePage), c.expected) << c.label;
}

TEST(MultiByteToTextTest, ReplacesEachBadByteAndGoesOn)
{
    // After a bad byte the conversion resumes at the very next one: C3 before a bracket is
    // replaced alone and the bracket is kept. An unfinished sequence at the end gets one mark per
    // byte, so E2 82 gives two.
    const std::vector<ConversionCase> cases = {
        {"invalid utf-8 byte", "a\xFF" "b", 65001, u"a\uFFFDb"},
        {"lead byte without its continuation", "\xC3(", 65001, u"\uFFFD("},
        {"incomplete sequence at the end", "a\xE2\x82", 65001, u"a\uFFFD\uFFFD"},
        {"byte windows-1252 leaves undefined", "a\x81" "b", 1252, u"a\uFFFDb"},
        {"odd byte of utf-16", std::string("h\0i", 3), 1200, u"h\uFFFD"},
    };
    for (const ConversionCase& c : cases)
        EXPECT_EQ(multiByteToText(c.bytes, c.codePage), c.expected) << c.label;
}

TEST(MultiByteToTextTest, UnknownCodePageConvertsToNothing)
{
    // The basic conversion has no ANSI fallback. Even plain ASCII gives an empty text when the
    // code page cannot be opened.
    EXPECT_EQ(multiByteToText("abc", 0), u"");
    EXPECT_EQ(multiByteToText("abc", 12345), u"");
    EXPECT_EQ(multiByteToText("abc", 4294967295u), u"");
    EXPECT_EQ(multiByteToText("", 65001), u"");
}

TEST(MultiByteToTextTest, EveryConversionStartsInTheInitialShiftState)
{
    // Left in JIS X 0208 mode: a reused descriptor must not carry that mode over.
    EXPECT_EQ(multiByteToText("\x1B$B$3", 50220), u"こ");
    // In the initial state these two bytes are plain ASCII. In the mode left by the call above
    // they would be read as one Japanese letter.
    EXPECT_EQ(multiByteToText("$3", 50220), u"$3");
}

TEST(MultiByteToTextTest, LongOutputGrowsTheBuffer)
{
    // Every invalid byte of a long run becomes one replacement character.
    const std::string bytes(100000, '\xFF');
    // The output takes 200000 bytes, twice the size of the input, so a buffer sized to the input
    // would have to grow.
    EXPECT_EQ(multiByteToText(bytes, 65001), std::u16string(100000, u'\uFFFD'));
}

TEST(MultiByteToTextTest, WorksOnEveryThreadWithItsOwnDescriptors)
{
    // The vector gets its full size before the threads start and each thread writes only its own
    // element, so no lock is needed.
    std::vector<std::u16string> results(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&results, i] {
            for (int round = 0; round < 50; ++round)
                results[i] = multiByteToText("\x1B$B$3$s\x1B(B", 50220) + multiByteToText("\xF9\xEC\xE5\xED", 1255);
        });
    for (std::thread& t : threads)
        t.join();
    for (const std::u16string& r : results)
        EXPECT_EQ(r, u"こんשלום");
}

// Only the mark of an invalid sequence cuts: every other character is kept.
TEST(ConvertFromCodePageTest, CutsAtTheFirstReplacementCharacterAndFallsBackToAnsi)
{
    // For ab FF cd the basic conversion gives ab, a mark and cd, and the cut leaves ab. For E9 t
    // E9 the mark comes first, nothing is left, and the original bytes are read again as ANSI.
    // Several rows use characters close to U+FFFD, such as U+FF0C and U+FDFC, which survive only
    // if the whole unit is compared.
    const std::vector<ConversionCase> cases = {
        {"nothing to convert", "", 65001, u""},
        {"code page 0 is read as ANSI (Windows-1252 line)", "caf\xE9", 0, u"café"},
        {"code page 0 is read as ANSI (UTF-8 line)", "caf\xC3\xA9", 0, u"café"},
        {"unopenable code page falls back to ANSI", "caf\xE9", 12345, u"café"},
        {"replacement character ends the text", "ab\xFF" "cd", 65001, u"ab"},
        {"full-width comma and letter are kept", "A\xEF\xBC\x8C\xEF\xBC\xA1" "B", 65001, u"A\uFF0C\uFF21B"},
        {"half-width katakana is kept", "\xEF\xBD\xB1!", 65001, u"\uFF71!"},
        {"variation selector after an emoji is kept", "\xE2\x9D\xA4\xEF\xB8\x8F", 65001, u"\u2764\uFE0F"},
        {"U+FDFC is kept", "A\xEF\xB7\xBC", 65001, u"A\uFDFC"},
        {"an encoded U+FFFD cuts as well", "A\xEF\xBF\xBD" "B", 65001, u"A"},
        {"surrogate pairs are never cut", "\xF0\x9F\x98\x80!", 65001, u"\U0001F600!"},
        {"cut leaving nothing falls back to ANSI", "\xE9t\xE9", 65001, u"été"},
        {"byte-order mark is kept", "\xEF\xBB\xBF" "abc", 65001, u"\uFEFFabc"},
        {"half-width katakana in Shift_JIS", "\xB1\xB2", 932, u"\uFF71\uFF72"},
        {"windows-1255", "\xF9\xEC\xE5\xED", 1255, u"שלום"},
    };
    for (const ConversionCase& c : cases)
        EXPECT_EQ(convertFromCodePage(c.bytes, c.codePage), c.expected) << c.label;
}

TEST(IncompleteTailLengthTest, CountsTheBytesOfAnUnfinishedLastCharacter)
{
    struct Case {
        const char* label;
        std::string bytes;
        unsigned codePage;
        size_t expected;
    };
    // Only bytes that could still become a character count. E2 82 lacks its third byte and gives
    // 2, whereas an FF further back is simply invalid and adds nothing. In 93 FA 96 the first two
    // bytes form a whole character, so only the last one is counted.
    const Case cases[] = {
        {"whole text", "omr\xC5\xBE", 65001, 0},
        {"lead byte of two", "omre\xC5", 65001, 1},
        {"two bytes of a three-byte character", "a\xE2\x82", 65001, 2},
        {"an invalid byte before a whole end", "a\xFF" "b", 65001, 0},
        {"an invalid byte before an unfinished end", "\xFF\xE6\x97", 65001, 2},
        {"lead byte of Shift_JIS", "\x93\xFA\x96", 932, 1},
        {"single-byte code page", "\xE9", 1252, 0},
        {"no code page", "\xC5", 0, 0},
        {"empty", "", 65001, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(incompleteTailLength(c.bytes, c.codePage), c.expected) << c.label;
}

}  // namespace
