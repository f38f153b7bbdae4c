#include "preview/mailcomponent/PlainTextHtml.h"
#include "preview/rendering/PageStyle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The style element goes where the page's content starts: a document type, comments or a
// processing instruction before it stay first, so the page keeps its rendering mode.
TEST(PageStyle, StyleSheetGoesWhereThePagesContentStarts)
{
    const struct {
        const char* page;
        const char* styled;
    } cases[] = {
        {"<p>x</p>", "<style>S</style><p>x</p>"},
        {"", "<style>S</style>"},
        {"<!DOCTYPE html>\n<html lang=\"de\"><body>x", "<!DOCTYPE html>\n<style>S</style><html lang=\"de\"><body>x"},
        {"  <!-- a --><!doctype html><html>", "  <!-- a --><!doctype html><style>S</style><html>"},
        {"<?xml version=\"1.0\"?>\r\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0//EN\" \"x.dtd\"><html>",
         "<?xml version=\"1.0\"?>\r\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0//EN\" \"x.dtd\">"
         "<style>S</style><html>"},
        {"<html><!DOCTYPE html>", "<style>S</style><html><!DOCTYPE html>"},  // a late one counts for nothing
        {"<!-- never closed <p>x", "<style>S</style><!-- never closed <p>x"},
        {"<!DOCTYPE html", "<style>S</style><!DOCTYPE html"},
        {"\xEF\xBB\xBF<body>", "\xEF\xBB\xBF<style>S</style><body>"},  // a byte-order mark left in the text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(U8(withStyleSheet(U16(c.page), "S")), c.styled);
    }
}

// The look's colours on the page and on every element, links in the link colour; nothing that
// would change a picture's colours (a filter) or hide a background image (the shorthand).
TEST(PageStyle, SheetSetsTheLooksColoursAndLeavesPicturesAlone)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        const PageLook look{dark ? "#f0f0f0" : "#262626", dark ? "#262626" : "#ffffff", "#4ce54c", dark};
        const std::string sheet = lookStyleSheet(look);
        EXPECT_NE(sheet.find(dark ? "color-scheme:dark" : "color-scheme:light"), std::string::npos) << sheet;
        EXPECT_NE(sheet.find("background-color:" + look.background + "!important"), std::string::npos) << sheet;
        EXPECT_NE(sheet.find("color:" + look.text + "!important"), std::string::npos) << sheet;
        EXPECT_NE(sheet.find("a[href]"), std::string::npos) << sheet;
        EXPECT_NE(sheet.find("color:" + look.link + "!important"), std::string::npos) << sheet;
        EXPECT_NE(sheet.find(":not(img,picture,video,svg,svg *,canvas)"), std::string::npos) << sheet;
        for (const char* absent : {"filter", "invert", "background:", "background-image", "<", "url("})
            EXPECT_EQ(sheet.find(absent), std::string::npos) << absent;
    }
}

TEST(PageStyle, PlainTextPagesAreTheMailComponentsOwn)
{
    EXPECT_TRUE(isPlainTextPage(U16(plainTextToHtml("hello <b>"))));
    EXPECT_TRUE(isPlainTextPage(U16(htmlPage("<div>cut</div>"))));
    for (const char* html :
         {"<p>hello</p>", "", "<!DOCTYPE html>\n<html><body>x", "<!DOCTYPE html>\n<html class=\"plain"})
        EXPECT_FALSE(isPlainTextPage(U16(html))) << html;
}

}  // namespace
