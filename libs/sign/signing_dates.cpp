/*
 * Converts between calendar fields and seconds since 1970 and reads PDF date strings.
 * parse_pdf_date fills the fields and, if an offset follows, turns them into seconds through
 * days_from_civil, applies the offset and lets utc_from_unix_seconds build the result. Both
 * calendar conversions count years from March and rely on floor_div to stay right before 1970.
 */
#include "sign/signing_dates.hpp"

namespace ts::sign {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Rounds down where C++ division truncates toward zero: -1 / 86400 is 0, but the result here is
// -1, the day before the epoch.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool is_date_digit(char c) { return c >= '0' && c <= '9'; }

// Empty text gives 0 and length is not checked against overflow; callers pass two or four
// characters.
std::optional<std::int32_t> digits(std::string_view text) {
    std::int32_t value = 0;
    for (char c : text) {
        if (!is_date_digit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Days since 1970-01-01 of a proleptic Gregorian date (the era computation,
// years counted from March). Months outside 1-12 carry into the year and
// days outside the month run on into the next, so unchecked fields give a
// date rather than nonsense.
std::int64_t days_from_civil(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Month 13 adds a year and becomes 1; month 0 takes one off and becomes 12. The year must be
    // adjusted first, while month still has its original value.
    year += floor_div(month - 1, 12);
    month = month - 1 - 12 * floor_div(month - 1, 12) + 1;
    // January and February count toward the previous year, which puts the leap day last.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = floor_div(year, 400);
    const std::int64_t year_of_era = year - era * 400;
    // Days before the month, from 1 March: April gives (153 + 2) / 5 = 31, January (1530 + 2) / 5
    // = 306.
    const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468 + (day - 1);
}

}  // namespace

std::optional<std::int32_t> parse_signed_two_digits(std::string_view two) {
    if (two.size() != 2) return std::nullopt;
    if ((two[0] == '+' || two[0] == '-') && is_date_digit(two[1])) {
        const std::int32_t digit = two[1] - '0';
        return two[0] == '-' ? -digit : digit;
    }
    return digits(two);
}

UtcDateTime utc_from_unix_seconds(std::int64_t seconds) {
    const std::int64_t days = floor_div(seconds, kSecondsPerDay);
    const std::int64_t time_of_day = seconds - days * kSecondsPerDay;
    const std::int64_t z = days + 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t day_of_era = z - era * 146097;
    // Takes out leap days before dividing. For the era's last day, 146096, this is (146096 - 100 +
    // 4 - 1) / 365 = 399; without the last term it would be 400.
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t mp = (5 * day_of_year + 2) / 153;
    const std::int64_t day = day_of_year - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
    return UtcDateTime{static_cast<std::int32_t>(year),
                       static_cast<std::int32_t>(month),
                       static_cast<std::int32_t>(day),
                       static_cast<std::int32_t>(time_of_day / 3600),
                       static_cast<std::int32_t>(time_of_day % 3600 / 60),
                       static_cast<std::int32_t>(time_of_day % 60)};
}

std::optional<UtcDateTime> parse_pdf_date(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    if (text.starts_with("D:")) text.remove_prefix(2);
    if (text.size() < 4) return std::nullopt;
    const auto year = digits(text.substr(0, 4));
    if (!year || *year == 0) return std::nullopt;
    UtcDateTime t{*year, 1, 1, 0, 0, 0};
    std::size_t pos = 4;
    // Missing fields keep their defaults and a lone trailing digit is ignored, but a pair that is
    // not numeric rejects the whole date. Ranges are not checked.
    for (std::int32_t* field : {&t.month, &t.day, &t.hour, &t.minute, &t.second}) {
        if (text.size() < pos + 2) break;
        const auto value = digits(text.substr(pos, 2));
        if (!value) return std::nullopt;
        *field = *value;
        pos += 2;
    }
    if (text.size() <= 14 || (text[14] != '+' && text[14] != '-')) return t;
    // Hours start at 15 and minutes at 18, skipping whatever character separates them. Missing or
    // unreadable parts count as zero.
    const auto offset_part = [&](std::size_t at) -> std::int64_t {
        if (text.size() < at + 2) return 0;
        return parse_signed_two_digits(text.substr(at, 2)).value_or(0);
    };
    const std::int64_t offset = offset_part(15) * 3600 + offset_part(18) * 60;
    const std::int64_t local = days_from_civil(t.year, t.month, t.day) * kSecondsPerDay +
                               std::int64_t{t.hour} * 3600 + std::int64_t{t.minute} * 60 + t.second;
    // A plus sign means local time is ahead of UTC, so 00:30 at +01'00' becomes 23:30 on the
    // previous day.
    return utc_from_unix_seconds(text[14] == '+' ? local - offset : local + offset);
}

}  // namespace ts::sign
