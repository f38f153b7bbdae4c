/*
 * Runs tables of labelled header texts through two clean-up functions and compares the whole
 * result. One test feeds address lists, the other a single sender, and both share the same row
 * type. The comparisons are EXPECT checks, so a failing row prints its label and the later rows
 * still run.
 */
#include "mailread/AddressLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct AddressCase {
    const char* label;
    std::u16string input;
    std::u16string expected;
};

TEST(CleanToAddressListTest, DropsClosingQuotesAndCommasBeforeQuotedNames)
{
    // In "A" <a@x> , "B" <b@x> the closing quote before each less-than sign goes with the blank
    // after it, and the comma goes with the blanks around it and the quote that opens B. The very
    // first quote stays.
    const std::vector<AddressCase> cases = {
        {"quote, less-than", u"\"Ann\"<a@x.org>", u"\"Ann<a@x.org>"},
        {"quote, blank, less-than", u"\"Ann Lee\" <a@x.org>", u"\"Ann Lee<a@x.org>"},
        {"two quoted names", u"\"Ann Lee\" <a@x.org>, \"Bob\" <b@x.org>", u"\"Ann Lee<a@x.org>Bob<b@x.org>"},
        {"greater-than, comma, quote", u"\"A\"<a@x>,\"B\"<b@x>", u"\"A<a@x>B<b@x>"},
        {"greater-than, blank, comma, quote", u"\"A\" <a@x> ,\"B\" <b@x>", u"\"A<a@x>B<b@x>"},
        {"greater-than, blank, comma, blank, quote", u"\"A\" <a@x> , \"B\" <b@x>", u"\"A<a@x>B<b@x>"},
        {"unquoted names keep their commas", u"Ann <a@x.org>, Bob <b@x.org>", u"Ann <a@x.org>, Bob <b@x.org>"},
        {"bare addresses", u"a@x.org, b@x.org", u"a@x.org, b@x.org"},
        {"unquoted name after a quoted one", u"\"A\" <a@x>, B <b@x>", u"\"A<a@x>, B <b@x>"},
        {"empty", u"", u""},
    };
    for (const AddressCase& c : cases)
        EXPECT_EQ(cleanToAddressList(c.input), c.expected) << c.label;
}

TEST(CleanFromAddressTest, AlsoDropsQuotesAtBothEnds)
{
    // Quotes at either end go however many there are, so a text of quotes alone ends up empty.
    const std::vector<AddressCase> cases = {
        {"quoted name and address", u"\"Ann Lee\" <ann@x.org>", u"Ann Lee<ann@x.org>"},
        {"quoted address only", u"\"ann@x.org\"", u"ann@x.org"},
        {"several quotes at the ends", u"\"\"ann\"\"", u"ann"},
        {"quotes inside stay", u"Ann \"the\" Lee <ann@x.org>", u"Ann \"the\" Lee <ann@x.org>"},
        {"bare address", u"ann@x.org", u"ann@x.org"},
        {"quotes only", u"\"\"\"", u""},
        {"empty", u"", u""},
    };
    for (const AddressCase& c : cases)
        EXPECT_EQ(cleanFromAddress(c.input), c.expected) << c.label;
}

}  // namespace
