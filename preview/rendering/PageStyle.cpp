#include "preview/rendering/PageStyle.h"

#include "base/Text.h"
#include "preview/mailcomponent/PlainTextHtml.h"

namespace {

// Raises every rule above the body's own (an id in the selector), so that a message's class rules,
// even marked !important as mobile layouts often do, do not bring its colours back.
constexpr char kPage[] = "html:not(#zoz-look-page)";

bool isHtmlSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\uFEFF';
}

// Just past `terminator` in `text` from `from` on; npos when it does not come.
std::size_t pastTerminator(std::u16string_view text, std::u16string_view terminator, std::size_t from)
{
    const std::size_t at = text.find(terminator, from);
    return at == std::u16string_view::npos ? at : at + terminator.size();
}

// Where the page's content starts: after white space, comments, processing instructions and the
// document type, none of which may follow an element without changing how the page is read.
std::size_t contentStart(std::u16string_view page)
{
    std::size_t position = 0;
    for (;;) {
        while (position < page.size() && isHtmlSpace(page[position]))
            ++position;
        const std::u16string_view rest = page.substr(position);
        std::size_t end = 0;
        if (text::startsWithNoCase(rest, u"<!--"))
            end = pastTerminator(rest, u"-->", 4);
        else if (text::startsWithNoCase(rest, u"<?") || text::startsWithNoCase(rest, u"<!doctype"))
            end = pastTerminator(rest, u">", 2);
        else
            return position;
        if (end == std::u16string_view::npos)
            return position;  // an unclosed one runs to the end of the page
        position += end;
    }
}

}  // namespace

std::string lookStyleSheet(const PageLook& look)
{
    const std::string page = kPage;
    std::string sheet = ":root{color-scheme:";
    sheet += look.dark ? "dark" : "light";
    sheet += "!important}";
    sheet += page + "," + page + " body{background-color:" + look.background + "!important;color:" + look.text +
             "!important}";
    // Inside an svg picture colours stay its own.
    sheet += page + " body *:not(svg *){color:" + look.text + "!important}";
    sheet += page + " body *:not(img,picture,video,svg,svg *,canvas){background-color:transparent!important}";
    sheet += page + " a[href]," + page + " a[href] *:not(svg *){color:" + look.link + "!important}";
    return sheet;
}

std::u16string withStyleSheet(std::u16string_view page, std::string_view styleSheet)
{
    const std::size_t at = contentStart(page);
    std::u16string styled;
    styled.reserve(page.size() + styleSheet.size() + 16);
    styled.append(page.substr(0, at));
    styled += u"<style>";
    styled += text::fromAscii(styleSheet);
    styled += u"</style>";
    styled.append(page.substr(at));
    return styled;
}

bool isPlainTextPage(std::u16string_view page)
{
    static const std::u16string start = text::fromAscii(kPlainTextPageStart);
    return page.starts_with(start);
}
