#include "js/util_format.hpp"

#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "js/js_values.hpp"
#include "js/saturate.hpp"
#include "js/text_cut.hpp"

namespace ts::js {

namespace {

// ---- printf ----

struct Spec {
    int style = 1;
    bool plus = false;
    bool space = false;
    bool zero = false;
    std::uint64_t width = 0;
    std::optional<std::uint64_t> precision;
    std::string_view conversion = "s";
};

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

std::uint64_t read_number(std::string_view format, std::size_t& i) {
    std::uint64_t value = 0;
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    while (i < format.size() && is_ascii_digit(format[i])) {
        const auto digit = static_cast<std::uint64_t>(format[i] - '0');
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
        ++i;
    }
    return value;
}

// The length of the UTF-8 character starting at i (1 for a stray byte).
std::size_t char_length(std::string_view text, std::size_t i) {
    std::size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end - i;
}

// Reads a specification after its "%"; i ends past the conversion character.
Spec read_spec(std::string_view format, std::size_t& i) {
    Spec spec;
    if (i < format.size() && format[i] == ',') {
        ++i;
        spec.style = 0;
        if (i < format.size()) {
            if (is_ascii_digit(format[i])) spec.style = format[i] - '0';
            ++i;
        }
    }
    for (; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '+') {
            spec.plus = true;
        } else if (c == ' ') {
            spec.space = true;
        } else if (c == '0') {
            spec.zero = true;
        } else if (c != '#') {
            break;
        }
    }
    spec.width = read_number(format, i);
    if (i < format.size() && format[i] == '.') {
        ++i;
        spec.precision = read_number(format, i);
    }
    if (i < format.size()) {
        const std::size_t length = char_length(format, i);
        spec.conversion = format.substr(i, length);
        i += length;
    }
    return spec;
}

// The magnitude of a number as plain decimal digits with `fraction` digits
// after the point, correctly rounded from the exact binary value.
std::string magnitude_digits(double value, int fraction) {
    std::vector<char> buffer(static_cast<std::size_t>(fraction) + 400);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                      std::fabs(value), std::chars_format::fixed, fraction);
    return std::string(buffer.data(), result.ptr);
}

std::string group_digits(std::string_view digits, char separator) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

std::string lay_out(const std::string& magnitude, int style) {
    const std::size_t point = magnitude.find('.');
    const std::string_view whole = std::string_view(magnitude).substr(0, point);
    const std::string_view fraction = point == std::string::npos
                                          ? std::string_view()
                                          : std::string_view(magnitude).substr(point + 1);
    std::string out;
    char decimal = '.';
    if (style == 0) {
        out = group_digits(whole, ',');
    } else if (style == 2) {
        out = group_digits(whole, '.');
        decimal = ',';
    } else {
        out = whole;
        if (style == 3) decimal = ',';
    }
    if (point != std::string::npos) {
        out += decimal;
        out += fraction;
    }
    return out;
}

std::string format_number(const Spec& spec, double value, bool integer) {
    if (integer) value = std::trunc(value);
    std::string body;
    if (std::isnan(value)) {
        body = "NaN";
    } else if (std::isinf(value)) {
        body = "inf";
    } else {
        const int fraction = integer ? 0 : static_cast<int>(spec.precision.value_or(6));
        body = lay_out(magnitude_digits(value, fraction), spec.style);
    }
    if (value < 0) return "-" + body;
    if (spec.plus) return "+" + body;
    if (spec.space) return " " + body;
    return body;
}

std::string format_hex(double value) {
    const auto bits = static_cast<std::uint64_t>(saturating_i64(std::trunc(value)));
    return fmt::format("{:X}", bits);
}

std::string pad(std::string piece, const Spec& spec, bool numeric) {
    const std::size_t chars = char_count(piece);
    if (chars >= spec.width) return piece;
    const std::size_t fill = spec.width - chars;
    if (spec.zero && numeric) {
        const bool signed_piece =
            !piece.empty() && (piece[0] == '+' || piece[0] == '-' || piece[0] == ' ');
        piece.insert(signed_piece ? 1 : 0, fill, '0');
        return piece;
    }
    return std::string(fill, ' ') + piece;
}

