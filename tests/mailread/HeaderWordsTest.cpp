/*
 * Pins down how encoded words in mail headers become text, from the outside in: decodeHeaderWords
 * on whole header values, then decodeBWord and decodeQWord on the inside of one word, then the
 * byte decoders decodeBase64 and decodeQuotedPrintable. The tests are tables of labelled rows run
 * through a loop, and they share no state. Many rows hold malformed input, where the text
 * functions give back what can be read instead of reporting an error. One test feeds values of up
 * to about a million characters, so that a scan restarted at each marker shows up as a very slow
 * run.
 */
#include "mailread/HeaderWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct WordsCase {
    const char* label;
    std::u16string input;
    std::u16string expected;
};

// All rows fail at the same source line, so the label is what tells which one went wrong.
void expectDecoded(const std::vector<WordsCase>& cases)
{
    for (const WordsCase& c : cases)
        EXPECT_EQ(decodeHeaderWords(c.input), c.expected) << c.label;
}

// `piece` repeated `times` times between `before` and `after`.
std::u16string repeat(std::u16string_view piece, size_t times, std::u16string_view before = {},
                      std::u16string_view after = {})
{
    std::u16string out(before);
    // The stress test asks for strings of about a million units; reserving the exact length first
    // avoids growing and copying them on the way.
    out.reserve(before.size() + piece.size() * times + after.size());
    for (size_t i = 0; i < times; ++i)
        out += piece;
    out += after;
    return out;
}

TEST(DecodeHeaderWordsTest, PlainOrShortValuesComeBackTrimmed)
{
    // After trimming, "=?a?B?Q" has 7 characters, one below the limit of 8, so it comes back as
    // written although it holds an opening and a B marker.
    expectDecoded({
        {"plain text", u"  Quarterly report \t", u"Quarterly report"},
        {"shorter than 8 characters after trimming", u"  =?a?B?Q  ", u"=?a?B?Q"},
        {"neither marker", u"hello =?x?Y?abc?= world", u"hello =?x?Y?abc?= world"},
        {"only an opening", u"Subject =? nothing", u"Subject =? nothing"},
        {"empty", u"", u""},
    });
}

TEST(DecodeHeaderWordsTest, DecodesWordsAndKeepsTheTextAround)
{
    // Failures inside a word do not lose text: "!!!!" holds no base64 character, so nothing is
    // decoded and the encoded text itself is shown, and a word without "?=" is decoded up to the
    // end of the value.
    expectDecoded({
        {"one B word", u"=?utf-8?B?SGVsbG8=?=", u"Hello"},
        {"prefix kept with its blank", u"Re: =?utf-8?B?SGVsbG8=?=", u"Re: Hello"},
        {"blank between two words is dropped", u"=?utf-8?B?SGVsbG8=?= =?utf-8?B?V29ybGQ=?=", u"HelloWorld"},
        {"two adjacent words", u"=?utf-8?B?SGVsbG8=?==?utf-8?B?V29ybGQ=?=", u"HelloWorld"},
        {"text between words", u"=?utf-8?B?SGVsbG8=?= and =?utf-8?B?V29ybGQ=?=", u"Hello and World"},
        {"text after the last word", u"=?utf-8?B?SGVsbG8=?= there=", u"Hello there"},
        {"lower-case b marker", u"=?utf-8?b?SGVsbG8=?=", u"Hello"},
        {"Q word utf-8", u"=?utf-8?Q?caf=C3=A9?=", u"café"},
        {"lower-case q marker", u"=?UTF-8?q?caf=C3=A9?=", u"café"},
        {"Q word of two encoded bytes", u"Subject: =?utf-8?Q?=C3=A9?=", u"Subject: é"},
        {"underscores around an encoded byte", u"=?utf-8?Q?a_=C3=A9_b?=", u"a é b"},
        {"Q word and B word", u"=?utf-8?Q?caf=C3=A9?= =?utf-8?B?SGVsbG8=?=", u"caféHello"},
        {"blanks inside a word are trimmed", u"=?utf-8?B?ICBoaSAg?=!", u"hi!"},
        {"word that decodes to nothing keeps its text", u"=?utf-8?B?!!!!?=", u"!!!!"},
        {"word without its closing", u"Re: =?utf-8?B?SGVsbG8=", u"Re: Hello"},
    });
}

