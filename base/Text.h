#pragma once

#include <string>
#include <string_view>

// Text helpers shared by the whole reader. Letter case and white space follow
// fixed rules (ASCII-only lower-casing, the Unicode White_Space set) so that
// results never depend on the process locale.
namespace text {

bool isWhiteSpace(char16_t c);
char16_t toLowerAscii(char16_t c);
char16_t toUpperAscii(char16_t c);

std::u16string lowerAscii(std::u16string_view s);
std::u16string upperAscii(std::u16string_view s);

std::u16string_view trimLeft(std::u16string_view s);
std::u16string_view trimRight(std::u16string_view s);
std::u16string_view trim(std::u16string_view s);

// Position of `needle` in `haystack` comparing ASCII letters without case;
// `needle` must already be lower-case. npos when absent.
size_t findNoCase(std::u16string_view haystack, std::u16string_view lowerNeedle, size_t from = 0);
bool startsWithNoCase(std::u16string_view s, std::u16string_view lowerPrefix);
bool equalsNoCase(std::u16string_view a, std::u16string_view b);

// Replaces every occurrence, left to right, without rescanning replaced text.
std::u16string replaceAll(std::u16string_view s, std::u16string_view from, std::u16string_view to);

// Leading decimal digits as a number (as wcstoul reads them: 0 when none). Saturates.
unsigned long leadingDecimal(std::u16string_view s);
// 0 to 15 for a hexadecimal digit of either case, -1 for any other character.
int hexDigitValue(char c);
// 0 to 63 for a character of the base64 alphabet, -1 for any other character.
int base64DigitValue(char c);

void appendUtf8CodePoint(std::string& out, char32_t c);

std::u16string fromAscii(std::string_view s);
std::string toUtf8(std::u16string_view s);  // lone surrogates become U+FFFD

}  // namespace text
