#pragma once
// Calendar arithmetic of the date picker, in the proleptic Gregorian
// calendar.
#include <cstdint>

namespace ts::ui {

struct CalendarDate {
    std::int32_t year = 1970;
    std::int32_t month = 1;  // 1 to 12
    std::int32_t day = 1;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

struct CalendarMonth {
    std::int32_t year = 1970;
    std::int32_t month = 1;
    friend bool operator==(const CalendarMonth&, const CalendarMonth&) = default;
};

// Days from 1 January 1970 to the day (negative before it).
std::int64_t days_from_epoch(std::int64_t year, std::int64_t month, std::int64_t day);

// The weekday of the month's 1st, Sunday 0.
int first_weekday(const CalendarMonth& month);

int days_in_month(const CalendarMonth& month);

CalendarMonth previous_month(CalendarMonth month);
CalendarMonth next_month(CalendarMonth month);

}  // namespace ts::ui
