/*
 * Checks that a raw header block is split into decoded name and value pairs, and that Cc and
 * Reply-To are picked out of those pairs. Both tests give bytes to readHeaderFields with the
 * western code page; the second hands the result on to replyHeaders.
 */
#include "mailread/HeaderFields.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A line that has no field name comes out with an empty name, so "From nobody" shows as "|From
// nobody".
std::vector<std::string> shown(const std::vector<HeaderField>& fields)
{
    std::vector<std::string> lines;
    for (const HeaderField& field : fields)
        lines.push_back(U8(field.name) + "|" + U8(field.value));
    return lines;
}

// Every field of the header block, unfolded and decoded as the list reads header text.
TEST(HeaderFields, EveryFieldOfTheHeaderBlockDecoded)
{
    // The ž is the bytes C5 BE, split over two encoded words; the lone E9 is not valid UTF-8, so
    // the western code page makes it é.
    const std::string message =
        "123\n"  // an Apple Mail byte count
        "Received: from a\r\n\tby b\r\n"
        "Subject: =?utf-8?Q?_omre=C5?= =?utf-8?Q?=BEje?=\r\n"
        "X-Legacy: caf\xE9\r\n"
        "From nobody\r\n"
        "To: ann@x\r\n"
        "\r\n"
        "Body: not a field\r\n";
    EXPECT_EQ(shown(readHeaderFields(message, AnsiCodePage::western())),
              (std::vector<std::string>{"Received|from a by b", "Subject|omrežje", "X-Legacy|café",
                                        "|From nobody", "To|ann@x"}));
    EXPECT_TRUE(readHeaderFields("", AnsiCodePage::western()).empty());
}

TEST(HeaderFields, CcAndAReplyToOtherThanTheSender)
{
    const struct {
        const char* label;
        std::string header;
        std::string cc, replyTo;
    } cases[] = {
        {"both", "From: a@x\nCc: =?utf-8?Q?Jos=C3=A9?= <j@x>\nReply-To: list@x\n", "José <j@x>", "list@x"},
        {"Reply-To the sender is not shown", "From: Ann <a@x>\nReply-To: Ann <a@x>\n", "", ""},
        {"Reply-To without From", "Reply-To: r@x\n", "", "r@x"},
        {"the first Cc", "CC: one@x\ncc: two@x\n", "one@x", ""},
        {"none", "From: a@x\nTo: b@x\n", "", ""},
    };
    for (const auto& c : cases) {
        const ReplyHeaders headers = replyHeaders(readHeaderFields(c.header, AnsiCodePage::western()));
        EXPECT_EQ(U8(headers.cc), c.cc) << c.label;
        EXPECT_EQ(U8(headers.replyTo), c.replyTo) << c.label;
    }
}

}  // namespace
