/*
 * Finds cid: URLs by their colon and swaps in what the resolver returns. For each colon,
 * isReferenceAt() looks backwards for the scheme and for what stands before it, referenceEnd()
 * looks forwards for the end, and contentIdOf() makes the lookup key from the text between. The
 * search goes on behind each reference, and the result is built in a separate string, so inserted
 * URLs are not scanned again.
 */
#include "preview/mailcomponent/CidReferences.h"

#include "base/Text.h"

namespace {

constexpr std::string_view kScheme = "cid";

bool isHtmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool endsReference(char c)
{
    return c == '"' || c == '\'' || c == ')' || c == '>' || isHtmlSpace(c);
}

bool opensValue(char c)
{
    return c == '"' || c == '\'' || c == '=' || c == '(' || c == ',';
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when "cid" ends right before `colon` and starts a value rather than a word.
bool isReferenceAt(std::string_view html, std::size_t colon)
{
    if (colon < kScheme.size())
        return false;
    std::size_t start = colon - kScheme.size();
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (lowerAscii(html[start + i]) != kScheme[i])
            return false;
    }
    // In "url( cid:x)" the walk back passes the space and finds the "("; in "acid:x" it stops at
    // the "a", which opens no value, so the colon is passed over.
    std::size_t before = start;
    while (before > 0 && isHtmlSpace(html[before - 1]))
        --before;
    return before > 0 && opensValue(html[before - 1]);
}

// Where the URL after "cid:" ends; an id written as a raw "<...>" keeps its ">".
std::size_t referenceEnd(std::string_view html, std::size_t idStart)
{
    bool bracketed = idStart < html.size() && html[idStart] == '<';
    std::size_t end = idStart;
    while (end < html.size() && !endsReference(html[end]))
        ++end;
    if (bracketed && end < html.size() && html[end] == '>')
        ++end;
    return end;
}

std::string percentDecode(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be there and be hexadecimal, or the "%" is kept as it is: "%40" gives
        // "@", while "%4" and "%zz" stay unchanged.
        int high = text[i] == '%' && i + 2 < text.size() ? text::hexDigitValue(text[i + 1]) : -1;
        int low = high >= 0 ? text::hexDigitValue(text[i + 2]) : -1;
        if (low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::string contentIdOf(std::string_view url)
{
    // Decoding comes first because the brackets may be encoded themselves: "%3Ca%40b%3E" becomes
    // "<a@b>" and then "a@b".
    std::string id = percentDecode(url);
    if (id.size() >= 2 && id.front() == '<' && id.back() == '>')
        id = id.substr(1, id.size() - 2);
    return id;
}

}  // namespace

void rewriteCidReferences(std::string& html, const CidResolver& resolve)
{
    std::string rewritten;
    std::size_t copied = 0;
    std::size_t colon = html.find(':');
    while (colon != std::string::npos) {
        if (!isReferenceAt(html, colon)) {
            colon = html.find(':', colon + 1);
            continue;
        }
        std::size_t end = referenceEnd(html, colon + 1);
        std::string id = contentIdOf(std::string_view(html).substr(colon + 1, end - colon - 1));
        std::string url = id.empty() ? std::string() : resolve(id);
        if (!url.empty()) {
            if (rewritten.empty())
                rewritten.reserve(html.size());
            std::size_t start = colon - kScheme.size();
            rewritten.append(html, copied, start - copied);
            rewritten += url;
            // Moves only on a replacement, so a reference without a URL is carried over unchanged
            // by the next append.
            copied = end;
        }
        colon = end < html.size() ? html.find(':', end) : std::string::npos;
    }
    // A replaced reference ends beyond index 0, so 0 means there was none and `html` keeps its
    // contents.
    if (copied == 0)
        return;
    rewritten.append(html, copied, std::string::npos);
    html = std::move(rewritten);
}

std::string percentEncodeUrlPath(std::string_view name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(name.size());
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~';
        if (plain) {
            encoded += c;
            continue;
        }
        // char may be signed: without the cast a byte such as 0xC3 would be negative and index
        // outside kHex. With it the result is "%C3".
        unsigned char byte = static_cast<unsigned char>(c);
        encoded += '%';
        encoded += kHex[byte >> 4];
        encoded += kHex[byte & 0x0F];
    }
    return encoded;
}
