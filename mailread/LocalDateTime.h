#pragma once

#include <compare>
#include <cstdint>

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

    friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};
