#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Arbitrary bytes as UTF-16 text, two bytes a unit, so every unit value
// (lone surrogates included) can be reached.
inline std::u16string fuzzText(const uint8_t* data, size_t size)
{
    std::u16string text(size / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    return text;
}
