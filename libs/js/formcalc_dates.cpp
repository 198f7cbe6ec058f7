/*
 * Turns day numbers into calendar dates and back, and reads and writes dates as text under a
 * picture. Both conversions count years from 1 March, so that a leap day falls at the end of the
 * counted year, and split time into 400-year eras that repeat exactly. The picture functions walk
 * the picture run by run through field_letter and run_length, and the weekday field goes back
 * through day_number_from_civil. Reading reports failure through ParsedDate::valid, and no state
 * is kept between calls.
 */
#include "js/formcalc_dates.hpp"

#include <fmt/format.h>

#include <array>

#include "js/formcalc_lexer.hpp"
#include "js/text_cut.hpp"

namespace ts::js {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// Days from 0000-03-01 to 1899-12-31.
constexpr std::int64_t kEpochShift = 693'900;
// 400 years hold 400 * 365 = 146,000 days plus 97 leap days.
constexpr std::int64_t kDaysPerEra = 146'097;

// Rounds toward minus infinity, where plain division rounds toward zero. Dates before the first
// era need this: floor_div(-1, 146097) is -1, which leaves a day of the era of 146,096 instead of
// a negative one.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool is_leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int month_length(std::int64_t year, int month) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return is_leap(year) ? 29 : 28;
        default:
            return 31;
    }
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The letter a picture run stands for: D, M, Y in either case, E only as
// capital E; 0 for every other character.
char field_letter(char c) {
    const char u = upper(c);
    if (u == 'D' || u == 'M' || u == 'Y') return u;
    return c == 'E' ? 'E' : 0;
}

// The length of the run of `letter` starting at i.
std::size_t run_length(std::string_view picture, std::size_t i, char letter) {
    std::size_t end = i;
    while (end < picture.size() && field_letter(picture[end]) == letter) ++end;
    return end - i;
}

// 0 (Sunday) to 6.
int weekday_of(std::int64_t day_number) { return static_cast<int>(((day_number % 7) + 7) % 7); }

bool starts_with_ascii_ci(std::string_view text, std::string_view word) {
    return text.size() >= word.size() && ascii_iequals(text.substr(0, word.size()), word);
}

}  // namespace

CivilDate civil_from_day_number(std::int64_t n) {
    const std::int64_t z = n + kEpochShift;
    const std::int64_t era = floor_div(z, kDaysPerEra);
    const std::int64_t doe = z - era * kDaysPerEra;
    // The year of the era, 0 to 399. The corrections take out the leap days passed so far, so that
    // dividing by 365 lands on the right year. For day number 1, doe is 109,513 and (109,513 - 75
    // + 2 - 0) / 365 gives 299.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, and 153 days is the length of March to July and again of
    // August to December. For day number 1, doy is 306 and mp is 10, which gives day 1, month 1
    // and year 299 + 1600 + 1 = 1900.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + 400 * era + (month <= 2 ? 1 : 0), month, day};
}

// Undoes civil_from_day_number. The day is simply added, so day 0 gives the last day of the month
// before, but the month must be 1 to 12.
std::int64_t day_number_from_civil(std::int64_t y, int m, int d) {
    if (m <= 2) --y;
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t yoe = y - 400 * era;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = 365 * yoe + yoe / 4 - yoe / 100 + doy;
    return kDaysPerEra * era + doe - kEpochShift;
}

