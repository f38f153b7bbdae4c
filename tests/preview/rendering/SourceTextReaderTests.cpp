/*
 * Checks how SourceTextReader::read turns the bytes of a file into text, how it splits that text
 * into pieces, and where it stops or refuses. Most tests go through readSource(), which collects
 * the pieces, and compare the joined text with one built beside the bytes. The large inputs are
 * sized from the reader's own constants, so they keep crossing its limits when those change. The
 * last test calls read() itself, because it needs a control that is already stopped.
 */
#include "preview/rendering/SourceTextReader.h"

#include "base/RunControl.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

struct Reading {
    SourceTextReader::Outcome outcome;
    std::vector<std::u16string> pieces;
    std::u16string text() const
    {
        std::u16string all;
        for (const std::u16string& piece : pieces)
            all += piece;
        return all;
    }
};

// The default limit, 2^40 bytes, is far above any file written here, so a test meets the byte
// limit only by passing its own.
Reading readSource(const std::string& path, std::int64_t limit = std::int64_t{1} << 40)
{
    Reading reading;
    RunControl control;
    reading.outcome = SourceTextReader::read(U16(path), limit, control,
                                             [&](std::u16string piece) { reading.pieces.push_back(std::move(piece)); });
    return reading;
}

TEST(SourceTextReader, EachLineReadsAsUtf8OrWindows1252)
{
    // A lone \xE9 is not valid UTF-8, so its line falls back to Windows-1252, where \x80 is the
    // euro sign; in the mixed case only the middle line does so. The zero byte case passes its
    // length, 4, as the string would otherwise end at the zero.
    const struct {
        const char* label;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"UTF-8 line", "Subject: caf\xC3\xA9\r\n", u"Subject: caf\u00E9\r\n"},
        {"Windows-1252 line", "Subject: caf\xE9 \x80\r\n", u"Subject: caf\u00E9 \u20AC\r\n"},
        {"mixed lines keep their own reading", "a \xC3\xA9\nb \xE9\nc \xE2\x82\xAC",
         u"a \u00E9\nb \u00E9\nc \u20AC"},
        {"a zero byte shows as a symbol", std::string("x\0y\n", 4), u"x\u2400y\n"},
        {"no line break at the end", "last", u"last"},
        {"empty file", "", u""},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const Reading reading = readSource(dir.write("m.eml", c.bytes));
        EXPECT_TRUE(reading.outcome.read) << c.label;
        EXPECT_FALSE(reading.outcome.cut) << c.label;
        EXPECT_EQ(reading.text(), c.text) << c.label;
    }
}

// Blocks end inside lines and inside characters; the pieces still hold whole lines.
TEST(SourceTextReader, LargeFilesArriveInPiecesOfWholeLines)
{
    std::string bytes;
    std::u16string expected;
    // The two spellings take 9 and 8 bytes but read as the same text, so the expected text grows
    // by one fixed line while the line starts shift against the block ends.
    for (int i = 0; bytes.size() < 3 * SourceTextReader::kBlockSize; ++i) {
        bytes += (i % 2 ? "line \xE9\r\n" : "line \xC3\xA9\r\n");
        expected += u"line \u00E9\r\n";
    }
    TempDir dir;
    const Reading reading = readSource(dir.write("big.eml", bytes));
    ASSERT_TRUE(reading.outcome.read);
    EXPECT_GE(reading.pieces.size(), 3u);
    for (const std::u16string& piece : reading.pieces)
        EXPECT_EQ(piece.back(), u'\n');
    EXPECT_EQ(reading.text(), expected);
}

// A text view cannot lay out a line of hundreds of megabytes: a long line shows its start
// and a marker with the number of bytes not shown, wherever blocks end.
TEST(SourceTextReader, LongLinesShowTheirStartAndHowMuchIsNotShown)
{
    constexpr std::size_t kShown = SourceTextReader::kLongestShownLine;
    // Two single bytes and then three-byte characters. If kShown were 10, the limit would fall
    // inside the third euro sign: (10 - 2) / 3 = 2 of them are shown, 8 bytes in all, and of the
    // 110 bytes built here 102 are reported as not shown.
    const std::string euros = [] {
        std::string bytes = "xy";  // the shown part then ends inside a character unless cut with care
        while (bytes.size() < kShown + 100)
            bytes += "\xE2\x82\xAC";
        return bytes;
    }();
    const std::u16string shownEuros = u"xy" + std::u16string((kShown - 2) / 3, u'\u20AC');
    // The marker counts bytes of the line without its line end, which still follows the marker. In
    // the header case "Subject: " takes 9 of the shown bytes, leaving kShown - 9 for the letters.
    // The euro case leaves little more than 100 bytes, so its number needs no thousands separator.
    const struct {
        const char* label;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"a line as long as shown", std::string(kShown, 'a') + "\nb", std::u16string(kShown, u'a') + u"\nb"},
        {"one byte more, no line end", std::string(kShown + 1, 'a'),
         std::u16string(kShown, u'a') + u" [... 1 more byte of this line not shown]"},
        {"a header line over several blocks, CRLF",
         "Subject: " + std::string(3 * SourceTextReader::kBlockSize, 's') + "\r\nTo: t@x\r\n",
         u"Subject: " + std::u16string(kShown - 9, u's') +
             U16(SourceTextReader::cutLineMarker(9 + 3 * SourceTextReader::kBlockSize - kShown)) + u"\r\nTo: t@x\r\n"},
        {"no character is split", euros + "\n",
         shownEuros + u" [... " + U16(std::to_string(euros.size() - 2 - (kShown - 2) / 3 * 3)) +
             u" more bytes of this line not shown]\n"},
    };
    EXPECT_EQ(SourceTextReader::cutLineMarker(299934464), " [... 299,934,464 more bytes of this line not shown]");
    EXPECT_EQ(SourceTextReader::cutLineMarker(1), " [... 1 more byte of this line not shown]");
    TempDir dir;
    for (const auto& c : cases) {
        const Reading reading = readSource(dir.write("line.eml", c.bytes));
        ASSERT_TRUE(reading.outcome.read) << c.label;
        EXPECT_FALSE(reading.outcome.cut) << c.label;
        // Compared inside EXPECT_TRUE so that a failure prints 80 characters around the cut
        // instead of two very long texts.
        EXPECT_TRUE(reading.text() == c.text) << c.label << ": " << U8(reading.text().substr(kShown - 20, 80));
    }
}

