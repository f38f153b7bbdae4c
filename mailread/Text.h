#pragma once

#include <string>
#include <string_view>

// Text helpers shared by the whole reader. Letter case and white space follow
// fixed rules (ASCII-only lower-casing, the Unicode White_Space set) so that
// results never depend on the process locale.
namespace text {

bool IsWhiteSpace(char16_t c);
char16_t ToLowerAscii(char16_t c);
char16_t ToUpperAscii(char16_t c);

std::u16string LowerAscii(std::u16string_view s);
std::u16string UpperAscii(std::u16string_view s);

std::u16string_view TrimLeft(std::u16string_view s);
std::u16string_view TrimRight(std::u16string_view s);
std::u16string_view Trim(std::u16string_view s);

// Position of `needle` in `haystack` comparing ASCII letters without case;
// `needle` must already be lower-case. npos when absent.
size_t FindNoCase(std::u16string_view haystack, std::u16string_view lowerNeedle, size_t from = 0);
bool StartsWithNoCase(std::u16string_view s, std::u16string_view lowerPrefix);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

// Replaces every occurrence, left to right, without rescanning replaced text.
std::u16string ReplaceAll(std::u16string_view s, std::u16string_view from, std::u16string_view to);

// Leading decimal digits as a number (as wcstoul reads them: 0 when none). Saturates.
unsigned long LeadingDecimal(std::u16string_view s);

void AppendUtf8CodePoint(std::string& out, char32_t c);

std::u16string FromAscii(std::string_view s);
std::string ToUtf8(std::u16string_view s);  // lone surrogates become U+FFFD

}  // namespace text
