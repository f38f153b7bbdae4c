#pragma once

#include <string>
#include <string_view>

// Stand-in for the thread's ANSI code page. Bytes become text line by line (a
// line runs up to and including its LF): a line that is valid UTF-8 is decoded
// as UTF-8, any other line as Windows-1252. A zero byte ends the text.
namespace ansi {

// Whole conversion of `bytes` (stopping at the first zero byte).
std::u16string toText(std::string_view bytes);
void appendText(std::u16string& out, std::string_view bytes);

// One line (no LF inside except possibly at its end) decoded with a known mode.
bool isValidUtf8(std::string_view bytes);
void appendUtf8(std::u16string& out, std::string_view validUtf8);
void appendWindows1252(std::u16string& out, std::string_view bytes);

}  // namespace ansi
