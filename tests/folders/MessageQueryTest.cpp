/*
 * Checks the way from typed text to a hit in three stages: folding text to plain lower case,
 * parsing a query into terms, and matching those terms against a row. The row is folded once into
 * a FoldedRow and the query folds its own terms, so both sides meet in the same form. The match
 * tests share one sample row, so a change to its texts shifts the expected results of both.
 * Message text is a further input, folded by the caller before it is handed in.
 */
#include "folders/FoldedRow.h"
#include "folders/MessageQuery.h"
#include "folders/SearchText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Zoë stands only in from and Bob only in to, which lets prefixed queries tell the columns apart.
// From ends in "org" and to starts with "bob", the pair that the test across two columns relies
// on.
ListRow sampleRow()
{
    ListRow row;
    row.from = u"Zoë Ångström <zoe@example.org>";
    row.to = u"Bob Builder <bob@example.com>";
    row.subject = u"Résumé and the annual report";
    row.attachments = u"Budget 2024.xlsx <;> ﬁnal notes.PDF";
    row.filePath = u"/mail/inbox/straße-1.eml";
    row.dateText = u"Mon, 1 Jan 2024 10:00:00";
    return row;
}

// Writes each term as its prefix and folded text in brackets, so "from:Bob" reads "[from:bob]".
// The names are picked by the field's numeric value and must keep the order of its enumerators;
// the first, empty name is for terms without a prefix.
std::string describe(const MessageQuery& query)
{
    static const char* const kFieldNames[] = {"", "from:", "to:", "subject:", "file:", "attachment:"};
    std::string out;
    for (const QueryTerm& term : query.terms())
        out += std::string("[") + kFieldNames[static_cast<int>(term.field)] + term.text + "]";
    return out;
}

TEST(SearchText, FoldsCaseAndAccentsBeyondAscii)
{
    EXPECT_EQ(searchtext::fold(u"Résumé"), "resume");
    EXPECT_EQ(searchtext::fold(u"STRASSE Straße"), "strasse strasse");
    // The closing capital sigma becomes σ, not the word-end form ς, so a letter folds alike
    // wherever it stands.
    EXPECT_EQ(searchtext::fold(u"ΣΊΣΥΦΟΣ"), "σισυφοσ");
    EXPECT_EQ(searchtext::fold(u"ﬁle"), "file");
    EXPECT_EQ(searchtext::fold(u"Ångström"), "angstrom");
    // A lone surrogate (a file name byte that is not UTF-8) does not stop the rest.
    EXPECT_EQ(searchtext::fold(std::u16string(u"A\xdce9") + u"É"), "a\xef\xbf\xbd" "e");
    // Here bytes that are not UTF-8 pass through unchanged, while fold turns a lone surrogate into
    // U+FFFD.
    EXPECT_EQ(searchtext::foldUtf8("Caf\xe9 \xff QUI"), "caf\xe9 \xff qui");
}

// How typed text becomes terms: words, quoted phrases, prefixes, folding.
TEST(MessageQuery, Parse)
{
    struct Case {
        const char16_t* typed;
        const char* terms;
    };
    // A prefix with nothing directly behind it yields no term, so "from: alice" leaves a plain
    // alice. "re:" is no known prefix and stays a word, colon included.
    const Case cases[] = {
        {u"", ""},
        {u"   \t ", ""},
        {u"hello", "[hello]"},
        {u"  Hello   WORLD ", "[hello][world]"},
        {u"\"annual report\" budget", "[annual report][budget]"},
        {u"\"unclosed phrase", "[unclosed phrase]"},
        {u"\"\"", ""},
        {u"from:alice to:Bob", "[from:alice][to:bob]"},
        {u"SUBJECT:\"Annual Report\"", "[subject:annual report]"},
        {u"file:x.eml attachment:pdf", "[file:x.eml][attachment:pdf]"},
        {u"from:", ""},
        {u"from: alice", "[alice]"},
        {u"re: hi", "[re:][hi]"},
        {u"Résumé", "[resume]"},
        {u"line\nbreak", "[line][break]"},
        {u"from:\"Zoë Å\"", "[from:zoe a]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(MessageQuery::parse(c.typed)), c.terms) << U8(c.typed);
}

// Which queries find the sample row.
TEST(MessageQuery, MatchesRow)
{
    struct Case {
        const char16_t* query;
        bool matches;
    };
    // Every term has to match, so "annual missing" fails on its second word, while a query without
    // terms matches any row.
    const Case cases[] = {
        {u"", true},
        {u"    ", true},
        {u"resume", true},
        {u"RÉSUMÉ", true},
        {u"zoe angstrom", true},
        {u"\"annual report\"", true},
        {u"\"report annual\"", false},
        {u"annual missing", false},
        {u"from:zoe", true},
        {u"to:zoe", false},
        {u"to:builder", true},
        {u"subject:annual", true},
        {u"subject:bob", false},
        {u"file:strasse", true},
        {u"file:inbox", false},  // the file's name, not its folder
        {u"attachment:final", true},
        {u"attachment:\"budget 2024\"", true},
        {u"from:zoe subject:report attachment:pdf", true},
        {u"\"org bob\"", false},  // words never match across two columns
        {u"2024 jan", false},     // the date is not a searched column
    };
    const FoldedRow row(sampleRow());
    for (const Case& c : cases)
        EXPECT_EQ(MessageQuery::parse(c.query).matches(row), c.matches) << U8(c.query);
}

// With the message's text, words without a prefix may be found there; prefixed ones never.
TEST(MessageQuery, MatchesWithBody)
{
    const FoldedRow row(sampleRow());
    const std::string body = searchtext::foldUtf8("Please find the QUARTERLY numbers attached. Grüße");
    EXPECT_TRUE(MessageQuery::parse(u"quarterly resume").matches(row, body));
    EXPECT_TRUE(MessageQuery::parse(u"grusse").matches(row, body));
    EXPECT_FALSE(MessageQuery::parse(u"subject:quarterly").matches(row, body));
    EXPECT_FALSE(MessageQuery::parse(u"quarterly missing").matches(row, body));

    // The text is needed only if it could change the answer: "resume" is already found in the
    // subject, and "to:nobody" fails in a column that no text can make good.
    EXPECT_FALSE(MessageQuery::parse(u"resume").needsBody(row));
    EXPECT_TRUE(MessageQuery::parse(u"resume quarterly").needsBody(row));
    EXPECT_FALSE(MessageQuery::parse(u"quarterly to:nobody").needsBody(row));
}

}  // namespace
