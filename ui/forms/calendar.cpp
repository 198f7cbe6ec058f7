/*
 * Counts days on one continuous scale and derives weekdays and month lengths from it, so leap
 * years are handled in one place.
 */
#include "ui/forms/calendar.hpp"

namespace ts::ui {

std::int64_t days_from_epoch(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Years counted from March, so that the leap day ends the year.
    year -= month <= 2 ? 1 : 0;
    // Division truncates towards zero, so negative years are shifted first to round down: -1 gives
    // era -1.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t year_of_era = year - era * 400;
    const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

int first_weekday(const CalendarMonth& month) {
    // Day 0 was a Thursday, hence the 4. Before 1970 the remainder can be negative: December 1969
    // gives (-31 + 4) % 7 = -6, corrected to 1, a Monday.
    const std::int64_t weekday = (days_from_epoch(month.year, month.month, 1) + 4) % 7;
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

int days_in_month(const CalendarMonth& month) {
    const CalendarMonth next = next_month(month);
    return static_cast<int>(days_from_epoch(next.year, next.month, 1) -
                            days_from_epoch(month.year, month.month, 1));
}

CalendarMonth previous_month(CalendarMonth month) {
    if (month.month <= 1) return {month.year - 1, 12};
    return {month.year, month.month - 1};
}

CalendarMonth next_month(CalendarMonth month) {
    if (month.month >= 12) return {month.year + 1, 1};
    return {month.year, month.month + 1};
}

}  // namespace ts::ui
