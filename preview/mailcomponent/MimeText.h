#pragma once

#include <gmime/gmime.h>

#include <cstddef>
#include <string>
#include <string_view>

// Text out of MIME parts, always as valid UTF-8, and conversions to the
// UTF-16 text of the preview's pages.

// The part's content with its transfer encoding undone and its charset
// (or, for HTML without one, the page's own meta charset) converted to UTF-8.
// Only the first `maxBytes` decoded bytes are read; `cut` tells whether there were more.
// 8-bit text of a part that declares no charset (or ASCII) reads in `undeclaredCharset`.
std::string decodeTextPart(GMimePart* part, bool html, std::size_t maxBytes, bool& cut,
                           const std::string& undeclaredCharset);

// The part's content with its transfer encoding undone, decoded block by block: false (and no
// bytes) when it has no content or decodes to more than `maxBytes`, which is found out by a first
// pass that keeps nothing, so such a content is never held.
bool decodePartBytes(GMimePart* part, std::size_t maxBytes, std::string& bytes);

// Bytes in `charset` to UTF-8; unknown or missing charsets read as UTF-8 when
// valid, and otherwise in `undeclaredCharset` when none or ASCII is declared, else
// as windows-1252; undecodable bytes become U+FFFD.
// GMime's set-up, once for the process; every entry into GMime calls it first.
void initGMimeOnce();

std::string convertToUtf8(std::string_view bytes, const char* charset, const std::string& undeclaredCharset);

std::u16string utf8ToU16(std::string_view utf8);