std::string convert(duk_context* ctx, const Spec& spec, duk_idx_t arg) {
    const bool present = arg < duk_get_top(ctx);
    if (spec.conversion == "d" || spec.conversion == "f") {
        const double value = present ? to_number(ctx, arg) : std::nan("");
        return pad(format_number(spec, value, spec.conversion == "d"), spec, true);
    }
    if (spec.conversion == "x") {
        return pad(format_hex(present ? to_number(ctx, arg) : 0.0), spec, false);
    }
    std::string text = present ? to_text(ctx, arg) : std::string();
    if (spec.precision) text = cut_chars(text, static_cast<std::size_t>(*spec.precision)).text;
    return pad(std::move(text), spec, false);
}

[[noreturn]] void output_too_long(duk_context* ctx) {
    throw_type_error(ctx, fmt::format("util.printf output exceeds {} bytes", kMaxPrintfOutput));
}

void append(duk_context* ctx, std::string& out, std::string_view piece) {
    if (piece.size() > kMaxPrintfOutput - out.size()) output_too_long(ctx);
    out += piece;
}

// ---- printd ----

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};

struct DateParts {
    std::int64_t year, month, date, day, hours, minutes, seconds;
};

std::int64_t positive_mod(std::int64_t value, std::int64_t m) { return ((value % m) + m) % m; }

DateParts read_date(duk_context* ctx) {
    if (!duk_is_object(ctx, 1)) throw_type_error(ctx, "util.printd needs a Date");
    static constexpr std::array<const char*, 7> kMethods = {
        "getFullYear", "getMonth", "getDate", "getDay", "getHours", "getMinutes", "getSeconds"};
    std::array<std::int64_t, 7> values{};
    for (std::size_t i = 0; i < kMethods.size(); ++i) {
        duk_get_prop_string(ctx, 1, kMethods[i]);
        if (!duk_is_callable(ctx, -1)) throw_type_error(ctx, "util.printd needs a Date");
        duk_dup(ctx, 1);
        duk_call_method(ctx, 0);
        const double value = to_number(ctx, -1);
        duk_pop(ctx);
        if (std::isnan(value)) throw_type_error(ctx, "invalid date");
        values[i] = saturating_i64(std::trunc(value));
    }
    return {values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
}

std::string two_digits(std::int64_t value) { return fmt::format("{:02}", value); }

std::string plain_or_two(std::int64_t value, std::size_t n) {
    return n == 1 ? std::to_string(value) : two_digits(value);
}

std::string date_field(char letter, std::size_t n, const DateParts& d) {
    switch (letter) {
        case 'y':
            return n >= 4 ? fmt::format("{:04}", d.year) : two_digits(positive_mod(d.year, 100));
        case 'm': {
            const std::string_view name =
                kMonthNames[static_cast<std::size_t>(positive_mod(d.month, 12))];
            if (n >= 4) return std::string(name);
            if (n == 3) return std::string(name.substr(0, 3));
            return plain_or_two(d.month + 1, n);
        }
        case 'd': {
            const std::string_view name = kDays[static_cast<std::size_t>(positive_mod(d.day, 7))];
            if (n >= 4) return std::string(name);
            if (n == 3) return std::string(name.substr(0, 3));
            return plain_or_two(d.date, n);
        }
        case 'H':
            return plain_or_two(d.hours, n);
        case 'h': {
            const std::int64_t hour = positive_mod(d.hours, 12);
            return plain_or_two(hour == 0 ? 12 : hour, n);
        }
        case 'M':
            return plain_or_two(d.minutes, n);
        case 's':
            return plain_or_two(d.seconds, n);
        default:  // 't'
            return n == 1 ? (d.hours < 12 ? "a" : "p") : (d.hours < 12 ? "am" : "pm");
    }
}

std::string format_date(std::string_view pattern, const DateParts& date) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\\') {
            out += i + 1 < pattern.size() ? pattern[i + 1] : c;
            i += 2;
        } else if (std::string_view("ymdHhMst").find(c) != std::string_view::npos) {
            std::size_t n = 1;
            while (i + n < pattern.size() && pattern[i + n] == c) ++n;
            out += date_field(c, n, date);
            i += n;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// ---- printx ----

std::vector<UChar32> code_points(std::string_view text) {
    std::vector<UChar32> out;
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        out.push_back(c < 0 ? 0xFFFD : c);
    }
    return out;
}

