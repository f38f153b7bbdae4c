/*
 * Converts paths in both directions, keeping undecodable bytes as lone low surrogates so that a
 * name read from the disk leads back to the same file. For example, the byte 0xE9 on its own
 * becomes U+DCE9 and returns as 0xE9.
 */
#include "base/NativePath.h"

#include "base/AnsiText.h"
#include "base/Text.h"

#include <algorithm>

std::string pathToNative(std::u16string_view path)
{
    std::string out;
    out.reserve(path.size());
    appendNative(out, path);
    return out;
}

void appendNative(std::string& out, std::u16string_view path)
{
    for (size_t i = 0; i < path.size(); ++i) {
        char32_t c = path[i];
        if (c < 0x80) {
            // Most text is ASCII: a run of it is narrowed in one go.
            size_t end = i + 1;
            while (end < path.size() && path[end] < 0x80)
                ++end;
            const size_t at = out.size();
            out.resize(at + (end - i));
            std::transform(path.begin() + i, path.begin() + end, out.begin() + at,
                           [](char16_t unit) { return static_cast<char>(unit); });
            // The loop's own increment then moves on to the first unit after the run.
            i = end - 1;
            continue;
        }
        // The low half of a proper pair never arrives here, because the pair branch skips it;
        // U+1F480 is D83D DC80, and its DC80 is not taken for an escape.
        if (c >= 0xDC80 && c <= 0xDCFF) {
            out.push_back(static_cast<char>(c - 0xDC00));  // an escaped raw byte
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < path.size() && path[i + 1] >= 0xDC00 && path[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (path[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate that no file name can hold
        }
        text::appendUtf8CodePoint(out, c);
    }
}

std::u16string pathFromNative(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        // Take the longest run that is valid UTF-8, then escape one bad byte.
        size_t j = i;
        while (j < bytes.size()) {
            size_t k = j + 1;
            const unsigned char b = static_cast<unsigned char>(bytes[j]);
            if (b >= 0x80) {
                // Only a guess from the first byte: a stray continuation byte gets 2 and 0xF5 or
                // above gets 4, and isValidUtf8 then refuses them.
                const size_t want = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
                k = j + want;
                if (k > bytes.size() || !ansi::isValidUtf8(bytes.substr(j, want)))
                    break;
            }
            j = k;
        }
        // The run is empty when the bad byte comes first, and appending it changes nothing.
        ansi::appendUtf8(out, bytes.substr(i, j - i));
        if (j < bytes.size()) {
            out.push_back(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[j])));
            ++j;
        }
        i = j;
    }
    return out;
}