// Long encoded subjects are written as several words split by folds; the
// blanks a sender encodes belong to the text.
TEST(DecodeHeaderWordsTest, WhiteSpaceBetweenWordsAndInsideWords)
{
    // White space between two words only separates them and is dropped, while a blank encoded
    // inside a word counts as text: "SGVsbG8g" is "Hello " with its blank, which gives "Hello
    // World". Trimming each word on its own would glue such words together.
    expectDecoded({
        {"a fold between two words of one word", u"=?utf-8?B?5pel5pys?= =?utf-8?B?6Kqe?=", u"日本語"},
        {"several blanks and tabs between words", u"=?utf-8?B?SGVsbG8=?= \t  =?utf-8?B?V29ybGQ=?=", u"HelloWorld"},
        {"blank before an opening that starts no word", u"=?utf-8?B?SGk=?= =?bad =?utf-8?B?SGk=?=", u"HiHi"},
        {"encoded blank at a word's end", u"=?utf-8?B?SGVsbG8g?= =?utf-8?B?V29ybGQ=?=", u"Hello World"},
        {"encoded blank at a word's start", u"=?utf-8?Q?Now?= =?utf-8?Q?_Available?=", u"Now Available"},
        {"other text between words stays with its blanks", u"=?utf-8?Q?a?= - =?utf-8?Q?b?=", u"a - b"},
        {"blank before plain text stays", u"=?utf-8?Q?a?= b", u"a b"},
        {"the whole result is still trimmed", u"=?utf-8?Q?_a_?=", u"a"},
    });
}

TEST(DecodeHeaderWordsTest, UpperCaseMarkerIsPreferredAnywhereInTheRest)
{
    // "?b?" is looked for only when no "?B?" follows, so here the later "?B?" wins
    // and the whole text before it becomes the charset of an unknown name.
    EXPECT_EQ(decodeHeaderWords(u"=?utf-8?b?SGk=?= =?utf-8?B?SGVsbG8=?="), u"Hello");
}

TEST(DecodeHeaderWordsTest, CharsetDecidesHowBytesBecomeText)
{
    // Several rows show the fallbacks. The bytes 61 62 FF 63 64 are not UTF-8 from FF on, so the
    // text is cut there and "ab" is left. For a lone E9 the cut would leave nothing, so the byte
    // is read in the ANSI code page as é. The utf-16 word is 68 00 69 00, and its first zero byte
    // ends it after "h".
    expectDecoded({
        {"iso-8859-1 has no code page: ANSI reading", u"=?iso-8859-1?Q?caf=E9?=", u"café"},
        {"unknown charset: ANSI reading of single bytes", u"=?koi8-ru?Q?=E9t=E9?=", u"été"},
        {"koi8-r", u"=?koi8-r?B?89DJ08/LLmRvYw==?=", u"Список.doc"},
        {"koi8-r in capitals, Q form", u"=?KOI8-R?Q?=F3=D0=C9=D3=CF=CB?= 2", u"Список 2"},
        {"unknown charset: ANSI reading of a UTF-8 line", u"=?x-unknown?Q?=C3=A9t=C3=A9?=", u"été"},
        {"charset with a language suffix", u"=?utf-8*sl?Q?caf=C3=A9?=", u"café"},
        {"windows-1250 with a language suffix", u"=?windows-1250*pl?Q?=9Cl=B9ski?=", u"śląski"},
        {"iso-8859-2", u"=?iso-8859-2?Q?=B1?= x", u"ą x"},
        {"windows-1255 keeps its last letter", u"=?windows-1255?B?+ezl7Q==?=", u"שלום"},
        {"iso-2022-jp", u"=?ISO-2022-JP?B?GyRCJDMkcyRLJEEkTxsoQg==?=", u"こんにちは"},
        {"replacement character cuts the text", u"=?utf-8?B?YWL/Y2Q=?=", u"ab"},
        {"cut leaving nothing: ANSI reading", u"=?utf-8?B?6Q==?=", u"é"},
        {"utf-16 word ends at its first zero byte", u"=?utf-16?B?aABpAA==?=", u"h"},
        {"zero byte ends a Q word", u"=?utf-8?Q?ab=41=00cd?=", u"abA"},
    });
}

// A character whose bytes a sender split across two words reads whole when only
// white space separates the words and both name one code page.
TEST(DecodeHeaderWordsTest, CharacterSplitAcrossWordsIsJoined)
{
    // Joining needs the bytes kept until the next word is seen: E6 97 ends one word and A5 starts
    // the next, and only together are they 日. When plain text or another code page comes between,
    // each word stands alone: the cut C5 is dropped and BE becomes ¾ in the ANSI reading.
    expectDecoded({
        {"Q words with a blank between", u"=?utf-8?Q?_omre=C5?= =?utf-8?Q?=BEje?=", u"omrežje"},
        {"B words folded", u"=?UTF-8?B?5pc=?=\r\n =?utf-8?B?peacrA==?=", u"日本"},
        {"adjacent words", u"=?utf-8?Q?=C5?==?utf-8?Q?=BE?=", u"ž"},
        {"a word of one fragment between two", u"=?utf-8?Q?x=E2?= =?utf-8?Q?=82?= =?utf-8?Q?=ACy?=", u"x€y"},
        {"Shift_JIS lead byte", u"=?shift_jis?B?k/qW?= =?shift_jis?B?ew==?=", u"日本"},
        {"other charsets decode as written", u"=?utf-8?Q?a=C5?= =?iso-8859-2?Q?=BE?=", u"až"},
        {"text between decodes as written", u"=?utf-8?Q?a=C5?= x =?utf-8?Q?=BEb?=", u"a x ¾b"},
        {"an unfinished last word", u"=?utf-8?Q?ab?= =?utf-8?Q?c=C5?=", u"abc"},
    });
}

