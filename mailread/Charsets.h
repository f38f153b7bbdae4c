#pragma once

#include <string_view>

// Charset name of an encoded word to a Windows code page identifier; 0 when unknown.
unsigned charsetToCodePage(std::u16string_view name);
