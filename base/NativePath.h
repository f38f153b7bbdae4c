#pragma once

#include <string>
#include <string_view>

// Lossless conversion between UTF-16 paths and file-system bytes: bytes that are
// not valid UTF-8 map to U+DC80..U+DCFF and back.
std::string pathToNative(std::u16string_view path);
// The same, appended to `out` (no allocation once `out` has room).
void appendNative(std::string& out, std::u16string_view path);
std::u16string pathFromNative(std::string_view bytes);
