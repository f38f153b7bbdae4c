#pragma once

#include "mailread/MessageHeader.h"
#include "mailread/LocalDateTime.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Parses the Date header's value into record.date / dateKnown / dateText while
// dateText is empty.
void parseDateHeader(MessageHeader& record, std::u16string_view value);

// "hhmm" zone text to minutes; writes spanMinutes (h*60+m) unless the text is too short.
int parseZoneOffset(std::u16string_view zoneText, int& spanMinutes);

// The date-text parser standing in for the platform one: RFC 5322 date-time
// without its numeric zone; result as seconds since 1970-01-01 UTC.
bool parseInternetTime(std::u16string_view text, int64_t& utcSeconds);

// "%a,%d %b %Y %H:%M:%S" in English, or "Invalid DateTime" for an invalid value.
std::u16string formatDateText(const LocalDateTime& value);
// The same text without allocating: written into `buffer`, which the result views.
using DateTextBuffer = std::array<char, 32>;
std::string_view formatDateText(const LocalDateTime& value, DateTextBuffer& buffer);

// Local time of a UTC instant with the zone rules in force at that instant;
// invalid outside years 100..9999 or when the conversion fails.
LocalDateTime utcToLocal(int64_t utcSeconds);
LocalDateTime currentLocalDateTime();
