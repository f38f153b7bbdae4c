#pragma once

#include <string>
#include <string_view>

// Stand-in for MultiByteToWideChar(codePage, 0, ...): iconv from the code
// page's charset to UTF-16. Invalid, unmappable or incomplete sequences become
// U+FFFD and conversion goes on after the offending byte. A code page with no
// charset, or one iconv cannot open, converts to nothing.
std::u16string multiByteToText(std::string_view bytes, unsigned codePage);

// The iconv charset name tried first for a code page (the lookup may fall back
// to further names; see CodePages.cpp). Exposed for tests.
std::string codePageCharsetName(unsigned codePage);

// Decoded bytes to text: empty stays empty; code page 0 reads the bytes in the
// ANSI code page; otherwise multiByteToText cut before its first U+FFFD (the
// mark of an invalid sequence), falling back to the ANSI reading when nothing is left.
std::u16string convertFromCodePage(std::string_view bytes, unsigned codePage);

// How many bytes at the end of `bytes` begin a character of the code page that
// they do not finish (the converter's incomplete sequence); 0 when they end whole.
size_t incompleteTailLength(std::string_view bytes, unsigned codePage);

// The first iconv name of the code page that iconv converts from; empty when none.
std::string convertibleCharsetName(unsigned codePage);

// Whether iconv converts from the charset of this name.
bool canConvertFrom(const std::string& charset);

struct ConvertedCharacter {
    size_t length = 0;        // bytes of the character; 0 when the bytes start none
    bool incomplete = false;  // the bytes end inside a character
};

// Converts the one character at the start of `bytes` (at most four bytes) and
// appends its text to `out`; appends nothing when the bytes start no valid character.
ConvertedCharacter convertCharacter(std::string_view bytes, const std::string& charset, std::u16string& out);
