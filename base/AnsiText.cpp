/*
 * Turns bytes of mixed encoding into UTF-16 by choosing a decoder for each line. toText gives
 * appendText an empty string to fill; appendText cuts the input and passes it line by line to
 * appendLine, which tries plain ASCII first, then a strict UTF-8 check, and falls back to
 * Windows-1252, which accepts every byte. The append functions add to the end of the caller's
 * string and leave what it already holds. appendUtf8 checks nothing itself and relies on
 * isValidUtf8 having accepted the same bytes.
 */
#include "base/AnsiText.h"

#include <cstring>

namespace ansi {
namespace {

// Indexed by byte minus 0x80. The five bytes without a character here (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the control code of the same value, so no input can fail.
const char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Length of the valid UTF-8 sequence starting at p (0 when invalid).
size_t utf8SequenceLength(const unsigned char* p, size_t left)
{
    const unsigned char b0 = p[0];
    if (b0 < 0x80)
        return 1;
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only begin overlong forms of
    // ASCII.
    if (b0 < 0xC2)
        return 0;
    if (b0 < 0xE0)
        return (left >= 2 && (p[1] & 0xC0) == 0x80) ? 2 : 0;
    if (b0 < 0xF0) {
        // `left` is tested first, so a sequence cut off at the end is refused without reading past
        // it.
        if (left < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
            return 0;
        if (b0 == 0xE0 && p[1] < 0xA0)
            return 0;  // overlong
        if (b0 == 0xED && p[1] >= 0xA0)
            return 0;  // surrogate
        return 3;
    }
    if (b0 < 0xF5) {
        if (left < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80)
            return 0;
        if (b0 == 0xF0 && p[1] < 0x90)
            return 0;  // overlong
        if (b0 == 0xF4 && p[1] >= 0x90)
            return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

bool isAscii(std::string_view bytes)
{
    for (unsigned char c : bytes)
        if (c >= 0x80)
            return false;
    return true;
}

void appendAscii(std::u16string& out, std::string_view bytes)
{
    const size_t start = out.size();
    out.resize(start + bytes.size());
    char16_t* dst = out.data() + start;
    for (size_t i = 0; i < bytes.size(); ++i)
        dst[i] = static_cast<unsigned char>(bytes[i]);
}

void appendLine(std::u16string& out, std::string_view line)
{
    if (isAscii(line))
        appendAscii(out, line);
    else if (isValidUtf8(line))
        appendUtf8(out, line);
    else
        appendWindows1252(out, line);
}

}  // namespace

bool isValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t n = utf8SequenceLength(p + i, bytes.size() - i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

void appendUtf8(std::u16string& out, std::string_view validUtf8)
{
    const auto* p = reinterpret_cast<const unsigned char*>(validUtf8.data());
    const size_t n = validUtf8.size();
    // Bytes are an upper bound for the units: one to three bytes give one unit, four give two.
    out.reserve(out.size() + n);
    size_t i = 0;
    while (i < n) {
        const unsigned char b0 = p[i];
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
        } else if (b0 < 0xE0) {
            out.push_back(static_cast<char16_t>(((b0 & 0x1F) << 6) | (p[i + 1] & 0x3F)));
            i += 2;
        } else if (b0 < 0xF0) {
            out.push_back(static_cast<char16_t>(((b0 & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F)));
            i += 3;
        } else {
            const char32_t c = ((b0 & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) | ((p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F);
            // Above U+FFFF a surrogate pair is needed: F0 9F 98 80 is U+1F600, less 0x10000 is
            // 0xF600, which gives D83D and DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            i += 4;
        }
    }
}

void appendWindows1252(std::u16string& out, std::string_view bytes)
{
    const size_t start = out.size();
    out.resize(start + bytes.size());
    char16_t* dst = out.data() + start;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? kWindows1252High[b - 0x80] : b;
    }
}

void appendText(std::u16string& out, std::string_view bytes)
{
    const void* zero = std::memchr(bytes.data(), 0, bytes.size());
    if (zero)
        bytes = bytes.substr(0, static_cast<const char*>(zero) - bytes.data());
    out.reserve(out.size() + bytes.size());
    while (!bytes.empty()) {
        const void* lf = std::memchr(bytes.data(), '\n', bytes.size());
        // The LF counts as part of its line, so even an empty line removes one byte and the loop
        // ends.
        const size_t lineLength = lf ? static_cast<const char*>(lf) - bytes.data() + 1 : bytes.size();
        appendLine(out, bytes.substr(0, lineLength));
        bytes.remove_prefix(lineLength);
    }
}

std::u16string toText(std::string_view bytes)
{
    std::u16string out;
    appendText(out, bytes);
    return out;
}

}  // namespace ansi
