#pragma once

#include <string_view>

// Writing to a file descriptor: the counterpart of the reading in FileLarge.

// Writes every byte, continuing after short writes; false on the first failure.
bool writeAll(int handle, std::string_view bytes);
