/*
 * Checks the way from a Date header to the time and text the list shows. parseDateHeader is tested
 * as a whole, and the steps behind such a result are tested singly: parseInternetTime for text to
 * UTC seconds, parseZoneOffset for numeric zones, utcToLocal for the local clock, and
 * formatDateText for the shown text. The last tests cover resetHeaderRecord and mayGoOn on the
 * same record type. Results in local time depend on the zone of the process, so the tests that
 * need one use a fixture that sets it before the test body runs.
 */
#include "mailread/MessageHeader.h"
#include "mailread/MessageDates.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TempDir.h"
#include "base/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// In this POSIX notation the sign is reversed: CET-1 is one hour ahead of UTC. Summer time runs
// from the last Sunday of March to the last Sunday of October, where "/3" puts the change at 03:00
// local time instead of the default 02:00.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// The zone is a member, so it is set for as long as the fixture object lives, and gtest makes a
// new object for each test.
class MessageDatesTest : public ::testing::Test {
protected:
    ScopedTimeZone m_zone{kCentralEurope};
};

// With local time equal to UTC, only the header's own zone can move a date over the limits of the
// year range, and the local clock makes no summer time jumps.
class MessageDatesUtcTest : public ::testing::Test {
protected:
    ScopedTimeZone m_zone{"UTC0"};
};

// Sets the valid flag without checking the fields, which lets a test pass month 13 and see whether
// formatDateText notices by itself.
LocalDateTime at(int year, int month, int day, int hour, int minute, int second)
{
    return LocalDateTime{year, month, day, hour, minute, second, true};
}

LocalDateTime invalid()
{
    LocalDateTime value;
    value.valid = false;
    return value;
}

// dateKnown means that the header could be parsed, not that the date is in range: year 50 gives
// "Invalid DateTime" with dateKnown true.
struct HeaderCase {
    const char* value;
    const char* dateText;  // what the list shows
    bool dateKnown;
};

void expectHeaderCases(const std::vector<HeaderCase>& cases)
{
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.value);
        MessageHeader record;
        // Taken before parsing, because an unreadable header must leave the record's date exactly
        // as it was.
        const LocalDateTime listingTime = record.date;
        parseDateHeader(record, U16(c.value));
        EXPECT_EQ(text::toUtf8(record.dateText), c.dateText);
        EXPECT_EQ(record.dateKnown, c.dateKnown);
        if (c.dateKnown) {
            // Text and date are set together; this catches a text made from the header's own clock
            // time instead of the converted one.
            EXPECT_EQ(formatDateText(record.date), record.dateText);
        } else {
            EXPECT_EQ(record.date, listingTime);
        }
    }
}