std::string format_date_picture(const CivilDate& date, std::string_view picture) {
    std::string out;
    std::size_t i = 0;
    while (i < picture.size()) {
        const char letter = field_letter(picture[i]);
        if (!letter) {
            out += picture[i++];
            continue;
        }
        const std::size_t run = run_length(picture, i, letter);
        i += run;
        switch (letter) {
            case 'D':
                out += run == 1 ? fmt::format("{}", date.day) : fmt::format("{:02}", date.day);
                break;
            case 'M':
                if (run == 1) {
                    out += fmt::format("{}", date.month);
                } else if (run == 2) {
                    out += fmt::format("{:02}", date.month);
                } else {
                    // The month indexes the table unchecked, so date.month must be 1 to 12 here.
                    const std::string_view name = kMonths[static_cast<std::size_t>(date.month - 1)];
                    out += run == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'Y':
                if (run <= 2) {
                    // Adding 100 keeps the remainder from going negative for years below zero: -5
                    // gives 95.
                    out += fmt::format("{:02}", ((date.year % 100) + 100) % 100);
                } else {
                    out += fmt::format("{:04}", date.year);
                }
                break;
            default: {  // E
                const int weekday =
                    weekday_of(day_number_from_civil(date.year, date.month, date.day));
                const std::string_view name = kWeekdays[static_cast<std::size_t>(weekday)];
                if (run <= 2) {
                    // The number counts from Sunday as 1, so a Tuesday is written as 3.
                    out += fmt::format("{}", weekday + 1);
                } else {
                    out += run == 3 ? name.substr(0, 3) : name;
                }
                break;
            }
        }
    }
    return out;
}

ParsedDate parse_date_picture(std::string_view raw_text, std::string_view picture) {
    const std::string_view text = trim_unicode(raw_text);
    std::size_t p = 0;
    // Stays empty until a Y run is read, so that a picture without a year fails below, while a
    // missing month or day counts as 1.
    std::optional<std::int64_t> year;
    int month = 1;
    int day = 1;
    std::size_t i = 0;
    while (i < picture.size()) {
        const char letter = field_letter(picture[i]);
        if (letter == 'D' || letter == 'M' || letter == 'Y') {
            const std::size_t run = run_length(picture, i, letter);
            i += run;
            if (letter == 'M' && run >= 3) {
                bool matched = false;
                for (std::size_t m = 0; m < kMonths.size() && !matched; ++m) {
                    // The full name goes first: if Sep were tried first on September, "tember"
                    // would be left for the next part of the picture.
                    for (const std::string_view name : {kMonths[m], kMonths[m].substr(0, 3)}) {
                        if (starts_with_ascii_ci(text.substr(p), name)) {
                            month = static_cast<int>(m + 1);
                            p += name.size();
                            matched = true;
                            break;
                        }
                    }
                }
                if (!matched) return {};
                continue;
            }
            // A single letter still takes two digits, so D reads both 5 and 12. Longer runs take
            // at most one digit per letter; fewer digits will do, but not none.
            const std::size_t max_digits = run <= 2 ? 2 : run;
            std::int64_t value = 0;
            std::size_t digits = 0;
            while (digits < max_digits && p < text.size() && text[p] >= '0' && text[p] <= '9') {
                // A run of more than 18 letters cannot overflow: the value is
                // checked against the range below and stops growing past it.
                if (value < 1'000'000'000'000) value = value * 10 + (text[p] - '0');
                ++p;
                ++digits;
            }
            if (digits == 0) return {};
            if (letter == 'D') {
                // The cap keeps the cast to int in range and still fails the checks below: day 123
                // becomes 99, past the end of every month.
                day = static_cast<int>(std::min<std::int64_t>(value, 99));
            } else if (letter == 'M') {
                month = static_cast<int>(std::min<std::int64_t>(value, 99));
            } else {
                // Short years split at 50: 49 becomes 2049 and 50 becomes 1950.
                year = run <= 2 ? value + (value > 49 ? 1900 : 2000) : value;
            }
            continue;
        }
        // Everything else, a run of E included, has to match the text character by character. Text
        // left over when the picture ends is ignored.
        if (p >= text.size() || text[p] != picture[i]) return {};
        ++p;
        ++i;
    }
    if (!year || *year < -200'000 || *year > 200'000) return {};
    // Has to come before the day check, since month_length gives 31 days to a month number it does
    // not know.
    if (month < 1 || month > 12) return {};
    if (day < 1 || day > month_length(*year, month)) return {};
    return {true, {*year, month, day}};
}

}  // namespace ts::js
