/*
 * Checks how attachment names are read from Content-Disposition values and collected in a message
 * record. The first test covers the step that isolates the parameters of an attachment. The others
 * go through addAttachmentName, which finds the name, decodes it and adds it to the record. The
 * record holds a joined text for display order and a set for spotting repeats, and the tests check
 * that the two stay in step.
 */
#include "mailread/AttachmentNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ParametersCase {
    const char* label;
    std::u16string value;
    std::u16string expected;
};

TEST(GetDispositionParametersTest, ReturnsWhatFollowsTheDispositionName)
{
    // An inline disposition yields nothing by itself, but the search goes on past it, so a later
    // attachment in the same value is still found. The header name is required: a value that
    // starts with "attachment" gives an empty result.
    const std::vector<ParametersCase> cases = {
        {"attachment", u"Content-Disposition: attachment; filename=a.txt", u"attachment; filename=a.txt"},
        {"name in capitals, blanks after the colon", u"CONTENT-DISPOSITION:   attachment", u"attachment"},
        {"no blank after the colon", u"Content-Disposition:attachment", u"attachment"},
        {"inline part", u"Content-Disposition: inline; filename=a.txt", u""},
        {"inline then another disposition", u"Content-Disposition: Inline Content-Disposition: attachment; filename=b",
         u"attachment; filename=b"},
        {"no disposition name", u"attachment; filename=a.txt", u""},
        {"empty", u"", u""},
    };
    for (const ParametersCase& c : cases)
        EXPECT_EQ(getDispositionParameters(c.value), c.expected) << c.label;
}

// Tests on this fixture add several values to one record, so later calls see what earlier ones
// stored. GoogleTest builds a new fixture for each test, which starts every test with an empty
// record.
class AddAttachmentNameTest : public ::testing::Test {
protected:
    bool add(std::u16string_view value) { return addAttachmentName(m_record, value); }

    MessageHeader m_record;
};

struct NameCase {
    const char* label;
    std::u16string value;
    bool found;
    std::u16string attachments;
};

TEST(AttachmentNameTest, ExtractsOneName)
{
    // A quoted name ends at its closing quote, and an unquoted one loses a size parameter that
    // follows it. That cut needs some name before it, so a name beginning with size= survives
    // whole. A name that is empty once its quotes are gone counts as not found.
    const std::vector<NameCase> cases = {
        {"quoted name", u"Content-Disposition: attachment; filename=\"Report.PDF\"", true, u"Report.PDF"},
        {"quoted name and size", u"Content-Disposition: attachment; filename=\"Report.PDF\"; size=12345", true,
         u"Report.PDF"},
        {"unquoted name and size", u"Content-Disposition: attachment; filename=report.pdf; size=12345", true,
         u"report.pdf"},
        {"unquoted name and a quoted parameter",
         u"Content-Disposition: attachment; filename=report.pdf; modification-date=\"Wed, 12 Feb 1997 16:29:51 -0500\"",
         true, u"report.pdf; modification-date="},
        {"quoted name and further parameters",
         u"Content-Disposition: attachment; filename=\"a b.txt\"; creation-date=\"x\"", true, u"a b.txt"},
        {"parameter names in capitals", u"Content-Disposition: attachment; FILENAME=\"x.doc\"; SIZE=3", true,
         u"x.doc"},
        {"size= at the start of the name is part of it", u"Content-Disposition: attachment; filename=size=1.txt",
         true, u"size=1.txt"},
        {"encoded word", u"Content-Disposition: attachment; filename=\"=?utf-8?B?w6l0w6kucGRm?=\"", true,
         u"été.pdf"},
        {"short quoted name", u"Content-Disposition: attachment; filename=\"a\"", true, u"a"},
        {"inline part", u"Content-Disposition: inline; filename=\"a.png\"", false, u""},
        {"no file name", u"Content-Disposition: attachment", false, u""},
        {"empty name", u"Content-Disposition: attachment; filename=", false, u""},
        {"name of quotes only", u"Content-Disposition: attachment; filename=\"\"", false, u""},
    };
    for (const NameCase& c : cases) {
        // A new record for each row keeps a repeated name, such as Report.PDF in the first two
        // rows, from being treated as a duplicate.
        MessageHeader record;
        EXPECT_EQ(addAttachmentName(record, c.value), c.found) << c.label;
        EXPECT_EQ(record.attachments, c.attachments) << c.label;
        // The set must stay empty when no name is found, since an entry there would not match
        // anything in the joined text.
        EXPECT_EQ(record.attachmentNames.size(), c.found ? 1u : 0u) << c.label;
    }
}