TEST_F(MessageDatesTest, DateHeaderBecomesLocalTimeAndText)
{
    // For example, 10:00 +0200 is 08:00 UTC and so 09:00 in winter here, while 10:00 PDT is 17:00
    // UTC and shows as 18:00. Two-digit years up to 49 belong to 2000 and 50 to 1950; a
    // three-digit year is added to 1900, so 119 is 2019. Four digits are taken as written, which
    // is why 0050 stays year 50 and falls out of range.
    expectHeaderCases({
        // Numeric zones: a positive one is subtracted, a negative one added (local is UTC+1 in winter).
        {"Tue, 01 Jan 2019 10:00:00 +0200", "Tue,01 Jan 2019 09:00:00", true},
        {"Tue, 01 Jan 2019 10:00:00 -0500", "Tue,01 Jan 2019 16:00:00", true},
        {"Tue, 01 Jan 2019 10:00:00 +0000", "Tue,01 Jan 2019 11:00:00", true},
        {"Tue, 01 Jan 2019 10:00:00 -0000", "Tue,01 Jan 2019 11:00:00", true},
        {"  Tue, 01 Jan 2019 10:00:00 +0200  ", "Tue,01 Jan 2019 09:00:00", true},
        {"Tue, 01 Jan 2019 10:00:00 +0530 (IST)", "Tue,01 Jan 2019 05:30:00", true},
        // Zone names stay with the parser.
        {"Tue, 01 Jan 2019 10:00:00 GMT", "Tue,01 Jan 2019 11:00:00", true},
        {"Tue, 01 Jan 2019 10:00:00", "Tue,01 Jan 2019 11:00:00", true},
        {"Tue, 01 Jan 2019 10:00:00 EST", "Tue,01 Jan 2019 16:00:00", true},
        {"Tue, 01 Jan 2019 10:00:00 PDT (Pacific)", "Tue,01 Jan 2019 18:00:00", true},
        // Summer dates use the summer offset in force at that instant.
        {"Mon, 15 Jul 2019 10:00:00 +0000", "Mon,15 Jul 2019 12:00:00", true},
        {"Mon, 15 Jul 2019 10:00:00 GMT", "Mon,15 Jul 2019 12:00:00", true},
        // Short years.
        {"1 Jan 19 10:00 GMT", "Tue,01 Jan 2019 11:00:00", true},
        {"1 Jan 49 10:00 GMT", "Fri,01 Jan 2049 11:00:00", true},
        {"1 Jan 50 10:00 GMT", "Sun,01 Jan 1950 11:00:00", true},
        {"1 Jan 119 10:00 GMT", "Tue,01 Jan 2019 11:00:00", true},
        // A leap second is read as :59; the day name is not checked.
        {"Mon, 31 Dec 2018 22:59:60 +0000", "Mon,31 Dec 2018 23:59:59", true},
        {"Fri, 01 Jan 2019 10:00:00 GMT", "Tue,01 Jan 2019 11:00:00", true},
        // Leap days.
        {"29 Feb 2020 10:00 GMT", "Sat,29 Feb 2020 11:00:00", true},
        {"29 Feb 2000 10:00 GMT", "Tue,29 Feb 2000 11:00:00", true},
        // Parsed, but outside the years a date can hold.
        {"01 Jan 0050 10:00:00 GMT", "Invalid DateTime", true},
        // Unreadable: the header's own trimmed text is shown and the listing time kept.
        {"  soon ", "soon", false},
        {"1-Jan-2019 10:00:00", "1-Jan-2019 10:00:00", false},  // its tail is taken for a zone
        {"29 Feb 2019 10:00 GMT", "29 Feb 2019 10:00 GMT", false},
        {"29 Feb 1900 10:00 GMT", "29 Feb 1900 10:00 GMT", false},
        {"31 Apr 2019 10:00 GMT", "31 Apr 2019 10:00 GMT", false},
        {"", "", false},
    });
}

// The zone gives the instant first; the local rules of that instant follow
// (summer time starts 31 Mar 2019 01:00 UTC and ends 27 Oct 2019 01:00 UTC).
TEST_F(MessageDatesTest, NumericZoneNearAChangeOfSummerTime)
{
    // 03:30 +0200 on 31 March is 01:30 UTC, half an hour after the change, so it shows as 03:30.
    // In October, 00:30 UTC and 01:30 UTC both show as 02:30, the first in summer time and the
    // second in winter time. Applying the offset to local fields instead of the instant would get
    // these rows wrong.
    expectHeaderCases({
        {"Sun, 31 Mar 2019 02:30:00 +0200", "Sun,31 Mar 2019 01:30:00", true},
        {"Sun, 31 Mar 2019 03:30:00 +0200", "Sun,31 Mar 2019 03:30:00", true},
        {"Sat, 30 Mar 2019 21:30:00 -0300", "Sun,31 Mar 2019 01:30:00", true},
        {"Sat, 26 Oct 2019 23:30:00 -0200", "Sun,27 Oct 2019 02:30:00", true},
        {"Sun, 27 Oct 2019 02:30:00 +0200", "Sun,27 Oct 2019 02:30:00", true},
        {"Sun, 27 Oct 2019 03:30:00 +0200", "Sun,27 Oct 2019 02:30:00", true},
        // "05:30" is read as 5 hours: the colon ends the minutes.
        {"Sun, 31 Mar 2019 05:30:00 +05:30", "Sun,31 Mar 2019 01:30:00", true},
    });
}

TEST_F(MessageDatesUtcTest, ZoneSpanPushingPastTheYearRangeIsInvalid)
{
    // 23:30 -0100 on the last day of 9999 is 00:30 in year 10000, and 00:30 +0100 on the first day
    // of year 100 falls back into year 99. With +0030 the result is exactly midnight on 1 January
    // 100, the first moment still allowed.
    expectHeaderCases({
        {"31 Dec 9999 23:30:00 +0000", "Fri,31 Dec 9999 23:30:00", true},
        {"31 Dec 9999 23:30:00 -0100", "Invalid DateTime", true},
        {"01 Jan 0100 00:30:00 +0100", "Invalid DateTime", true},
        {"01 Jan 0100 00:30:00 +0030", "Fri,01 Jan 100 00:00:00", true},
    });
}