void append_code_point(std::string& out, UChar32 c) { icu::UnicodeString(c).toUTF8String(out); }

bool is_letter(UChar32 c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return c >= 0xAA && u_hasBinaryProperty(c, UCHAR_ALPHABETIC);
}

bool is_numeric_text(UChar32 c) {
    const auto type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_letter_or_digit(UChar32 c) {
    if (c >= '0' && c <= '9') return true;
    return is_letter(c) || (c >= 0xB2 && is_numeric_text(c));
}

bool is_ascii_digit(UChar32 c) { return c >= '0' && c <= '9'; }

enum class CaseMode { Preserve, Lower, Upper };

void append_source_char(std::string& out, UChar32 c, CaseMode mode) {
    if (mode == CaseMode::Preserve) return append_code_point(out, c);
    icu::UnicodeString text(c);
    if (mode == CaseMode::Upper) {
        text.toUpper(icu::Locale::getRoot());
    } else {
        text.toLower(icu::Locale::getRoot());
    }
    text.toUTF8String(out);
}

std::string apply_mask(std::string_view format, std::string_view source_text) {
    const std::vector<UChar32> mask = code_points(format);
    const std::vector<UChar32> source = code_points(source_text);
    std::string out;
    std::size_t cursor = 0;
    CaseMode mode = CaseMode::Preserve;
    const auto copy_next = [&](bool (*wanted)(UChar32)) {
        while (cursor < source.size() && !wanted(source[cursor])) ++cursor;
        if (cursor < source.size()) append_source_char(out, source[cursor++], mode);
    };
    for (std::size_t i = 0; i < mask.size(); ++i) {
        switch (mask[i]) {
            case '?':
                if (cursor < source.size()) append_source_char(out, source[cursor++], mode);
                break;
            case 'A':
                copy_next(is_letter);
                break;
            case 'X':
                copy_next(is_letter_or_digit);
                break;
            case '9':
                copy_next(is_ascii_digit);
                break;
            case '*':
                while (cursor < source.size()) append_source_char(out, source[cursor++], mode);
                break;
            case '<':
                mode = CaseMode::Lower;
                break;
            case '>':
                mode = CaseMode::Upper;
                break;
            case '=':
                mode = CaseMode::Preserve;
                break;
            case '\\':
                append_code_point(out, i + 1 < mask.size() ? mask[++i] : mask[i]);
                break;
            default:
                append_code_point(out, mask[i]);
        }
    }
    return out;
}

}  // namespace

duk_ret_t util_printf(duk_context* ctx) {
    const std::string format = duk_get_top(ctx) > 0 ? to_text(ctx, 0) : std::string();
    std::string out;
    duk_idx_t next_arg = 1;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            const std::size_t length = char_length(format, i);
            append(ctx, out, std::string_view(format).substr(i, length));
            i += length;
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == '%') {
            append(ctx, out, "%");
            ++i;
            continue;
        }
        const Spec spec = read_spec(format, i);
        if (spec.width > kMaxPrintfWidth || (spec.precision && *spec.precision > kMaxPrintfWidth)) {
            throw_type_error(
                ctx, fmt::format("util.printf width or precision exceeds {}", kMaxPrintfWidth));
        }
        append(ctx, out, convert(ctx, spec, next_arg++));
    }
    push_text(ctx, out);
    return 1;
}

duk_ret_t util_printd(duk_context* ctx) {
    std::string pattern;
    if (duk_is_number(ctx, 0)) {
        const std::int32_t which = saturating_i32(std::trunc(duk_get_number(ctx, 0)));
        pattern = which == 0   ? "D:yyyymmddHHMMss"
                  : which == 1 ? "yyyy.mm.dd HH:MM:ss"
                               : "m/d/yy h:MM:ss tt";
    } else {
        pattern = to_text(ctx, 0);
    }
    const DateParts date = read_date(ctx);
    push_text(ctx, format_date(pattern, date));
    return 1;
}

duk_ret_t util_printx(duk_context* ctx) {
    const std::string format = to_text(ctx, 0);
    const std::string source = to_text(ctx, 1);
    push_text(ctx, apply_mask(format, source));
    return 1;
}

}  // namespace ts::js
