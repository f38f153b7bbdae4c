/*
 * Works in two passes: the first scans for iframe tags and collects the offset of each srcdoc
 * name, the second builds a copy with "data-" put in before each of them. The offsets ascend and
 * refer to the unchanged `html`, so nothing may be inserted until the scan is over. Without such a
 * name `html` is left alone.
 */
#include "preview/mailcomponent/FrameDocuments.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace {

bool isTagSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool equalsNoCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which UTF-8 bytes can be where
        // char is signed.
        if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i])
            return false;
    }
    return true;
}

// Reads the attributes of the tag whose name ends at `at`, noting where a srcdoc attribute's
// name starts; returns where the tag ends (after its '>', or the end of the text).
std::size_t findFrameDocuments(std::string_view html, std::size_t at, std::vector<std::size_t>& names)
{
    while (at < html.size()) {
        while (at < html.size() && (isTagSpace(html[at]) || html[at] == '/'))
            ++at;
        if (at >= html.size() || html[at] == '>')
            return at + 1;
        const std::size_t nameStart = at;
        ++at;  // a first '=' belongs to the name
        while (at < html.size() && !isTagSpace(html[at]) && html[at] != '/' && html[at] != '>' && html[at] != '=')
            ++at;
        if (equalsNoCase(html.substr(nameStart, at - nameStart), "srcdoc"))
            names.push_back(nameStart);
        std::size_t next = at;
        while (next < html.size() && isTagSpace(html[next]))
            ++next;
        // An attribute without a value: `at` still stands at the end of the name, where the outer
        // loop goes on.
        if (next >= html.size() || html[next] != '=')
            continue;
        at = next + 1;
        while (at < html.size() && isTagSpace(html[at]))
            ++at;
        if (at < html.size() && (html[at] == '"' || html[at] == '\'')) {
            // Jumping to the matching quote keeps a '>' inside the value from ending the tag; an
            // unclosed value runs to the end of the text.
            const std::size_t close = html.find(html[at], at + 1);
            at = close == std::string_view::npos ? html.size() : close + 1;
        } else {
            while (at < html.size() && !isTagSpace(html[at]) && html[at] != '>')
                ++at;
        }
    }
    return at;
}

}  // namespace

void disableFrameDocuments(std::string& html)
{
    constexpr std::string_view kTag = "<iframe";
    const std::string_view text(html);
    std::vector<std::size_t> names;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::size_t nameEnd = at + kTag.size();
        // The character after the name has to end it, so "<iframes" is no match.
        if (nameEnd < text.size() && equalsNoCase(text.substr(at, kTag.size()), kTag)
            && (isTagSpace(text[nameEnd]) || text[nameEnd] == '/' || text[nameEnd] == '>')) {
            at = findFrameDocuments(text, nameEnd, names);
        } else {
            ++at;
        }
    }
    if (names.empty())
        return;
    std::string renamed;
    renamed.reserve(html.size() + names.size() * 5);
    std::size_t copied = 0;
    // If the first name is at offset 8, bytes 0 to 7 are copied, then "data-", and the next append
    // starts at 8 with the name itself.
    for (const std::size_t name : names) {
        renamed.append(html, copied, name - copied);
        renamed += "data-";
        copied = name;
    }
    renamed.append(html, copied, std::string::npos);
    html = std::move(renamed);
}
