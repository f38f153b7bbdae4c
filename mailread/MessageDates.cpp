#include "MessageDates.h"

#include "Text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;

constexpr std::array<const char16_t*, 7> kDayAbbrev = {u"sun", u"mon", u"tue", u"wed", u"thu", u"fri", u"sat"};
constexpr std::array<const char16_t*, 7> kDayFull = {u"sunday",   u"monday", u"tuesday", u"wednesday",
                                                     u"thursday", u"friday", u"saturday"};
constexpr std::array<const char16_t*, 12> kMonthAbbrev = {u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                                          u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};
constexpr std::array<const char16_t*, 12> kMonthFull = {u"january", u"february", u"march",     u"april",
                                                        u"may",     u"june",     u"july",      u"august",
                                                        u"september", u"october", u"november", u"december"};
constexpr std::array<const char*, 7> kDayText = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonthText = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct ZoneName {
    const char16_t* name;
    int hoursBehindUtc;
};
constexpr std::array<ZoneName, 12> kZoneNames = {{{u"ut", 0},  {u"utc", 0}, {u"gmt", 0}, {u"z", 0},
                                                  {u"est", 5}, {u"edt", 4}, {u"cst", 6}, {u"cdt", 5},
                                                  {u"mst", 7}, {u"mdt", 6}, {u"pst", 8}, {u"pdt", 7}}};

// Proleptic Gregorian calendar arithmetic on day numbers counted from 1970-01-01,
// valid far beyond what the platform's time functions promise.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, int& month, int& day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

