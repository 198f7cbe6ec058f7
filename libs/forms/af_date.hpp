#pragma once
// Dates and times of AF date and time fields: reading what a user typed under
// a format text such as "mm/dd/yyyy" or "h:MM tt", and writing one back.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace ts::forms {

struct AfDateTime {
    std::int32_t year = 2000;
    std::uint32_t month = 1;
    std::uint32_t day = 1;
    std::uint32_t hour = 0;
    std::uint32_t minute = 0;
    std::uint32_t second = 0;
    friend bool operator==(const AfDateTime&, const AfDateTime&) = default;
};

// The date and time typed under `format`; nothing when the text does not
// give an existing one.
std::optional<AfDateTime> parse_af_date(std::string_view text, std::string_view format);

// `date` written in `format`; any date is accepted.
std::string format_af_date(const AfDateTime& date, std::string_view format);

// One step of parse_af_date: the number of one format field of `width`
// (0: free) taken from the front of `queue`. A joined field may split a run
// of digits typed together and put the rest back, setting `carry`.
// `group_left` counts this field's group from this field on, `next_width`
// is the width of the following field (0 when none).
std::optional<std::uint32_t> take_date_number(std::deque<std::string>& queue, bool& carry,
                                              std::size_t width, bool joined,
                                              std::size_t group_left, std::size_t next_width);

}  // namespace ts::forms
