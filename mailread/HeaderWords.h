#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// RFC 2047 encoded words of a header value turned into text. Never fails.
std::u16string decodeHeaderWords(std::u16string_view text);

std::u16string decodeBWord(std::u16string_view encodedText, std::u16string_view charset);
std::u16string decodeQWord(std::u16string_view encodedText, std::u16string_view charset);

struct DecodeResult {
    size_t count = 0;  // bytes produced (for base64: the full count even when capacity was short)
    bool ok = true;
};

// `chars` are 8-bit values (low 8 bits of the text's characters).
DecodeResult decodeBase64(const unsigned char* chars, size_t count, unsigned char* out, size_t capacity);
DecodeResult decodeQuotedPrintable(const unsigned char* chars, size_t count, std::string& out);
