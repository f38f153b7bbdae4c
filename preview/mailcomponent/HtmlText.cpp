/*
 * Walks the text once from front to back and at each position skips markup, decodes a character
 * reference or copies one byte. The helpers tell the loop how far to move: skipMarkup() returns
 * the position to go on from, decodeReference() the number of bytes taken, where 0 means that the
 * '&' is copied as plain text.
 */
#include "preview/mailcomponent/HtmlText.h"

#include "base/Text.h"

#include <gmime/gmime.h>

#include <cstdlib>

namespace {

struct NamedReference {
    std::string_view name;
    char32_t codePoint;
};

constexpr NamedReference kNamedReferences[] = {
    {"amp", U'&'},    {"lt", U'<'},     {"gt", U'>'},     {"quot", U'"'},   {"apos", U'\''},  {"nbsp", U' '},
    {"eacute", 0xe9}, {"egrave", 0xe8}, {"agrave", 0xe0}, {"auml", 0xe4},   {"ouml", 0xf6},   {"uuml", 0xfc},
    {"szlig", 0xdf},  {"ccedil", 0xe7}, {"euro", 0x20ac}, {"copy", 0xa9},   {"reg", 0xae},    {"hellip", 0x2026},
};

// Decodes the reference at `html[at]` == '&'; returns the bytes it took (0 when it is no reference).
size_t decodeReference(std::string_view html, size_t at, std::string& out)
{
    const size_t end = html.find(';', at);
    // At most 11 characters may stand between '&' and ';', so an '&' in running text is not paired
    // with a distant ';'.
    if (end == std::string_view::npos || end - at > 12)
        return 0;
    const std::string_view name = html.substr(at + 1, end - at - 1);
    char32_t codePoint = 0;
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits(name.substr(hex ? 2 : 1));
        char* rest = nullptr;
        const unsigned long value = std::strtoul(digits.c_str(), &rest, hex ? 16 : 10);
        // strtoul must have used up all the digits: "&#xe9;" gives 0xe9 and takes 6 bytes, while
        // "&#12a;" stops at the "a" and is refused. Zero, surrogates and values beyond 0x10ffff
        // are no characters that UTF-8 can carry here.
        if (digits.empty() || *rest != '\0' || value == 0 || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
            return 0;
        codePoint = static_cast<char32_t>(value);
    } else {
        for (const NamedReference& reference : kNamedReferences) {
            // `name` has no terminating null, so its length limits the comparison; the size check
            // then rules out a mere prefix, such as "am" for "amp".
            if (g_ascii_strncasecmp(reference.name.data(), name.data(), name.size()) == 0
                && reference.name.size() == name.size())
                codePoint = reference.codePoint;
        }
        if (codePoint == 0)
            return 0;
    }
    text::appendUtf8CodePoint(out, codePoint);
    return end - at + 1;
}

bool startsWithTag(std::string_view html, size_t at, std::string_view tag)
{
    // `at` must not lie beyond the end, or the unsigned subtraction wraps around.
    return html.size() - at > tag.size() && g_ascii_strncasecmp(html.data() + at, tag.data(), tag.size()) == 0;
}

// The end of the tag, comment or raw-text element (script, style) that starts at `at`.
size_t skipMarkup(std::string_view html, size_t at)
{
    // Tested before the general case, because a comment may contain a '>' that does not end it.
    if (html.compare(at, 4, "<!--") == 0) {
        const size_t end = html.find("-->", at + 4);
        return end == std::string_view::npos ? html.size() : end + 3;
    }
    for (const std::string_view rawText : {std::string_view("<script"), std::string_view("<style")}) {
        if (!startsWithTag(html, at, rawText))
            continue;
        // Only the closing tag of the same element ends it; any other "</", such as one in a
        // script's string, is passed over. Without a closing tag the rest of the text is skipped.
        const std::string closing = "</" + std::string(rawText.substr(1));
        for (size_t end = html.find("</", at); end != std::string_view::npos; end = html.find("</", end + 2)) {
            if (startsWithTag(html, end, closing)) {
                const size_t close = html.find('>', end);
                return close == std::string_view::npos ? html.size() : close + 1;
            }
        }
        return html.size();
    }
    const size_t end = html.find('>', at);
    return end == std::string_view::npos ? html.size() : end + 1;
}

}  // namespace

std::string htmlToText(std::string_view html)
{
    std::string out;
    out.reserve(html.size() / 2);
    size_t at = 0;
    while (at < html.size()) {
        const char c = html[at];
        if (c == '<') {
            at = skipMarkup(html, at);
            out += '\n';  // a tag may end a word ("a<br>b"); an extra break costs a search nothing
            continue;
        }
        if (c == '&') {
            const size_t taken = decodeReference(html, at, out);
            if (taken != 0) {
                at += taken;
                continue;
            }
        }
        out += c;
        ++at;
    }
    return out;
}
