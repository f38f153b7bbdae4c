/*
 * Turns the text of a Date header into a local date and time, and such a date back into the fixed
 * text the list shows. parseDateHeader cuts a numeric zone off the end, parseInternetTime reads
 * the rest with a DateScanner into seconds since 1970 in UTC, the numeric zone then shifts those
 * seconds, and utcToLocal and formatDateText produce the date and its text. Text that cannot be
 * read is kept as written.
 */
#include "mailread/MessageDates.h"

#include "base/Text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// formatDateText relies on this range: it writes years with three or four digits.
constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;

constexpr std::array<const char16_t*, 7> kDayAbbrev = {u"sun", u"mon", u"tue", u"wed", u"thu", u"fri", u"sat"};
constexpr std::array<const char16_t*, 7> kDayFull = {u"sunday",   u"monday", u"tuesday", u"wednesday",
                                                     u"thursday", u"friday", u"saturday"};
// The position in the list gives the month, January being 0, so the short and full lists must keep
// the same order.
constexpr std::array<const char16_t*, 12> kMonthAbbrev = {u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                                          u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};
constexpr std::array<const char16_t*, 12> kMonthFull = {u"january", u"february", u"march",     u"april",
                                                        u"may",     u"june",     u"july",      u"august",
                                                        u"september", u"october", u"november", u"december"};
// Sunday comes first to match the numbering of weekDayOf.
constexpr std::array<const char*, 7> kDayText = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonthText = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A zone name accepted after the time, with the hours to add to its local time to reach UTC.
struct ZoneName {
    const char16_t* name;
    int hoursBehindUtc;
};
constexpr std::array<ZoneName, 12> kZoneNames = {{{u"ut", 0},  {u"utc", 0}, {u"gmt", 0}, {u"z", 0},
                                                  {u"est", 5}, {u"edt", 4}, {u"cst", 6}, {u"cdt", 5},
                                                  {u"mst", 7}, {u"mdt", 6}, {u"pst", 8}, {u"pdt", 7}}};

