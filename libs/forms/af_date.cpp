/*
 * Reads typed dates and times against a format and writes them back. Parsing runs in two halves:
 * typed_parts breaks the text into digit runs, a month word and am/pm marks, and format_fields
 * turns the format into an ordered list of fields. parse_af_date then walks the fields, taking
 * numbers from the front of one shared queue through take_date_number, and checks the result at
 * the end. Separators are not compared, so "1-2-2024" fits "m/d/yyyy". format_af_date is
 * independent and works on runs of equal letters.
 */
#include "forms/af_date.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <array>
#include <limits>
#include <vector>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace ts::forms {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
char32_t ascii_lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; }

// Non-ASCII digits and other numerals count as word characters, because the parser takes numbers
// from ASCII digits alone. An underscore or punctuation ends a token.
bool is_word_char(char32_t c) {
    if (is_ascii_letter(c)) return true;
    if (c < 0x80) return false;
    const auto type = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(c)));
    return u_isUAlphabetic(static_cast<UChar32>(c)) || type == U_DECIMAL_DIGIT_NUMBER ||
           type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// 1..12 when `word` (three characters or more) begins a month name.
std::optional<std::uint32_t> month_of_word(const std::u32string& word) {
    // Three letters already tell the twelve names apart, so the first match is the sole one.
    // "Sept" gives 9; a word longer than the name never matches it.
    if (word.size() < 3) return std::nullopt;
    for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
        const std::string_view name = kMonthNames[m];
        if (word.size() > name.size()) continue;
        bool match = true;
        for (std::size_t i = 0; i < word.size() && match; ++i) {
            match = ascii_lower(word[i]) == ascii_lower(static_cast<unsigned char>(name[i]));
        }
        if (match) return static_cast<std::uint32_t>(m + 1);
    }
    return std::nullopt;
}

// An unsigned 32-bit decimal with an optional leading "+".
std::optional<std::uint32_t> read_unsigned(std::string_view digits) {
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after every digit, which also keeps the 64-bit value from overflowing.
        // 4294967295 passes, 4294967296 does not.
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// Numbers stay as text because their digit count, leading zeros included, decides later whether a
// run is split. If several month words are typed, the last one counts.
struct TypedParts {
    std::deque<std::string> numbers;
    std::optional<std::uint32_t> month_word;
    bool pm = false;
    bool am = false;
    // A word other than a day-half marker (a, p, m, am, pm).
    bool other_word = false;
};

bool is_day_half_word(const std::u32string& word) {
    return word == U"a" || word == U"p" || word == U"m" || word == U"am" || word == U"pm";
}

TypedParts typed_parts(std::string_view text) {
    TypedParts parts;
    std::string lower;
    lower.reserve(text.size());
    for (const char c : text) lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
    parts.am = lower.find("am") != std::string::npos;
    parts.pm = lower.find("pm") != std::string::npos;
    // Accepts a lone trailing "p" after a digit, with or without white space: in "2 p" the scan
    // steps back over the space and finds the 2. A word that ends in "p" doesn't count.
    if (!parts.pm && !lower.empty() && lower.back() == 'p') {
        std::size_t i = lower.size() - 1;
        while (i > 0 && base::is_white_space(static_cast<unsigned char>(lower[i - 1]))) --i;
        parts.pm = i > 0 && is_ascii_digit(static_cast<unsigned char>(lower[i - 1]));
    }

    std::string digits;
    std::u32string word;
    // Closes the current token; at most one of digits and word is filled at this point. The clear
    // also makes digits usable again after its content was moved out.
    auto end_token = [&] {
        if (!digits.empty()) parts.numbers.push_back(std::move(digits));
        if (auto month = month_of_word(word)) parts.month_word = month;
        if (!word.empty()) {
            std::u32string lower;
            for (const char32_t c : word) lower.push_back(ascii_lower(c));
            parts.other_word = parts.other_word || !is_day_half_word(lower);
        }
        digits.clear();
        word.clear();
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = base::next_code_point(text, pos);
        if (is_ascii_digit(c)) {
            // A change between digits and letters ends a token without any separator, so
            // "5Mar2024" gives 5, March and 2024.
            if (!word.empty()) end_token();
            digits.push_back(static_cast<char>(c));
        } else if (is_word_char(c)) {
            if (!digits.empty()) end_token();
            word.push_back(c);
        } else {
            end_token();
        }
    }
    // The last token has no separator after it, so it is closed here.
    end_token();
    return parts;
}

enum class DateFieldKind { Day, Month, Year, Hour, Minute, Second, Literal };

// One number expected by the format. A width of 0 accepts any length; joined means that the next
// field follows with no separator between, as in "mmdd". literal is used for digits written in the
// format itself.
struct FormatField {
    DateFieldKind kind;
    std::size_t width = 0;
    bool joined = false;
    std::uint32_t literal = 0;
};

// Case matters: "m" is the month and "M" the minute. Letters without a kind, such as "t", act as
// separators.
std::optional<DateFieldKind> kind_of_letter(char c) {
    switch (c) {
        case 'd':
            return DateFieldKind::Day;
        case 'm':
            return DateFieldKind::Month;
        case 'y':
            return DateFieldKind::Year;
        case 'H':
        case 'h':
            return DateFieldKind::Hour;
        case 'M':
            return DateFieldKind::Minute;
        case 's':
            return DateFieldKind::Second;
        default:
            return std::nullopt;
    }
}

// Each `from` becomes one space; built anew so long formats stay linear.
std::string replace_all(std::string_view text, std::string_view from) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.substr(at, from.size()) == from) {
            out.push_back(' ');
            at += from.size();
        } else {
            out.push_back(text[at++]);
        }
    }
    return out;
}