TEST(DecodeHeaderWordsTest, HostileValuesEndInLinearTime)
{
    // No clock is read here. A search that starts again for each piece would need some 60 billion
    // steps (350,000 squared, halved), which nobody running the tests would miss.
    constexpr size_t kTimes = 350000;  // about 1 MB of text
    const std::u16string openings = repeat(u"=?", kTimes);
    EXPECT_EQ(decodeHeaderWords(openings), openings);

    // One opening is followed by nothing but markers, so the decoder meets a new candidate at each
    // step without finding a closing "?=".
    const std::u16string markers = repeat(u"?B?", kTimes, u"=?");
    EXPECT_FALSE(decodeHeaderWords(markers).empty());

    const std::u16string lowerMarkers = repeat(u"?q?", kTimes, u"x =?");
    EXPECT_FALSE(decodeHeaderWords(lowerMarkers).empty());

    // Each word is 12 characters and decodes to one "A", so 87,500 words must give exactly 87,500
    // letters.
    const std::u16string words = repeat(u"=?a?B?QQ==?=", kTimes / 4);
    EXPECT_EQ(decodeHeaderWords(words), std::u16string(kTimes / 4, u'A'));

    // G is no hex digit and reads as zero, so "=G1" stands for a zero byte. As long as a word has
    // no decoded byte, such a group is copied as it stands, and all of them come back.
    const std::u16string zeroBytes = repeat(u"=G1", kTimes);
    EXPECT_EQ(decodeHeaderWords(repeat(u"=G1", kTimes, u"=?utf-8?Q?", u"?=")), zeroBytes);

    // Every '=' starts the same run of soft line breaks that ends at a bad '='.
    const std::u16string softBreaks = repeat(u"=\r\n", kTimes, u"x", u"= y");
    // The bad '=' comes before any byte was decoded, so the whole text is returned as written,
    // soft breaks included.
    EXPECT_EQ(decodeQWord(softBreaks, u"utf-8"), softBreaks);

    // Looking for the missing "?B?" up to the end of the value once for each word would make this
    // quadratic.
    const std::u16string qWords = repeat(u"=?a?Q?x?=", kTimes / 3);  // no "?B?" anywhere
    EXPECT_EQ(decodeHeaderWords(qWords), std::u16string(kTimes / 3, u'x'));

    const std::u16string neither = repeat(u" =?x?Y?", kTimes / 3, u"x");
    EXPECT_FALSE(decodeHeaderWords(neither).empty());
}

// Here the input is only what stands between the markers and the closing; the charset is passed
// separately.
struct WordCase {
    const char* label;
    std::u16string encoded;
    std::u16string charset;
    std::u16string expected;
};

TEST(DecodeWordTest, BWord)
{
    // Unlike decodeHeaderWords, decodeBWord leaves decoded blanks alone: "ICAg" is three blanks
    // and stays three. Only blanks around the encoded text are ignored.
    const std::vector<WordCase> cases = {
        {"utf-8", u"SGVsbG8=", u"utf-8", u"Hello"},
        {"blanks around the encoded text", u"  SGVsbG8=  ", u"utf-8", u"Hello"},
        {"empty", u"", u"utf-8", u""},
        {"blanks only", u"   ", u"utf-8", u""},
        {"decodes to blanks only: kept", u"ICAg", u"utf-8", u"   "},
        {"charset with its opening", u"w6k=", u"=?utf-8", u"é"},
    };
    for (const WordCase& c : cases)
        EXPECT_EQ(decodeBWord(c.encoded, c.charset), c.expected) << c.label;
}

