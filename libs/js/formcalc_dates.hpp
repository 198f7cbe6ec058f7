#pragma once
// FormCalc dates: day numbers (day 1 is 1900-01-01, proleptic Gregorian) and
// the date pictures that read and write them ("YYYY-MM-DD", "MMM D, YYYY").
#include <cstdint>
#include <string>
#include <string_view>

namespace ts::js {

struct CivilDate {
    std::int64_t year = 0;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    bool operator==(const CivilDate&) const = default;
};

struct ParsedDate {
    bool valid = false;
    CivilDate date;
};

std::int64_t day_number_from_civil(std::int64_t year, int month, int day);
CivilDate civil_from_day_number(std::int64_t day_number);

// Day numbers whose dates the pictures may write: |n| below 100,000,000.
inline constexpr double kMaxDayNumber = 100'000'000;

ParsedDate parse_date_picture(std::string_view text, std::string_view picture);
std::string format_date_picture(const CivilDate& date, std::string_view picture);

}  // namespace ts::js