std::vector<FormatField> format_fields(std::string_view format) {
    // Weekday names carry no number, so they are blanked out. The longer run has to go first:
    // otherwise "dddd" would leave one "d" behind, which would be read as a day field.
    const std::string prepared = replace_all(replace_all(format, "dddd"), "ddd");
    std::vector<FormatField> fields;
    char run_letter = 0;
    std::size_t run_length = 0;
    bool in_literal = false;
    // Sets the width once the run's length is known. Only a run of two, or "yyyy", fixes a width;
    // "d" and "mmm" stay free. It must run before another field is pushed, as it writes to the
    // last one.
    auto end_run = [&] {
        if (run_letter == 0) return;
        std::size_t width = 0;
        if (run_length == 2) width = 2;
        if (run_length == 4 && run_letter == 'y') width = 4;
        fields.back().width = width;
        run_letter = 0;
        run_length = 0;
    };
    for (const char c : prepared) {
        if (const auto kind = kind_of_letter(c)) {
            in_literal = false;
            if (c == run_letter) {
                ++run_length;
                continue;
            }
            const bool after_letter = run_letter != 0;
            end_run();
            run_letter = c;
            run_length = 1;
            // A second run of the same kind directly after the first, as in "mmm mm", reuses that
            // field, and the later run's width replaces the earlier one.
            if (!fields.empty() && fields.back().kind == *kind) continue;
            // Marks the previous field, not the new one. "mmddyyyy" becomes month (2, joined), day
            // (2, joined) and year (4).
            if (after_letter) fields.back().joined = true;
            fields.push_back({*kind});
        } else if (c >= '0' && c <= '9') {
            const bool after_letter = run_letter != 0;
            end_run();
            if (!in_literal) {
                if (after_letter) fields.back().joined = true;
                fields.push_back({DateFieldKind::Literal});
                in_literal = true;
            }
            // The 64-bit product can't overflow because the stored value is capped at the 32-bit
            // maximum after each digit.
            std::uint64_t value =
                fields.back().literal * std::uint64_t{10} + static_cast<std::uint64_t>(c - '0');
            fields.back().literal = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
        } else {
            end_run();
            in_literal = false;
        }
    }
    end_run();
    return fields;
}

// 2000 is a leap year, 1900 is not.
bool is_leap(std::int64_t year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

std::uint32_t days_in_month(std::int64_t year, std::uint32_t month) {
    switch (month) {
        case 2:
            return is_leap(year) ? 29 : 28;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        default:
            return 31;
    }
}

}  // namespace