TEST_F(MessageDatesTest, FirstDateHeaderThatGivesTextWins)
{
    // What blocks a second header is the text already in the record, not a known date: "soon"
    // cannot be read as a date, yet the good header after it is ignored.
    MessageHeader record;
    parseDateHeader(record, u"Tue, 01 Jan 2019 10:00:00 +0200");
    parseDateHeader(record, u"Wed, 02 Jan 2019 10:00:00 +0200");
    EXPECT_EQ(record.dateText, u"Tue,01 Jan 2019 09:00:00");
    EXPECT_EQ(record.date, at(2019, 1, 1, 9, 0, 0));

    MessageHeader unreadableFirst;
    const LocalDateTime listingTime = unreadableFirst.date;
    parseDateHeader(unreadableFirst, u"soon");
    parseDateHeader(unreadableFirst, u"Wed, 02 Jan 2019 10:00:00 +0200");
    EXPECT_EQ(unreadableFirst.dateText, u"soon");
    EXPECT_FALSE(unreadableFirst.dateKnown);
    EXPECT_EQ(unreadableFirst.date, listingTime);
}

TEST(ParseInternetTime, AcceptedForms)
{
    struct Case {
        const char* text;
        int64_t utc;
    };
    // Most rows write this one instant in different ways, so a zone name can be checked by adding
    // its hours: 5:00 EST is 5 + 5 and 6:00 EDT is 6 + 4.
    const int64_t tenAm = 1546336800;  // 2019-01-01 10:00:00 UTC
    // Second 60 gives the same value as second 59. Year 0 is accepted here, although a
    // LocalDateTime cannot hold it; that limit comes in only with the conversion to local time.
    const std::vector<Case> cases = {
        {"Tue, 01 Jan 2019 10:00:00", tenAm},
        {"Tue,01 Jan 2019 10:00:00", tenAm},
        {"Tue , 01 Jan 2019 10:00:00", tenAm},
        {"Tue ,01 Jan 2019 10:00:00", tenAm},
        {"Tue 01 Jan 2019 10:00:00", tenAm},
        {"tuesday, 1 january 2019 10:00", tenAm},
        {"TUE,\t01\tJAN\t2019\t10:00:00\tGMT", tenAm},
        {"01 Jan 2019 10:00:00 UT", tenAm},
        {"01 Jan 2019 10:00:00 utc", tenAm},
        {"01 Jan 2019 10:00:00 Z", tenAm},
        {"01 Jan 2019 10:00:00 (no zone)", tenAm},
        {"01 Jan 2019 10:00:00 GMT (a (nested) comment)", tenAm},
        {"01 Jan 2019 5:00:00 EST", tenAm},
        {"01 Jan 2019 6:00:00 EDT", tenAm},
        {"01 Jan 2019 04:00:00 CST", tenAm},
        {"01 Jan 2019 05:00:00 CDT", tenAm},
        {"01 Jan 2019 03:00:00 MST", tenAm},
        {"01 Jan 2019 04:00:00 MDT", tenAm},
        {"01 Jan 2019 02:00:00 PST", tenAm},
        {"01 Jan 2019 03:00:00 PDT", tenAm},
        {"31 Dec 2018 23:00:00 EST", tenAm - 6 * 3600},  // crosses into the next year
        {"01 Jan 1970 00:00:00", 0},
        {"31 Dec 1969 23:59:59", -1},
        {"01 Jan 0100 00:00:00", -59011459200},
        {"31 Dec 9999 23:59:60", 253402300799},
        {"01 Jan 0000 00:00:00", -62167219200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Success has to be read from the return value, since 0 and -1 are real times here; 42 is
        // the result of no row, so a value that was never written is noticed.
        int64_t utc = 42;
        EXPECT_TRUE(parseInternetTime(U16(c.text), utc));
        EXPECT_EQ(utc, c.utc);
    }
}

TEST(ParseInternetTime, RejectedForms)
{
    // The whole text has to match, so anything left over after the time, zone or comment is an
    // error. The +0200 row is no loss for real headers: parseDateHeader handles numeric zones, as
    // the tests above show.
    const std::vector<std::u16string> cases = {
        u"",
        u"soon",
        u"01 Jan 2019",                               // no time
        u"01 Jan 2019 10",                            // no minutes
        u"01 Jan 2019 10:0",                          // one-digit minute
        u"01 Jan 2019 10:00:0",                       // one-digit second
        u"01 Jan 2019 100:00",                        // three-digit hour
        u"01 Jan 2019 24:00",                         // hour out of range
        u"01 Jan 2019 10:60",                         // minute out of range
        u"01 Jan 2019 10:00:61",                      // second out of range
        u"00 Jan 2019 10:00",                         // day zero
        u"32 Jan 2019 10:00",                         // day out of range
        u"001 Jan 2019 10:00",                        // three-digit day
        u"01 Jan 2 10:00",                            // one-digit year
        u"01 Jan 12019 10:00",                        // five-digit year
        u"01 Janu 2019 10:00",                        // not a month
        u"Jan 01 2019 10:00",                         // month first
        u"Tues, 01 Jan 2019 10:00",                   // not a day name
        u"Tue01 Jan 2019 10:00",                      // day name glued to the day
        u", 01 Jan 2019 10:00",                       // comma without a day name
        u"Tue,, 01 Jan 2019 10:00",                   // two commas
        u"01Jan 2019 10:00",                          // glued tokens
        u"01 Jan 2019 10:00GMT",                      // zone glued to the time
        u"01 Jan 2019 10:00 XYZ",                     // unknown zone
        u"01 Jan 2019 10:00 GMT GMT",                 // two zones
        u"01 Jan 2019 10:00 (note) GMT",              // comment before the zone
        u"01 Jan 2019 10:00 (note) (more)",           // two comments
        u"01 Jan 2019 10:00 (unclosed",               // open comment
        u"01 Jan 2019 10:00 (a) b",                   // text after the comment
        u"01 Jan 2019 10:00 +0200",                   // numeric zones are split off before
        u"\u0661 Jan 2019 10:00",                    // not an ASCII digit
        u"01 Jan 2019 10:00:00:00",                   // extra time part
    };
    for (const std::u16string& c : cases) {
        SCOPED_TRACE(text::toUtf8(c));
        // Only the return value is checked after a failure; what utc then holds is not promised.
        int64_t utc = 42;
        EXPECT_FALSE(parseInternetTime(c, utc));
    }
}

// The zone text comes without its sign, so the result is a plain size: "0530" is 5 * 60 + 30 =
// 330. Hours and minutes are checked separately, and "0575" keeps its 5 hours while the 75 minutes
// count as none.
TEST(ParseZoneOffset, ReadsHoursAndMinutes)
{
    struct Case {
        const char* zone;
        int minutes;
        int span;  // -1: left untouched
    };
    const std::vector<Case> cases = {
        {"0530 (IST)", 330, 330},
        {"0000", 0, 0},
        {"08:00", 480, 480},  // the colon ends the minutes
        {"5", 0, -1},
        {"", 0, -1},
        {"12", 720, 720},
        {"0100", 60, 60},
        {"2400", 0, 0},     // hours past a day count as none
        {"0575", 300, 300}, // minutes past an hour count as none
        {"ab", 0, 0},
        {"0930extra", 570, 570},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // The -1 tells two zero results apart: "ab" sets the span to 0, but text shorter than two
        // characters leaves it alone.
        int span = -1;
        EXPECT_EQ(parseZoneOffset(U16(c.zone), span), c.minutes);
        EXPECT_EQ(span, c.span);
    }
}

TEST(FormatDateText, EnglishNamesAndPlainYear)
{
    struct Case {
        LocalDateTime value;
        const char* text;
    };
    // The day name is worked out from the date, and the year is printed without padding, so year
    // 100 has three digits. A default LocalDateTime is valid and stands for 30 December 1899. The
    // valid flag alone is not enough: month 13 and 29 February 2019 carry it and are still
    // refused.
    const std::vector<Case> cases = {
        {at(2019, 1, 1, 9, 0, 0), "Tue,01 Jan 2019 09:00:00"},
        {LocalDateTime{}, "Sat,30 Dec 1899 00:00:00"},
        {at(100, 1, 1, 0, 0, 0), "Fri,01 Jan 100 00:00:00"},
        {at(9999, 12, 31, 23, 59, 59), "Fri,31 Dec 9999 23:59:59"},
        {at(2020, 2, 29, 12, 5, 7), "Sat,29 Feb 2020 12:05:07"},
        {at(2019, 7, 15, 0, 0, 0), "Mon,15 Jul 2019 00:00:00"},
        {invalid(), "Invalid DateTime"},
        {at(2019, 13, 1, 0, 0, 0), "Invalid DateTime"},  // fields that name no real moment
        {at(2019, 2, 29, 0, 0, 0), "Invalid DateTime"},
        {at(99, 12, 31, 23, 59, 59), "Invalid DateTime"},  // years outside 100..9999
        {at(10000, 1, 1, 0, 0, 0), "Invalid DateTime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text::toUtf8(formatDateText(c.value)), c.text);
    }
}

TEST_F(MessageDatesTest, UtcToLocalFollowsTheRulesAtThatInstant)
{
    // One second before the change the clock shows 01:59:59, and at the change it shows 03:00:00;
    // the hour between does not exist.
    const int64_t springForward = 1553994000;  // 2019-03-31 01:00:00 UTC
    EXPECT_EQ(utcToLocal(springForward - 1), at(2019, 3, 31, 1, 59, 59));
    EXPECT_EQ(utcToLocal(springForward), at(2019, 3, 31, 3, 0, 0));
    EXPECT_EQ(utcToLocal(1546336800), at(2019, 1, 1, 11, 0, 0));

    EXPECT_FALSE(utcToLocal(253402300799).valid);  // 10000-01-01 00:59:59 local
    // One hour before year 100 in UTC would still be midnight on 1 January 100 here, so it takes
    // two hours to reach year 99.
    EXPECT_FALSE(utcToLocal(-59011459200 - 7200).valid);  // year 99
    // The ends of the integer range leave no room to add an offset, and must come back invalid
    // instead of wrapping round to some date.
    EXPECT_FALSE(utcToLocal(std::numeric_limits<int64_t>::max()).valid);
    EXPECT_FALSE(utcToLocal(std::numeric_limits<int64_t>::min()).valid);
}

TEST_F(MessageDatesUtcTest, ResetGivesListingTimeAndEmptyFields)
{
    MessageHeader record;
    RunControl control;
    // The pointer is the one thing set here that the reset must leave alone; otherwise a record
    // would lose its link to the run that can stop it.
    record.runControl = &control;
    record.from = u"a";
    record.dateText = u"b";
    record.subject = u"c";
    record.to = u"d";
    record.attachments = u"e";
    record.messageId = u"f";
    record.filePath = u"g";
    record.attachmentNames.insert(u"e");
    record.dateKnown = true;
    record.date = at(2000, 1, 1, 0, 0, 0);

    // The reset takes the current time, so it can only be bracketed by two clock readings. In a
    // zone with summer time the clock could step back between them.
    const LocalDateTime before = currentLocalDateTime();
    resetHeaderRecord(record);
    const LocalDateTime after = currentLocalDateTime();

    EXPECT_TRUE(record.date.valid);
    EXPECT_LE(before, record.date);
    EXPECT_LE(record.date, after);
    EXPECT_FALSE(record.dateKnown);
    EXPECT_TRUE(record.from.empty() && record.dateText.empty() && record.subject.empty() && record.to.empty() &&
                record.attachments.empty() && record.messageId.empty() && record.filePath.empty());
    EXPECT_TRUE(record.attachmentNames.empty());
    EXPECT_EQ(record.runControl, &control);

    // A new record has no run control, and mayGoOn must read that as permission to continue.
    const MessageHeader fresh;
    EXPECT_EQ(fresh.runControl, nullptr);
    EXPECT_TRUE(mayGoOn(fresh));
    EXPECT_FALSE(fresh.dateKnown);
    EXPECT_TRUE(fresh.date.valid);
}

TEST(MayGoOn, FollowsTheRecordsRunControl)
{
    MessageHeader record;
    RunControl control;
    record.runControl = &control;
    EXPECT_TRUE(mayGoOn(record));
    // The stop comes after the pointer was stored, so the record has to ask the control each time
    // and not remember an earlier answer.
    control.stop();
    EXPECT_FALSE(mayGoOn(record));
}

}  // namespace
