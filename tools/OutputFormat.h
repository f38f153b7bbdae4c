#pragma once

#include "mailread/MessageHeader.h"
#include "folders/ListRow.h"

#include <string>
#include <string_view>

// How the command-line tool prints what the core reads.
namespace output {

// A JSON string literal: UTF-8, with control characters and lone surrogates
// (such as the escaped bytes of a file name that is not UTF-8) as \u escapes.
std::string jsonString(std::u16string_view text);

// Bytes as one field of tab-separated output: a backslash becomes \\, a tab
// \t, a line feed \n and a carriage return \r, so no value can split a row or
// a column; every other byte stays as it is.
std::string escapeField(std::string_view bytes);
// Text as such a field, in UTF-8.
std::string field(std::u16string_view text);
// A path as such a field, in the file system's own bytes.
std::string pathField(std::u16string_view path);

// "YYYY-MM-DDTHH:MM:SS", or empty when the value is not a usable date.
std::string isoDate(const LocalDateTime& date, bool known);

std::string recordHeaderLine();
std::string recordJson(const ListRow& row);
std::string recordText(const ListRow& row);

// The list record made from a header record, as read (no subject fallback).
ListRow rowFromHeader(const MessageHeader& header);

}  // namespace output