// Proleptic Gregorian calendar arithmetic on day numbers counted from 1970-01-01,
// valid far beyond what the platform's time functions promise.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // Years are counted from March, so a leap day falls at the end of its year; January and
    // February belong to the year before. For 1970-01-01 that gives year 1969, era 4, year of era
    // 369 and day of year 306, so day of era 135080; 4 * 146097 + 135080 - 719468 is 0.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted by 399 first to round down to
    // their era.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool isLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int64_t year, int month)
{
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1..12, since it indexes the table; callers make sure of that first.
    // February has 29 days in 2000 but 28 in 1900.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

LocalDateTime invalidDateTime()
{
    LocalDateTime value;
    value.valid = false;
    return value;
}

bool isInYearRange(int64_t year)
{
    return year >= kMinYear && year <= kMaxYear;
}

bool hasRealFields(const LocalDateTime& v)
{
    // The month is tested before daysInMonth uses it as an index.
    return isInYearRange(v.year) && v.month >= 1 && v.month <= 12 && v.day >= 1 &&
           v.day <= daysInMonth(v.year, v.month) && v.hour >= 0 && v.hour <= 23 && v.minute >= 0 && v.minute <= 59 &&
           v.second >= 0 && v.second <= 59;
}

// Index of `word` in a list of lower-case names, or -1.
template <size_t N>
int findName(std::u16string_view word, const std::array<const char16_t*, N>& names)
{
    for (size_t i = 0; i < N; ++i)
        if (text::equalsNoCase(word, names[i]))
            return static_cast<int>(i);
    return -1;
}

// A left-to-right reader over the trimmed date text.
class DateScanner {
public:
    // Keeps only a view, so the text must outlive the scanner.
    explicit DateScanner(std::u16string_view s) : m_s(s) {}

    bool atEnd() const { return m_pos == m_s.size(); }
    // Gives a zero character at the end, so callers can compare without testing for the end first.
    char16_t peek() const { return atEnd() ? u'\0' : m_s[m_pos]; }

    bool skipChar(char16_t c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    // Skips blanks and tabs; true when at least one was there.
    bool skipBlanks()
    {
        const size_t start = m_pos;
        while (!atEnd() && (m_s[m_pos] == u' ' || m_s[m_pos] == u'\t'))
            ++m_pos;
        return m_pos > start;
    }

    std::u16string_view letters()
    {
        return take([](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
    }

    // A run of ASCII digits of minDigits..maxDigits as a number; false otherwise.
    bool number(size_t minDigits, size_t maxDigits, int& value, size_t* digitCount = nullptr)
    {
        // The whole run of digits is taken before its length is judged, so "123" fails a limit of
        // two instead of being read as 12. The digits stay consumed on failure; there is no going
        // back.
        const std::u16string_view digits = take([](char16_t c) { return c >= u'0' && c <= u'9'; });
        if (digits.size() < minDigits || digits.size() > maxDigits)
            return false;
        value = static_cast<int>(text::leadingDecimal(digits));
        if (digitCount)
            *digitCount = digits.size();
        return true;
    }

    // A parenthesised comment, nesting allowed, closing exactly at the end of the text.
    bool commentToEnd()
    {
        if (peek() != u'(')
            return false;
        int depth = 0;
        for (; m_pos < m_s.size(); ++m_pos) {
            // For "(a(b))" the depth goes 1, 2, 1, 0, and the comment counts only if nothing
            // follows the bracket that brings it to 0.
            if (m_s[m_pos] == u'(')
                ++depth;
            else if (m_s[m_pos] == u')' && --depth == 0)
                return ++m_pos == m_s.size();
        }
        return false;
    }

private:
    template <typename Pred>
    std::u16string_view take(Pred pred)
    {
        const size_t start = m_pos;
        while (!atEnd() && pred(m_s[m_pos]))
            ++m_pos;
        return m_s.substr(start, m_pos - start);
    }

    std::u16string_view m_s;
    size_t m_pos = 0;
};

// The zero defaults matter: a time without seconds keeps second 0, and a date without a zone name
// is taken as UTC.
struct ParsedDate {
    int64_t year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int zoneHours = 0;  // hours to add to reach UTC
};

// Optional day name, then an optional comma; leaves the scanner at the day of month.
bool scanDayName(DateScanner& scan)
{
    // A leading digit means there is no day name. A name that is there must be a known one, but is
    // not checked against the date.
    if (scan.peek() >= u'0' && scan.peek() <= u'9')
        return true;
    const std::u16string_view name = scan.letters();
    if (findName(name, kDayAbbrev) < 0 && findName(name, kDayFull) < 0)
        return false;
    const bool blank = scan.skipBlanks();
    if (scan.skipChar(u',')) {
        scan.skipBlanks();
        return true;
    }
    // Without a comma at least one blank must divide name and day: "Mon 5" and "Mon,5" pass,
    // "Mon5" does not.
    return blank;
}

int64_t expandYear(int year, size_t digits)
{
    // Two digits split at 50: 49 becomes 2049 and 50 becomes 1950. Three digits count from 1900,
    // so 103 becomes 2003; four are taken as written.
    if (digits == 2)
        return year < 50 ? 2000 + year : 1900 + year;
    if (digits == 3)
        return 1900 + year;
    return year;
}

bool scanDate(DateScanner& scan, ParsedDate& out)
{
    int year = 0;
    size_t yearDigits = 0;
    if (!scan.number(1, 2, out.day) || !scan.skipBlanks())
        return false;
    const std::u16string_view monthName = scan.letters();
    int month = findName(monthName, kMonthAbbrev);
    if (month < 0)
        month = findName(monthName, kMonthFull);
    if (month < 0 || !scan.skipBlanks() || !scan.number(2, 4, year, &yearDigits))
        return false;
    out.month = month + 1;
    out.year = expandYear(year, yearDigits);
    // Checked last because the length of February depends on the expanded year.
    return out.day >= 1 && out.day <= daysInMonth(out.year, out.month);
}

bool scanTime(DateScanner& scan, ParsedDate& out)
{
    if (!scan.number(1, 2, out.hour) || !scan.skipChar(u':') || !scan.number(2, 2, out.minute))
        return false;
    // Seconds may be missing, but a second colon must be followed by exactly two digits.
    if (scan.skipChar(u':') && !scan.number(2, 2, out.second))
        return false;
    // A leap second is written as 60, which LocalDateTime cannot hold as a real time, so it is
    // read as 59.
    if (out.second == 60)
        out.second = 59;
    return out.hour <= 23 && out.minute <= 59 && out.second <= 59;
}

// After the time: optionally a zone name, then optionally a comment, each after blanks.
bool scanZoneAndComment(DateScanner& scan, ParsedDate& out)
{
    if (scan.atEnd())
        return true;
    if (!scan.skipBlanks())
        return false;
    if (scan.peek() != u'(') {
        const std::u16string_view zone = scan.letters();
        const auto it = std::find_if(kZoneNames.begin(), kZoneNames.end(),
                                     [zone](const ZoneName& z) { return text::equalsNoCase(zone, z.name); });
        // An unknown zone name fails the whole date rather than passing as UTC.
        if (it == kZoneNames.end())
            return false;
        out.zoneHours = it->hoursBehindUtc;
        if (scan.atEnd())
            return true;
        if (!scan.skipBlanks())
            return false;
    }
    return scan.commentToEnd();
}

int weekDayOf(int64_t daysSinceEpoch)
{
    // The remainder runs from -6 to 6, and adding 11 keeps it positive for days before 1970. Day 0
    // gives 11 % 7 = 4, Thursday; day -1 gives 10 % 7 = 3, Wednesday.
    return static_cast<int>(((daysSinceEpoch % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

}  // namespace

bool parseInternetTime(std::u16string_view text, int64_t& utcSeconds)
{
    DateScanner scan(text::trim(text));
    ParsedDate date;
    // Each step starts where the one before stopped, so the order is that of the text. On failure
    // utcSeconds is left untouched.
    if (!scanDayName(scan) || !scanDate(scan, date) || !scan.skipBlanks() || !scanTime(scan, date) ||
        !scanZoneAndComment(scan, date))
        return false;
    // The named zone is added to reach UTC: 10:00 EST becomes 15:00.
    utcSeconds = daysFromCivil(date.year, date.month, date.day) * kSecondsPerDay + date.hour * 3600LL +
                 date.minute * 60LL + date.second + date.zoneHours * 3600LL;
    return true;
}

int parseZoneOffset(std::u16string_view zoneText, int& spanMinutes)
{
    // Text this short leaves spanMinutes as the caller set it. The check also keeps the substr at
    // position 2 below within the text.
    if (zoneText.size() < 2)
        return 0;
    const auto numberOf = [](std::u16string_view digits) {
        while (!digits.empty() && digits.front() == u'0')
            digits.remove_prefix(1);
        return text::leadingDecimal(digits);
    };
    // Only the first four characters count, so a comment after the zone does no harm: "0530 (IST)"
    // gives 5 * 60 + 30 = 330 minutes.
    unsigned long hours = numberOf(zoneText.substr(0, 2));
    unsigned long minutes = numberOf(zoneText.substr(2, 2));
    // An impossible part counts as zero without discarding the other: "0575" gives 300 minutes.
    if (minutes >= 60)
        minutes = 0;
    if (hours >= 24)
        hours = 0;
    spanMinutes = static_cast<int>(hours * 60 + minutes);
    return spanMinutes;
}

// The one place that asks the platform's time-zone rules (TZ and the zone database).
LocalDateTime utcToLocal(int64_t utcSeconds)
{
    // The cast below would change a value that time_t cannot hold.
    if (utcSeconds < std::numeric_limits<time_t>::min() || utcSeconds > std::numeric_limits<time_t>::max())
        return invalidDateTime();
    const time_t instant = static_cast<time_t>(utcSeconds);
    tm local{};
    if (!localtime_r(&instant, &local))
        return invalidDateTime();
    // Added as a 64-bit number, so a huge tm_year cannot overflow before the range check.
    const int64_t year = local.tm_year + 1900LL;
    if (!isInYearRange(year))
        return invalidDateTime();
    LocalDateTime result;
    result.year = static_cast<int>(year);
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second shows as :59
    return result;
}

LocalDateTime currentLocalDateTime()
{
    return utcToLocal(static_cast<int64_t>(time(nullptr)));
}

std::u16string formatDateText(const LocalDateTime& value)
{
    DateTextBuffer buffer;
    return text::fromAscii(formatDateText(value, buffer));
}

// Written digit by digit: the list formats a date for every row it shows and every row it keeps.
std::string_view formatDateText(const LocalDateTime& value, DateTextBuffer& buffer)
{
    // This text is not copied to the buffer; the view points at the literal. For a real date it
    // points into the caller's buffer and lasts only as long as that.
    constexpr std::string_view kInvalid = "Invalid DateTime";
    // Real fields are required before the tables are indexed and before twoDigits, which writes
    // correctly only for 0..99.
    if (!value.valid || !hasRealFields(value))
        return std::string_view(kInvalid.data(), kInvalid.size());
    char* out = buffer.data();
    const auto put = [&out](std::string_view part) { out = std::copy(part.begin(), part.end(), out); };
    const auto twoDigits = [&out](int number) {
        *out++ = static_cast<char>('0' + number / 10);
        *out++ = static_cast<char>('0' + number % 10);
    };
    // The weekday is worked out from the date, not taken from the header. The result looks like
    // "Mon,05 Feb 2024 10:00:00", at most 24 characters, and nothing below checks the buffer's
    // size.
    put(kDayText[weekDayOf(daysFromCivil(value.year, value.month, value.day))]);
    *out++ = ',';
    twoDigits(value.day);
    *out++ = ' ';
    put(kMonthText[value.month - 1]);
    *out++ = ' ';
    // Years below 1000 get three digits: 987 is written as 9 and then 87.
    if (value.year >= 1000)
        *out++ = static_cast<char>('0' + value.year / 1000);
    *out++ = static_cast<char>('0' + value.year / 100 % 10);  // years run 100..9999
    twoDigits(value.year % 100);
    *out++ = ' ';
    twoDigits(value.hour);
    *out++ = ':';
    twoDigits(value.minute);
    *out++ = ':';
    twoDigits(value.second);
    return std::string_view(buffer.data(), static_cast<size_t>(out - buffer.data()));
}

void parseDateHeader(MessageHeader& record, std::u16string_view value)
{
    // The first Date line that left any text wins.
    if (!record.dateText.empty())
        return;
    value = text::trim(value);
    // Kept with its zone for the fallback at the end, as value is cut below.
    const std::u16string_view asWritten = value;
    std::u16string_view plus;
    std::u16string_view minus;
    // Only a numeric zone is split off: the text after the last "+", else after the last "-".
    const size_t plusPos = value.rfind(u'+');
    const size_t minusPos = value.rfind(u'-');
    // A plus takes precedence wherever a minus stands. With neither sign the text stays whole and
    // a zone name such as GMT is left to the scanner.
    if (plusPos != std::u16string_view::npos && plusPos > 0) {
        plus = text::trim(value.substr(plusPos + 1));
        value = value.substr(0, plusPos);
    } else if (minusPos != std::u16string_view::npos && minusPos > 0) {
        minus = text::trim(value.substr(minusPos + 1));
        value = value.substr(0, minusPos);
    }
    int64_t utcSeconds = 0;
    if (parseInternetTime(text::trim(value), utcSeconds)) {
        // The zone moves the written time to the instant it names (a sender's
        // 10:00 -0500 is 15:00 UTC); the local time is then that instant under the
        // zone rules in force at it, so a date near a change of summer time reads right.
        int spanMinutes = 0;
        if (!minus.empty()) {
            // A zone of zero, or one too short to read, shifts nothing. Behind UTC means adding:
            // -0500 adds 300 * 60 = 18000 seconds.
            if (parseZoneOffset(minus, spanMinutes) >= 1)
                utcSeconds += int64_t{spanMinutes} * 60;
        } else if (!plus.empty()) {
            // Ahead of UTC means subtracting: 10:00 +0100 is 09:00 UTC.
            if (parseZoneOffset(plus, spanMinutes) >= 1)
                utcSeconds -= int64_t{spanMinutes} * 60;
        }
        const LocalDateTime local = utcToLocal(utcSeconds);
        record.date = local;
        record.dateKnown = true;
        record.dateText = formatDateText(local);
        return;
    }
    // Here date and dateKnown keep their earlier values. An empty Date line leaves dateText empty,
    // so a later one can still fill it.
    record.dateText = std::u16string(asWritten);
}