bool IsLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int64_t year, int month)
{
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

LocalDateTime InvalidDateTime()
{
    LocalDateTime value;
    value.valid = false;
    return value;
}

bool IsInYearRange(int64_t year)
{
    return year >= kMinYear && year <= kMaxYear;
}

bool HasRealFields(const LocalDateTime& v)
{
    return IsInYearRange(v.year) && v.month >= 1 && v.month <= 12 && v.day >= 1 &&
           v.day <= DaysInMonth(v.year, v.month) && v.hour >= 0 && v.hour <= 23 && v.minute >= 0 && v.minute <= 59 &&
           v.second >= 0 && v.second <= 59;
}

// Index of `word` in a list of lower-case names, or -1.
template <size_t N>
int FindName(std::u16string_view word, const std::array<const char16_t*, N>& names)
{
    for (size_t i = 0; i < N; ++i)
        if (text::EqualsNoCase(word, names[i]))
            return static_cast<int>(i);
    return -1;
}

// A left-to-right reader over the trimmed date text.
class DateScanner {
public:
    explicit DateScanner(std::u16string_view s) : m_s(s) {}

    bool AtEnd() const { return m_pos == m_s.size(); }
    char16_t Peek() const { return AtEnd() ? u'\0' : m_s[m_pos]; }

    bool SkipChar(char16_t c)
    {
        if (Peek() != c)
            return false;
        ++m_pos;
        return true;
    }

    // Skips blanks and tabs; true when at least one was there.
    bool SkipBlanks()
    {
        const size_t start = m_pos;
        while (!AtEnd() && (m_s[m_pos] == u' ' || m_s[m_pos] == u'\t'))
            ++m_pos;
        return m_pos > start;
    }

    std::u16string_view Letters()
    {
        return Take([](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
    }

    // A run of ASCII digits of minDigits..maxDigits as a number; false otherwise.
    bool Number(size_t minDigits, size_t maxDigits, int& value, size_t* digitCount = nullptr)
    {
        const std::u16string_view digits = Take([](char16_t c) { return c >= u'0' && c <= u'9'; });
        if (digits.size() < minDigits || digits.size() > maxDigits)
            return false;
        value = static_cast<int>(text::LeadingDecimal(digits));
        if (digitCount)
            *digitCount = digits.size();
        return true;
    }

    // A parenthesised comment, nesting allowed, closing exactly at the end of the text.
    bool CommentToEnd()
    {
        if (Peek() != u'(')
            return false;
        int depth = 0;
        for (; m_pos < m_s.size(); ++m_pos) {
            if (m_s[m_pos] == u'(')
                ++depth;
            else if (m_s[m_pos] == u')' && --depth == 0)
                return ++m_pos == m_s.size();
        }
        return false;
    }

private:
    template <typename Pred>
    std::u16string_view Take(Pred pred)
    {
        const size_t start = m_pos;
        while (!AtEnd() && pred(m_s[m_pos]))
            ++m_pos;
        return m_s.substr(start, m_pos - start);
    }

    std::u16string_view m_s;
    size_t m_pos = 0;
};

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
bool ScanDayName(DateScanner& scan)
{
    if (scan.Peek() >= u'0' && scan.Peek() <= u'9')
        return true;
    const std::u16string_view name = scan.Letters();
    if (FindName(name, kDayAbbrev) < 0 && FindName(name, kDayFull) < 0)
        return false;
    const bool blank = scan.SkipBlanks();
    if (scan.SkipChar(u',')) {
        scan.SkipBlanks();
        return true;
    }
    return blank;
}

int64_t ExpandYear(int year, size_t digits)
{
    if (digits == 2)
        return year < 50 ? 2000 + year : 1900 + year;
    if (digits == 3)
        return 1900 + year;
    return year;
}

bool ScanDate(DateScanner& scan, ParsedDate& out)
{
    int year = 0;
    size_t yearDigits = 0;
    if (!scan.Number(1, 2, out.day) || !scan.SkipBlanks())
        return false;
    const std::u16string_view monthName = scan.Letters();
    int month = FindName(monthName, kMonthAbbrev);
    if (month < 0)
        month = FindName(monthName, kMonthFull);
    if (month < 0 || !scan.SkipBlanks() || !scan.Number(2, 4, year, &yearDigits))
        return false;
    out.month = month + 1;
    out.year = ExpandYear(year, yearDigits);
    return out.day >= 1 && out.day <= DaysInMonth(out.year, out.month);
}

bool ScanTime(DateScanner& scan, ParsedDate& out)
{
    if (!scan.Number(1, 2, out.hour) || !scan.SkipChar(u':') || !scan.Number(2, 2, out.minute))
        return false;
    if (scan.SkipChar(u':') && !scan.Number(2, 2, out.second))
        return false;
    if (out.second == 60)
        out.second = 59;
    return out.hour <= 23 && out.minute <= 59 && out.second <= 59;
}

// After the time: optionally a zone name, then optionally a comment, each after blanks.
bool ScanZoneAndComment(DateScanner& scan, ParsedDate& out)
{
    if (scan.AtEnd())
        return true;
    if (!scan.SkipBlanks())
        return false;
    if (scan.Peek() != u'(') {
        const std::u16string_view zone = scan.Letters();
        const auto it = std::find_if(kZoneNames.begin(), kZoneNames.end(),
                                     [zone](const ZoneName& z) { return text::EqualsNoCase(zone, z.name); });
        if (it == kZoneNames.end())
            return false;
        out.zoneHours = it->hoursBehindUtc;
        if (scan.AtEnd())
            return true;
        if (!scan.SkipBlanks())
            return false;
    }
    return scan.CommentToEnd();
}

int WeekDay(int64_t daysSinceEpoch)
{
    return static_cast<int>(((daysSinceEpoch % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

int64_t SecondsOfDay(const LocalDateTime& v)
{
    return v.hour * 3600LL + v.minute * 60LL + v.second;
}

}  // namespace

bool ParseInternetTime(std::u16string_view text, int64_t& utcSeconds)
{
    DateScanner scan(text::Trim(text));
    ParsedDate date;
    if (!ScanDayName(scan) || !ScanDate(scan, date) || !scan.SkipBlanks() || !ScanTime(scan, date) ||
        !ScanZoneAndComment(scan, date))
        return false;
    utcSeconds = DaysFromCivil(date.year, date.month, date.day) * kSecondsPerDay + date.hour * 3600LL +
                 date.minute * 60LL + date.second + date.zoneHours * 3600LL;
    return true;
}

int ParseZoneOffset(std::u16string_view zoneText, int& spanMinutes)
{
    if (zoneText.size() < 2)
        return 0;
    const auto numberOf = [](std::u16string_view digits) {
        while (!digits.empty() && digits.front() == u'0')
            digits.remove_prefix(1);
        return text::LeadingDecimal(digits);
    };
    unsigned long hours = numberOf(zoneText.substr(0, 2));
    unsigned long minutes = numberOf(zoneText.substr(2, 2));
    if (minutes >= 60)
        minutes = 0;
    if (hours >= 24)
        hours = 0;
    spanMinutes = static_cast<int>(hours * 60 + minutes);
    return spanMinutes;
}

LocalDateTime AddMinutes(const LocalDateTime& value, int64_t minutes)
{
    // Anything beyond the span of the valid years cannot land inside them.
    constexpr int64_t kMaxShift = (kMaxYear + 1LL) * 366 * 24 * 60;
    if (!value.valid || minutes > kMaxShift || minutes < -kMaxShift)
        return InvalidDateTime();
    const int64_t total = DaysFromCivil(value.year, value.month, value.day) * kSecondsPerDay + SecondsOfDay(value) +
                          minutes * 60;
    int64_t days = total / kSecondsPerDay;
    int64_t rest = total % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    int64_t year = 0;
    LocalDateTime result;
    CivilFromDays(days, year, result.month, result.day);
    if (!IsInYearRange(year))
        return InvalidDateTime();
    result.year = static_cast<int>(year);
    result.hour = static_cast<int>(rest / 3600);
    result.minute = static_cast<int>(rest / 60 % 60);
    result.second = static_cast<int>(rest % 60);
    return result;
}

// The one place that asks the platform's time-zone rules (TZ and the zone database).
LocalDateTime UtcToLocal(int64_t utcSeconds)
{
    if (utcSeconds < std::numeric_limits<time_t>::min() || utcSeconds > std::numeric_limits<time_t>::max())
        return InvalidDateTime();
    const time_t instant = static_cast<time_t>(utcSeconds);
    tm local{};
    if (!localtime_r(&instant, &local))
        return InvalidDateTime();
    const int64_t year = local.tm_year + 1900LL;
    if (!IsInYearRange(year))
        return InvalidDateTime();
    LocalDateTime result;
    result.year = static_cast<int>(year);
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second shows as :59
    return result;
}

LocalDateTime CurrentLocalDateTime()
{
    return UtcToLocal(static_cast<int64_t>(time(nullptr)));
}

std::u16string FormatDateText(const LocalDateTime& value)
{
    if (!value.valid || !HasRealFields(value))
        return u"Invalid DateTime";
    const int weekDay = WeekDay(DaysFromCivil(value.year, value.month, value.day));
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%s,%02d %s %d %02d:%02d:%02d", kDayText[weekDay], value.day,
                                kMonthText[value.month - 1], value.year, value.hour, value.minute, value.second);
    return text::FromAscii(std::string_view(buffer, n > 0 ? static_cast<size_t>(n) : 0));
}

void ParseDateHeader(ST_EML_HEADER_INFO& record, std::u16string_view value)
{
    if (!record.dateText.empty())
        return;
    value = text::Trim(value);
    const std::u16string_view asWritten = value;
    std::u16string_view plus;
    std::u16string_view minus;
    // Only a numeric zone is split off: the text after the last "+", else after the last "-".
    const size_t plusPos = value.rfind(u'+');
    const size_t minusPos = value.rfind(u'-');
    if (plusPos != std::u16string_view::npos && plusPos > 0) {
        plus = text::Trim(value.substr(plusPos + 1));
        value = value.substr(0, plusPos);
    } else if (minusPos != std::u16string_view::npos && minusPos > 0) {
        minus = text::Trim(value.substr(minusPos + 1));
        value = value.substr(0, minusPos);
    }
    int64_t utcSeconds = 0;
    if (ParseInternetTime(text::Trim(value), utcSeconds)) {
        LocalDateTime local = UtcToLocal(utcSeconds);
        int spanMinutes = 0;
        // A sender's 10:00 -0500 is 15:00 UTC: a negative zone's span is added, a positive one's subtracted.
        if (!minus.empty()) {
            if (ParseZoneOffset(minus, spanMinutes) >= 1)
                local = AddMinutes(local, spanMinutes);
        } else if (!plus.empty()) {
            if (ParseZoneOffset(plus, spanMinutes) >= 1)
                local = AddMinutes(local, -spanMinutes);
        }
        record.date = local;
        record.dateKnown = true;
        record.dateText = FormatDateText(local);
        return;
    }
    record.dateText = std::u16string(asWritten);
}
