/*
 * Classifies, folds, trims, searches and converts text one UTF-16 unit at a time, allocating only
 * where a string is built. findNoCase and startsWithNoCase fold just the searched text and rely on
 * a lower-case needle from the caller, while equalsNoCase folds both sides. The trims return views
 * into the caller's text, which must outlive them. toUtf8 joins surrogate pairs and leaves the
 * byte layout to appendUtf8CodePoint.
 */
#include "base/Text.h"

#include <limits>

namespace text {

bool isWhiteSpace(char16_t c)
{
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    // Nothing from 0x21 to 0x84 is white space, so printable ASCII is settled by two comparisons.
    if (c < 0x85)
        return false;
    switch (c) {
    case 0x0085: case 0x00A0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

char16_t toLowerAscii(char16_t c)
{
    // Only A to Z move, by the fixed ASCII distance of 32 ('A' 65 to 'a' 97); 'É' comes back
    // unchanged.
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

char16_t toUpperAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

std::u16string lowerAscii(std::u16string_view s)
{
    std::u16string out(s);
    for (char16_t& c : out)
        c = toLowerAscii(c);
    return out;
}

std::u16string upperAscii(std::u16string_view s)
{
    std::u16string out(s);
    for (char16_t& c : out)
        c = toUpperAscii(c);
    return out;
}

std::u16string_view trimLeft(std::u16string_view s)
{
    size_t i = 0;
    while (i < s.size() && isWhiteSpace(s[i]))
        ++i;
    return s.substr(i);
}

std::u16string_view trimRight(std::u16string_view s)
{
    size_t n = s.size();
    while (n > 0 && isWhiteSpace(s[n - 1]))
        --n;
    return s.substr(0, n);
}

std::u16string_view trim(std::u16string_view s)
{
    return trimRight(trimLeft(s));
}

size_t findNoCase(std::u16string_view haystack, std::u16string_view lowerNeedle, size_t from)
{
    // An empty needle matches at `from` itself, even at the very end; returning here also means
    // lowerNeedle[0] below has a character to read.
    if (lowerNeedle.empty())
        return from <= haystack.size() ? from : std::u16string_view::npos;
    if (haystack.size() < lowerNeedle.size())
        return std::u16string_view::npos;
    const char16_t first = lowerNeedle[0];
    // The size test above keeps this subtraction from wrapping round. A 10-unit haystack and a
    // 3-unit needle give 7, the last start with room for a whole match; a larger `from` skips the
    // loop and gives npos.
    const size_t last = haystack.size() - lowerNeedle.size();
    for (size_t i = from; i <= last; ++i) {
        if (toLowerAscii(haystack[i]) != first)
            continue;
        size_t k = 1;
        while (k < lowerNeedle.size() && toLowerAscii(haystack[i + k]) == lowerNeedle[k])
            ++k;
        if (k == lowerNeedle.size())
            return i;
    }
    return std::u16string_view::npos;
}

bool startsWithNoCase(std::u16string_view s, std::u16string_view lowerPrefix)
{
    if (s.size() < lowerPrefix.size())
        return false;
    for (size_t i = 0; i < lowerPrefix.size(); ++i)
        if (toLowerAscii(s[i]) != lowerPrefix[i])
            return false;
    return true;
}

bool equalsNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (toLowerAscii(a[i]) != toLowerAscii(b[i]))
            return false;
    return true;
}

std::u16string replaceAll(std::u16string_view s, std::u16string_view from, std::u16string_view to)
{
    std::u16string out;
    // find() matches an empty `from` at every position without advancing `pos`, so the loop below
    // would never end.
    if (from.empty())
        return std::u16string(s);
    out.reserve(s.size());
    size_t pos = 0;
    for (;;) {
        const size_t hit = s.find(from, pos);
        if (hit == std::u16string_view::npos)
            break;
        out.append(s.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(s.substr(pos));
    return out;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int base64DigitValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

unsigned long leadingDecimal(std::u16string_view s)
{
    unsigned long value = 0;
    for (char16_t c : s) {
        if (c < u'0' || c > u'9')
            break;
        const unsigned digit = c - u'0';
        // Tests before multiplying, since unsigned overflow wraps silently. With 64 bits,
        // 1844674407370955161 followed by 5 still fits and gives exactly the maximum; followed by
        // 6 it saturates, whatever comes after.
        if (value > (std::numeric_limits<unsigned long>::max() - digit) / 10)
            return std::numeric_limits<unsigned long>::max();
        value = value * 10 + digit;
    }
    return value;
}

void appendUtf8CodePoint(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // U+20AC shows the three-byte form: the top bits 0x2 give E2, the middle six 0x02 give 82
        // and the last six 0x2C give AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::u16string fromAscii(std::string_view s)
{
    return std::u16string(s.begin(), s.end());
}

std::string toUtf8(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
            // extra ++i skips the low half, which would otherwise be taken for a lone one.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8CodePoint(out, c);
    }
    return out;
}

}  // namespace text
