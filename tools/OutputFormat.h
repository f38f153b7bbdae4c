#pragma once

#include "HeaderInfo.h"
#include "ListRowInfo.h"

#include <string>
#include <string_view>

// How the command-line tool prints what the core reads.
namespace output {

// A JSON string literal: UTF-8, with control characters and lone surrogates
// (such as the escaped bytes of a file name that is not UTF-8) as \u escapes.
std::string JsonString(std::u16string_view text);

// Bytes as one field of tab-separated output: a backslash becomes \\, a tab
// \t, a line feed \n and a carriage return \r, so no value can split a row or
// a column; every other byte stays as it is.
std::string EscapeField(std::string_view bytes);
// Text as such a field, in UTF-8.
std::string Field(std::u16string_view text);
// A path as such a field, in the file system's own bytes.
std::string PathField(std::u16string_view path);

// "YYYY-MM-DDTHH:MM:SS", or empty when the value is not a usable date.
std::string IsoDate(const LocalDateTime& date, bool known);

std::string RecordHeaderLine();
std::string RecordJson(const ST_EML_LIST_ROW_INFO& row);
std::string RecordText(const ST_EML_LIST_ROW_INFO& row);

// The list record made from a header record, as read (no subject fallback).
ST_EML_LIST_ROW_INFO RowFromHeader(const ST_EML_HEADER_INFO& header);

}  // namespace output
