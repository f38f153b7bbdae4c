#include "folders/SearchText.h"

#include "base/Text.h"

#include <utf8proc.h>

namespace searchtext {

namespace {

// Compatibility decomposition, case folding and marks removed, one code point
// at a time: no allocation, and both sides of every comparison go through it,
// so the text need not be composed again.
constexpr auto kFolding = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPAT | UTF8PROC_DECOMPOSE
                                                         | UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK | UTF8PROC_IGNORE);
constexpr int kMaxDecomposition = 32;  // code points; no character decomposes to more than 18

void appendFolded(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return;
    }
    utf8proc_int32_t decomposed[kMaxDecomposition];
    int lastBoundClass = 0;
    const utf8proc_ssize_t count = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(c), decomposed,
                                                           kMaxDecomposition, kFolding, &lastBoundClass);
    if (count < 0 || count > kMaxDecomposition) {
        text::appendUtf8CodePoint(out, c);
        return;
    }
    for (utf8proc_ssize_t i = 0; i < count; ++i)
        text::appendUtf8CodePoint(out, static_cast<char32_t>(decomposed[i]));
}

}  // namespace

std::string fold(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xd800 && c <= 0xdbff && i + 1 < text.size() && text[i + 1] >= 0xdc00 && text[i + 1] <= 0xdfff)
            c = 0x10000 + ((c - 0xd800) << 10) + (text[++i] - 0xdc00);
        else if (c >= 0xd800 && c <= 0xdfff)
            c = 0xfffd;  // a lone surrogate: a file name byte that is not UTF-8
        appendFolded(out, c);
    }
    return out;
}

std::string foldUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    appendFoldedUtf8(out, utf8);
    return out;
}

void appendFoldedUtf8(std::string& out, std::string_view utf8)
{
    auto bytes = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(utf8.size());
    while (left > 0) {
        if (*bytes < 0x80) {
            appendFolded(out, *bytes);
            ++bytes;
            --left;
            continue;
        }
        utf8proc_int32_t c = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(bytes, left, &c);
        if (length <= 0) {
            out += static_cast<char>(*bytes);  // not UTF-8: the byte stays as it is
            ++bytes;
            --left;
            continue;
        }
        appendFolded(out, static_cast<char32_t>(c));
        bytes += length;
        left -= length;
    }
}

}  // namespace searchtext
