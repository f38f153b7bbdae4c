/*
 * Checks two steps that turn plain mail text into a page: unwrapFlowed joins soft-broken lines,
 * and plainTextToHtmlBlock escapes the text, makes links and splits long text into div blocks. The
 * tests of the HTML side take the blocks' content back out of the markup and compare it with the
 * input or an expected string.
 */
#include "preview/mailcomponent/PlainTextHtml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(UnwrapFlowed, JoinsSoftBreaksPerQuoteDepthOnly)
{
    struct Case {
        const char* text;
        bool delSp;
        const char* expected;
    };
    // A line ending in a space continues on the next one: "one two " and "three" become one line,
    // "four" stays its own, and CRLF comes out as LF. A space at the very end has nothing to join
    // and stays.
    const std::vector<Case> cases = {
        {"one two \r\nthree\r\nfour", false, "one two three\nfour"},
        {"wor \r\nld", true, "world"},                                // delsp removes the space of the soft break
        {" From here\n  two spaces", false, "From here\n two spaces"},  // space-stuffing undone once
        {"> quoted \n> more\nplain", false, "> quoted more\nplain"},
        {"> soft \nnot quoted", false, "> soft \nnot quoted"},          // a change of depth ends the paragraph
        {">> deep\n> shallow", false, ">> deep\n> shallow"},
        {"sig \n-- \nname", false, "sig -- \nname"},                    // the separator line itself is hard
        {"", false, ""},
        {"trailing soft ", false, "trailing soft "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unwrapFlowed(c.text, c.delSp), c.expected) << c.text;
}

TEST(PlainTextToHtml, EscapesAndLinksWebAndMailAddressesOnly)
{
    struct Case {
        const char* text;
        const char* expected;  // the block's content
    };
    // A link ends before closing punctuation such as the dot, comma or bracket. A scheme counts
    // only at a word's start and with something after it, so the xhttp and bare http cases stay
    // text.
    const std::vector<Case> cases = {
        {"<script>a&b\"</script>", "&lt;script&gt;a&amp;b&quot;&lt;/script&gt;"},
        {"see https://x.test/p?q=1&r=2.", "see <a href=\"https://x.test/p?q=1&amp;r=2\">https://x.test/p?q=1&amp;r=2</a>."},
        {"(HTTP://X.TEST)", "(<a href=\"HTTP://X.TEST\">HTTP://X.TEST</a>)"},
        {"mail mailto:a@b.test, now", "mail <a href=\"mailto:a@b.test\">mailto:a@b.test</a>, now"},
        {"<http://a.test/\">x", "&lt;<a href=\"http://a.test/\">http://a.test/</a>&quot;&gt;x"},
        {"xhttp://a.test ftp://a.test javascript:alert(1) http://", "xhttp://a.test ftp://a.test javascript:alert(1) http://"},
        {"line1\r\nline2", "line1\nline2"},
    };
    const std::string open = "white-space: pre-wrap";
    for (const Case& c : cases) {
        std::string block = plainTextToHtmlBlock(c.text);
        // Short text gives one div, so its content lies between the end of the first tag and the
        // last closing one.
        std::size_t start = block.find('>') + 1;
        std::size_t end = block.rfind("</div>");
        EXPECT_EQ(block.substr(start, end - start), c.expected) << c.text;
        EXPECT_NE(block.find(open), std::string::npos);
    }
    EXPECT_EQ(plainTextToHtml("x").rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(plainTextToHtml("x").find("content-visibility"), std::string::npos);
}

// Each block's text, in order.
std::vector<std::string> blockTexts(const std::string& html)
{
    std::vector<std::string> texts;
    for (std::size_t at = html.find("<div style="); at != std::string::npos; at = html.find("<div style=", at)) {
        // Escaped text cannot hold a raw quote and angle bracket or a closing div tag, so the
        // first of each after the block's start marks its content.
        at = html.find("\">", at) + 2;
        texts.push_back(html.substr(at, html.find("</div>", at) - at));
    }
    return texts;
}

TEST(PlainTextToHtml, LongTextBecomesBlocksSplitAfterLineBreaksOrBetweenCharacters)
{
    std::string lines;
    for (int i = 0; lines.size() < 200000; ++i)
        lines += "line " + std::to_string(i) + "\n";
    std::string line;
    while (line.size() < 200000)
        line += "\xC3\xA9";  // é, two bytes
    for (const std::string* text : {&lines, &line}) {
        const std::string html = plainTextToHtmlBlock(*text);
        const std::vector<std::string> blocks = blockTexts(html);
        // 200,000 bytes do not fit in three blocks of 65,536 bytes, so at least four are needed.
        ASSERT_GE(blocks.size(), 4u);
        // Laid out when scrolled into view: a single block of that size takes the view most of a minute.
        EXPECT_NE(html.find("content-visibility: auto"), std::string::npos);
        std::string joined;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_LE(blocks[i].size(), std::size_t{64} << 10);
            // UTF-8 bytes after a character's first have the form 10xxxxxx; é is C3 A9, and a
            // block starting with A9 would mean a cut character.
            EXPECT_NE(static_cast<unsigned char>(blocks[i][0]) & 0xC0, 0x80);  // never a character's tail
            if (text == &lines && i + 1 < blocks.size()) {
                EXPECT_EQ(blocks[i].back(), '\n');
            }
            joined += blocks[i];
        }
        EXPECT_EQ(joined, *text);
    }
}

}  // namespace