// Names outside ASCII are written as charset'language'%XX text, whole or in
// numbered sections; they count only where no plain "filename=" is written.
TEST(AttachmentNameTest, ReadsExtendedAndSectionedNames)
{
    const std::u16string d = u"Content-Disposition: attachment; ";
    // Sections are put in number order and joined as bytes before the charset is applied: %E6%97
    // and %A5.txt give E6 97 A5, which is one character only when whole. Joining stops at the
    // first gap, so sections 0 and 2 give just section 0. With fewer than two apostrophes there is
    // no charset part, and the text is read in the ANSI code page. The single form is preferred to
    // sections.
    const std::vector<NameCase> cases = {
        {"extended utf-8", d + u"filename*=UTF-8''%C3%A4.pdf", true, u"ä.pdf"},
        {"lower-case hex, language dropped", d + u"filename*=utf-8'de'%c3%a4%20b.pdf; size=3", true, u"ä b.pdf"},
        {"koi8-r", d + u"filename*=koi8-r''%F3%D0%C9%D3%CF%CB.doc", true, u"Список.doc"},
        {"no charset: ANSI code page", d + u"filename*=''caf%E9.txt", true, u"café.txt"},
        {"fewer than two quotes: all text, ANSI", d + u"filename*=it's%E9.txt", true, u"it'sé.txt"},
        {"other characters stand for their UTF-8 bytes", d + u"filename*=utf-8''ä%C3%A4.txt", true, u"ää.txt"},
        {"a lone percent sign stays", d + u"filename*=utf-8''100%.txt", true, u"100%.txt"},
        {"quoted value runs to the next quote", d + u"filename*=\"utf-8''a;b.txt\"; x=1", true, u"a;b.txt"},
        {"sections in number order", d + u"filename*1=\".txt\"; filename*0=\"report\"", true, u"report.txt"},
        {"extended sections joined as bytes",
         d + u"filename*0*=utf-8''%E6%97; filename*1*=%A5.txt", true, u"日.txt"},
        {"plain and extended sections mixed", d + u"filename*0*=utf-8''%C3%A4; filename*1=\" b\"; filename*2*=%C3%A4",
         true, u"ä bä"},
        {"stops at a missing number", d + u"filename*0=a; filename*2=c", true, u"a"},
        {"first occurrence of a number wins", d + u"filename*0=a; filename*0=b; filename*1=c", true, u"ac"},
        {"leading zero is no section", d + u"filename*0=a; filename*01=b", true, u"a"},
        {"single form before sections", d + u"filename*0=a; filename*=utf-8''b", true, u"b"},
        {"no section 0", d + u"filename*1=a", false, u""},
        {"no encoded-word decoding", d + u"filename*=utf-8''=?utf-8?B?w6k=?=", true, u"=?utf-8?B?w6k=?="},
        {"quotes removed, no cut", d + u"filename*=utf-8''a%22b%22c.txt", true, u"abc.txt"},
        {"plain filename= wins", d + u"filename*=utf-8''x.txt; filename=\"y.txt\"", true, u"y.txt"},
        {"empty extended name", d + u"filename*=utf-8''", false, u""},
        {"inline part", u"Content-Disposition: inline; filename*=utf-8''a.txt", false, u""},
    };
    for (const NameCase& c : cases) {
        MessageHeader record;
        EXPECT_EQ(addAttachmentName(record, c.value), c.found) << c.label;
        EXPECT_EQ(record.attachments, c.attachments) << c.label;
    }
}

TEST_F(AddAttachmentNameTest, JoinsNamesInTheOrderFound)
{
    EXPECT_TRUE(add(u"Content-Disposition: attachment; filename=\"a.txt\""));
    EXPECT_TRUE(add(u"Content-Disposition: attachment; filename=\"b.txt\""));
    // The separator stands only between names, so the first name is stored without one.
    EXPECT_EQ(m_record.attachments, u"a.txt <;> b.txt");
    EXPECT_EQ(m_record.attachmentNames, (std::unordered_set<std::u16string>{u"a.txt", u"b.txt"}));
}

TEST_F(AddAttachmentNameTest, AddsANameOnceWhateverItsCase)
{
    EXPECT_TRUE(add(u"Content-Disposition: attachment; filename=\"Report.pdf\""));
    EXPECT_TRUE(add(u"Content-Disposition: attachment; filename=\"Report.pdf\""));
    // The return value says that a name was found, not that it was added, so repeats still give
    // true.
    EXPECT_TRUE(add(u"Content-Disposition: attachment; filename=\"REPORT.PDF\"; size=9"));
    EXPECT_TRUE(add(u"Content-Disposition: attachment; filename=c.txt"));
    EXPECT_EQ(m_record.attachments, u"Report.pdf <;> c.txt");
    // The set keeps lower-case forms for comparison, while the joined text keeps the spelling seen
    // first.
    EXPECT_EQ(m_record.attachmentNames, (std::unordered_set<std::u16string>{u"report.pdf", u"c.txt"}));
}

TEST_F(AddAttachmentNameTest, NameOfQuotesOnlyLeavesNoEmptyEntry)
{
    EXPECT_TRUE(add(u"Content-Disposition: attachment; filename=a.txt"));
    // A rejected name must be dropped before the separator is written, or the text would end in a
    // dangling one.
    EXPECT_FALSE(add(u"Content-Disposition: attachment; filename=\"\""));
    EXPECT_EQ(m_record.attachments, u"a.txt");
}

}  // namespace
