/*
 * Declares the quote clean-up for To lists and From addresses.
 */
#pragma once

#include <string>
#include <string_view>

std::u16string cleanToAddressList(std::u16string_view value);
std::u16string cleanFromAddress(std::u16string_view value);