// Many short lines arrive in pieces of whole lines, none much longer than kLongestPiece.
TEST(SourceTextReader, ShortLinesArriveInBoundedPieces)
{
    std::string bytes;
    while (bytes.size() < 2 * SourceTextReader::kBlockSize)
        bytes += "line\n";
    TempDir dir;
    const Reading reading = readSource(dir.write("lines.eml", bytes));
    ASSERT_TRUE(reading.outcome.read);
    EXPECT_GE(reading.pieces.size(), 2 * SourceTextReader::kBlockSize / SourceTextReader::kLongestPiece - 1);
    for (const std::u16string& piece : reading.pieces) {
        // A piece may pass kLongestPiece by one line at most, which is 5 units here. The text is
        // ASCII, so units and bytes count the same.
        EXPECT_LE(piece.size(), SourceTextReader::kLongestPiece + 5);
        EXPECT_EQ(piece.back(), u'\n');
    }
    EXPECT_EQ(U8(reading.text()), bytes);
}

// A text view keeps a few hundred bytes per line: millions of short lines show their first lines only.
TEST(SourceTextReader, StopsAtTheMostLinesShownAndSaysSo)
{
    std::string bytes;
    // Two lines more than are shown, so the reader has to stop with input left over.
    for (std::size_t i = 0; i < SourceTextReader::kMostShownLines + 2; ++i)
        bytes += "a\n";
    TempDir dir;
    const Reading reading = readSource(dir.write("lines.eml", bytes));
    EXPECT_TRUE(reading.outcome.read);
    EXPECT_TRUE(reading.outcome.cut);
    EXPECT_TRUE(reading.outcome.cutAtLines);
    // Each shown line is two units, the letter and its line break.
    EXPECT_EQ(reading.text().size(), 2 * SourceTextReader::kMostShownLines);
}

TEST(SourceTextReader, StopsAtTheLimitAndSaysSo)
{
    TempDir dir;
    // The limit counts bytes and may end inside a line: 6 bytes are "one\n" and "tw". The reported
    // file size is still the whole 14.
    const Reading reading = readSource(dir.write("m.eml", "one\ntwo\nthree\n"), 6);
    EXPECT_TRUE(reading.outcome.read);
    EXPECT_TRUE(reading.outcome.cut);
    EXPECT_FALSE(reading.outcome.cutAtLines);
    EXPECT_EQ(reading.outcome.fileSize, 14);
    EXPECT_EQ(reading.text(), u"one\ntw");
}

TEST(SourceTextReader, WhatIsNotARegularFileIsRefusedWithoutWaiting)
{
    TempDir dir;
    const std::string fifo = dir.join("pipe.eml");
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        std::u16string says;
    } cases[] = {
        {fifo, u"is not a regular file (it is a named pipe)."},
        {dir.makeDir("folder.eml"), u"is not a regular file (it is a folder)."},
        {dir.join("missing.eml"), u"no longer exists (No such file or directory)."},
    };
    for (const auto& c : cases) {
        const Reading reading = readSource(c.path);
        EXPECT_FALSE(reading.outcome.read) << c.path;
        // The reason has to name the path as well as the cause, since it is the only account of
        // the failure the caller gets here.
        EXPECT_NE(reading.outcome.reason.find(U16(c.path)), std::u16string::npos) << c.path;
        EXPECT_NE(reading.outcome.reason.find(c.says), std::u16string::npos) << U8(reading.outcome.reason);
        EXPECT_TRUE(reading.pieces.empty());
    }
}

TEST(SourceTextReader, AStoppedReadHandsOnNothingMore)
{
    TempDir dir;
    const std::string path = dir.write("m.eml", std::string(4 * SourceTextReader::kBlockSize, 'a') + "\n");
    RunControl control;
    // Stopped before the read begins, so not even the first block may be handed on. The outcome
    // still says read: a stop is not reported as a failure, and a caller that must tell them apart
    // has to ask the control.
    control.stop();
    std::vector<std::u16string> pieces;
    const SourceTextReader::Outcome outcome =
        SourceTextReader::read(U16(path), std::int64_t{1} << 40, control, [&](std::u16string p) { pieces.push_back(p); });
    EXPECT_TRUE(outcome.read);
    EXPECT_TRUE(pieces.empty());
}

}  // namespace
