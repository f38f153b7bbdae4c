#include "folders/SearchText.h"

#include "base/Text.h"

#include <utf8proc.h>

#include <cstdlib>

namespace searchtext {

namespace {

bool isAscii(std::string_view bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

std::string lowerAsciiBytes(std::string_view bytes)
{
    std::string out(bytes);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::string foldUtf8(std::string_view utf8)
{
    // Most header text is ASCII, where folding is lower-casing: this keeps the
    // library's allocations off the common path.
    if (isAscii(utf8))
        return lowerAsciiBytes(utf8);
    utf8proc_uint8_t* folded = nullptr;
    const auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPAT | UTF8PROC_COMPOSE
                                                        | UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK | UTF8PROC_IGNORE);
    const utf8proc_ssize_t length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                                                 static_cast<utf8proc_ssize_t>(utf8.size()), &folded, options);
    if (length < 0)
        return lowerAsciiBytes(utf8);
    std::string out(reinterpret_cast<const char*>(folded), static_cast<size_t>(length));
    std::free(folded);
    return out;
}

std::string fold(std::u16string_view text)
{
    return foldUtf8(text::toUtf8(text));
}

}  // namespace searchtext
