#pragma once

#include <string>
#include <string_view>

std::u16string CleanToAddressList(std::u16string_view value);
std::u16string CleanFromAddress(std::u16string_view value);