// With "mmddyyyy" and "03152024" typed, the month takes "03" and puts back "152024", the day takes
// "15" and puts back "2024", and the year then takes exactly four digits. carry tells the next
// call that the front of the queue is such a remainder.
std::optional<std::uint32_t> take_date_number(std::deque<std::string>& queue, bool& carry,
                                              std::size_t width, bool joined,
                                              std::size_t group_left, std::size_t next_width) {
    if (queue.empty()) return std::nullopt;
    std::string number = std::move(queue.front());
    queue.pop_front();
    const bool carried = carry;
    carry = false;
    bool split = false;
    if (width != 0 && joined && number.size() > width) {
        const std::size_t others = group_left == 0 ? 0 : group_left - 1;
        // A first split needs enough digits left for the next field and fewer numbers waiting than
        // the group still has to fill. Once a run has been split, splitting goes on without these
        // checks.
        if (carried || (number.size() - width >= next_width && queue.size() < others)) {
            queue.push_front(number.substr(width));
            number.resize(width);
            carry = true;
            split = true;
        }
    }
    // The end of a split run must fit its field exactly: "0315202" leaves "202" for a four-digit
    // year and is refused.
    if (!split && width != 0 && carried && number.size() != width) return std::nullopt;
    return read_unsigned(number);
}

std::optional<AfDateTime> parse_af_date(std::string_view text, std::string_view format) {
    const std::string_view typed = base::trim_white_space(text);
    if (typed.empty()) return std::nullopt;
    TypedParts parts = typed_parts(typed);
    // A time has no words to skip (no weekday, no month): "Pq2" is not 2:00.
    const bool has_date = format.find_first_of("dmy") != std::string_view::npos;
    if (!has_date && parts.other_word) return std::nullopt;
    const std::vector<FormatField> fields = format_fields(format);

    // How many numbers the date fields and the time fields still need. A month typed as a word
    // needs none, and literals are not counted.
    std::size_t date_left = 0;
    std::size_t time_left = 0;
    for (const FormatField& field : fields) {
        switch (field.kind) {
            case DateFieldKind::Day:
            case DateFieldKind::Year:
                ++date_left;
                break;
            case DateFieldKind::Month:
                if (!parts.month_word) ++date_left;
                break;
            case DateFieldKind::Hour:
            case DateFieldKind::Minute:
            case DateFieldKind::Second:
                ++time_left;
                break;
            case DateFieldKind::Literal:
                break;
        }
    }

    AfDateTime result;
    // The default for a format without a year; 2000 is a leap year, so 29 February is accepted
    // under "mm/dd".
    std::int64_t year = 2000;
    bool carry = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FormatField& field = fields[i];
        const std::size_t next_width = i + 1 < fields.size() ? fields[i + 1].width : 0;
        // The count goes down after the call, because take_date_number expects it to include the
        // current field.
        auto take = [&](std::size_t& group_left) {
            auto number = take_date_number(parts.numbers, carry, field.width, field.joined,
                                           group_left, next_width);
            if (group_left > 0) --group_left;
            return number;
        };
        switch (field.kind) {
            case DateFieldKind::Day: {
                const auto day = take(date_left);
                if (!day) return std::nullopt;
                result.day = *day;
                break;
            }
            case DateFieldKind::Month: {
                // The word replaces the number wherever it was typed: "15 March 2024" fits
                // "mm/dd/yyyy", with 15 going to the day.
                if (parts.month_word) {
                    result.month = *parts.month_word;
                    break;
                }
                const auto month = take(date_left);
                if (!month) return std::nullopt;
                result.month = *month;
                break;
            }
            case DateFieldKind::Year: {
                const auto value = take(date_left);
                // The upper limit keeps the later conversion to a signed 32-bit year exact.
                if (!value || *value > std::numeric_limits<std::int32_t>::max()) {
                    return std::nullopt;
                }
                year = *value;
                // Two-digit years pivot at 50: 49 becomes 2049 and 50 becomes 1950. Years from 100
                // on stay as typed.
                if (year < 50)
                    year += 2000;
                else if (year < 100)
                    year += 1900;
                break;
            }
            case DateFieldKind::Hour:
            case DateFieldKind::Minute:
            case DateFieldKind::Second: {
                std::uint32_t part = 0;
                // Missing time parts count as zero, so "3" under "h:MM" is 3:00. A missing date
                // number makes the parse fail instead.
                if (!parts.numbers.empty()) {
                    const auto number = take(time_left);
                    if (!number) return std::nullopt;
                    part = *number;
                } else if (time_left > 0) {
                    --time_left;
                }
                if (field.kind == DateFieldKind::Hour)
                    result.hour = part;
                else if (field.kind == DateFieldKind::Minute)
                    result.minute = part;
                else
                    result.second = part;
                break;
            }
            case DateFieldKind::Literal:
                // Digits fixed in the format may be typed or left out: both "10:30:00" and "10:30"
                // fit "HH:MM:00". The comparison is by value, and dropping the number also ends
                // any pending remainder.
                if (!parts.numbers.empty() &&
                    read_unsigned(parts.numbers.front()) == field.literal) {
                    parts.numbers.pop_front();
                    carry = false;
                }
                break;
        }
    }
    // Every typed number must have found a field; "1/2/2024 5" fails under "m/d/yyyy".
    if (!parts.numbers.empty()) return std::nullopt;
    result.year = static_cast<std::int32_t>(year);

    // Checked after the loop because the day's limit depends on month and year, which may come
    // later in the format.
    if (has_date) {
        if (result.month < 1 || result.month > 12) return std::nullopt;
        if (result.day < 1 || result.day > days_in_month(year, result.month)) return std::nullopt;
    }
    // 12 pm stays 12, 12 am becomes 0, and 3 pm becomes 15. The range check has to follow this
    // conversion.
    if (parts.pm && result.hour < 12) result.hour += 12;
    if (parts.am && result.hour == 12) result.hour = 0;
    if (result.hour >= 24 || result.minute >= 60 || result.second >= 60) return std::nullopt;
    return result;
}