TEST(DecodeWordTest, QWord)
{
    // What a bad '=' does depends on what came before it. In "a=G1b" no byte has been decoded yet,
    // so the text is copied; in "a=41=G1b" the A already has been, so the same group ends the text
    // at "aA".
    const std::vector<WordCase> cases = {
        {"encoded bytes", u"caf=C3=A9", u"utf-8", u"café"},
        {"lower-case hex", u"caf=c3=a9", u"utf-8", u"café"},
        {"underscore", u"a_b", u"utf-8", u"a b"},
        {"soft line break before the first byte", u"=\r\n=41b", u"utf-8", u"Ab"},
        {"'=' giving a zero byte is copied", u"a=G1b", u"utf-8", u"a=G1b"},
        {"later zero byte ends the text", u"a=41=G1b", u"utf-8", u"aA"},
        {"'=' before a non-alphanumeric is copied", u"a= b", u"utf-8", u"a= b"},
        {"'=' at the end is copied", u"ab=", u"utf-8", u"ab="},
        {"'=' with one character after it is copied", u"ab=4", u"utf-8", u"ab=4"},
        {"hex read stops at a non-hex digit", u"A=4G", u"utf-8", u"A\x04"},
        {"decoding stops at a bad '='", u"=41= x", u"utf-8", u"A"},
        {"empty", u"", u"utf-8", u""},
        {"decodes to blanks only: kept", u"__", u"utf-8", u"  "},
    };
    for (const WordCase& c : cases)
        EXPECT_EQ(decodeQWord(c.encoded, c.charset), c.expected) << c.label;
}

struct Base64Case {
    const char* label;
    std::string input;
    std::string expected;
};

TEST(DecodeBase64Test, DecodesGroupsAndSkipsOtherCharacters)
{
    // Strings with a zero byte need their length spelled out, or the constructor would stop at the
    // zero. "+/09" gives FB FD and '='; the two characters left over, "az", hold 12 bits, enough
    // for 'k' with 4 bits dropped.
    const std::vector<Base64Case> cases = {
        {"full group", "QUJD", "ABC"},
        {"two bytes", "QUI=", "AB"},
        {"one byte", "QQ==", "A"},
        {"one character gives nothing", "Q", ""},
        {"white space and padding are skipped", " Q U\r\nJ D = ", "ABC"},
        {"digits, +, / and both letter cases", "+/09az", "\xFB\xFD=k"},
        {"zero where a group starts ends the input", std::string("QUJD\0QUJD", 9), "ABC"},
        {"zero inside a group is skipped", std::string("QU\0JD", 5), "ABC"},
        {"empty", "", ""},
    };
    for (const Base64Case& c : cases) {
        unsigned char out[32] = {};
        const DecodeResult r = decodeBase64(reinterpret_cast<const unsigned char*>(c.input.data()), c.input.size(), out,
                                            sizeof out);
        EXPECT_TRUE(r.ok) << c.label;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), r.count), c.expected) << c.label;
    }
}

TEST(DecodeBase64Test, ShortCapacityWritesWhatFitsAndCountsAll)
{
    const std::string input = "QUJDREVG";  // ABCDEF
    // The buffer is larger than the capacity passed and filled with zeros, so a write past the
    // fourth byte would show up as text longer than "ABCD". The count still gives the 6 bytes the
    // full result needs.
    unsigned char out[8] = {};
    const DecodeResult r = decodeBase64(reinterpret_cast<const unsigned char*>(input.data()), input.size(), out, 4);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.count, 6u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), "ABCD");
}

struct QpCase {
    const char* label;
    std::string input;
    std::string expected;
    bool ok;
};

TEST(DecodeQuotedPrintableTest, DecodesAndStopsAtABadEquals)
{
    // At this level a zero byte is ordinary output: "=G1" gives one and succeeds, and only
    // decodeQWord treats it specially.
    const std::vector<QpCase> cases = {
        {"encoded byte", "a=41b", "aAb", true},
        {"lower-case hex", "=e9", "\xE9", true},
        {"soft line break", "ab=\r\ncd", "abcd", true},
        {"bare line ends dropped", "a\r\nb\nc", "abc", true},
        {"underscore", "a_b", "a b", true},
        {"letter that is no hex digit gives zero", "=G1", std::string(1, '\0'), true},
        {"second character no hex digit", "=4G", "\x04", true},
        {"'=' before a blank fails, output kept", "ab= c", "ab", false},
        {"'=' with one character after it fails", "ab=4", "ab", false},
        {"'=' at the end fails", "ab=", "ab", false},
        {"'=' before CR without LF fails", "ab=\rx", "ab", false},
        {"empty", "", "", true},
    };
    for (const QpCase& c : cases) {
        // The old content must be replaced, not added to, even for empty input or a failure at the
        // first '='.
        std::string out = "stale";
        const DecodeResult r = decodeQuotedPrintable(reinterpret_cast<const unsigned char*>(c.input.data()),
                                                     c.input.size(), out);
        EXPECT_EQ(out, c.expected) << c.label;
        EXPECT_EQ(r.count, c.expected.size()) << c.label;
        EXPECT_EQ(r.ok, c.ok) << c.label;
    }
}

}  // namespace
