#pragma once

#include <tuple>

// A local calendar date and time to the second with a validity status.
// Default-constructed it is 30 December 1899 00:00:00, valid (the "zero" date).
struct LocalDateTime {
    int year = 1899;
    int month = 12;  // 1..12
    int day = 30;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool valid = true;

    // The day as yyyymmdd, so that a range of days is a range of integers.
    int dayNumber() const { return year * 10000 + month * 100 + day; }

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
    friend bool operator<(const LocalDateTime& a, const LocalDateTime& b)
    {
        return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second, a.valid) <
               std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second, b.valid);
    }
    friend bool operator>(const LocalDateTime& a, const LocalDateTime& b) { return b < a; }
    friend bool operator<=(const LocalDateTime& a, const LocalDateTime& b) { return !(b < a); }
    friend bool operator>=(const LocalDateTime& a, const LocalDateTime& b) { return !(a < b); }
};