std::string format_af_date(const AfDateTime& date, std::string_view format) {
    // Month offsets for a weekday sum in which Sunday is 0. January and February are counted with
    // the previous year, so that a leap day takes effect from March on. For 15 March 2024: 2024 +
    // 506 - 20 + 5 + 2 + 15 = 2532, and 2532 % 7 is 5, a Friday.
    constexpr std::array<int, 12> kOffsets = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // 64 bits: a typed year near the 32-bit limit must not overflow the sum.
    std::int64_t y = date.year;
    if (date.month == 1 || date.month == 2) --y;
    const int offset = date.month >= 1 && date.month <= 12 ? kOffsets[date.month - 1] : 0;
    const std::int64_t sum = y + y / 4 - y / 100 + y / 400 + offset + std::int64_t{date.day};
    // The second modulo keeps the index in 0..6 when a negative year makes the sum negative.
    const std::string_view weekday = kWeekdayNames[static_cast<std::size_t>((sum % 7 + 7) % 7)];
    // A month outside 1..12 has no name and is written as a number, which also keeps the table
    // lookup in range.
    const bool month_named = date.month >= 1 && date.month <= 12;
    const std::string_view month_name = month_named ? kMonthNames[date.month - 1] : "";
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const std::uint32_t hour12 = date.hour % 12 == 0 ? 12 : date.hour % 12;
    const bool morning = date.hour < 12;

    auto number = [](std::uint32_t value, std::size_t run) {
        // Only a run of exactly two pads with a zero; longer runs print like a single letter.
        return run == 2 ? fmt::format("{:02}", value) : fmt::format("{}", value);
    };
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        i += run;
        switch (c) {
            case 'd':
                if (run <= 2)
                    out += number(date.day, run);
                else if (run == 3)
                    out += weekday.substr(0, 3);
                else
                    out += weekday;
                break;
            case 'm':
                if (run <= 2 || !month_named)
                    out += number(date.month, run);
                else if (run == 3)
                    out += month_name.substr(0, 3);
                else
                    out += month_name;
                break;
            case 'y':
                // Fewer than four letters give the last two digits, kept non-negative for years
                // below zero.
                if (run >= 4)
                    out += fmt::format("{:04}", date.year);
                else
                    out += fmt::format("{:02}", (date.year % 100 + 100) % 100);
                break;
            case 'H':
                out += number(date.hour, run);
                break;
            case 'h':
                out += number(hour12, run);
                break;
            case 'M':
                out += number(date.minute, run);
                break;
            case 's':
                out += number(date.second, run);
                break;
            case 't':
                if (run == 2)
                    out += morning ? "am" : "pm";
                else
                    out += morning ? "a" : "p";
                break;
            default:
                // Separators and letters without a meaning here are copied through, the whole run
                // at once.
                out.append(run, c);
                break;
        }
    }
    return out;
}

}  // namespace ts::forms
