/*
 * Turns PDF objects into bytes appended to the caller's buffer. write_value picks a writer by
 * object kind and recurses through write_array and write_entries; a false result travels back up
 * that recursion to the public function, which cuts the buffer to its size on entry and returns an
 * error. Only write_indirect_object hands a stream to write_stream, so a stream met by write_value
 * is refused. The number and string rules are also offered on their own, through real_as_written
 * and prefers_hex_form, and pdf_date formats timestamps without using the buffer.
 */
#include "cos/writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>
#include <limits>

namespace ts::cos {
namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";

void write_integer(std::int64_t value, Bytes& out) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;  // 24 bytes always hold a 64-bit integer
    out.insert(out.end(), buffer, end);
}

// The range of reals that every reader takes: 32-bit floats. A larger
// magnitude is written as the largest (a longer token would be split or read
// as infinity), a smaller non-zero one as 0.
constexpr double kLargestReal = std::numeric_limits<float>::max();
// For a floating type, min() is the smallest positive normal value, not the most negative one.
constexpr double kSmallestReal = std::numeric_limits<float>::min();

}  // namespace

// The result is an Integer or a Real and nothing else, which write_real relies on. Negative zero
// falls under the magnitude test and becomes Integer 0, so no "-0" is written.
Object real_as_written(double value) {
    if (!std::isfinite(value) || std::fabs(value) < kSmallestReal) return Object::integer(0);
    value = std::clamp(value, -kLargestReal, kLargestReal);
    // The bound comes before the cast, so the value fits an int64. 1e39 was clamped to about
    // 3.4e38 above; it is whole but too large, and stays a Real.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        return Object::integer(static_cast<std::int64_t>(value));
    }
    return Object::real(value);
}

namespace {

// Shortest round-trip digits, laid out positionally: never an exponent.
// Whole numbers below 10^15 are written as integers; larger ones keep a
// decimal point, so that they are never read as an integer out of range.
void write_real(double value, Bytes& out) {
    // Past the integer case the value is finite, non-zero and within float range, so the text
    // below holds digits and an exponent, never "inf" or "nan".
    const Object written = real_as_written(value);
    if (const std::int64_t* whole = written.as_int()) {
        write_integer(*whole, out);
        return;
    }
    value = *written.as_real();
    // Scientific form "[-]d[.ddd]e[+-]xx" gives the shortest digits and their scale.
    char scientific[40];
    auto [end, ec] = std::to_chars(scientific, scientific + sizeof scientific, value,
                                   std::chars_format::scientific);
    (void)ec;  // 40 bytes always hold a double in scientific form
    std::string_view text(scientific, static_cast<std::size_t>(end - scientific));
    if (text.starts_with('-')) {
        out.push_back('-');
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    int exponent = 0;
    std::string_view exponent_text = text.substr(e + 1);
    // from_chars takes a leading minus but not a plus, and would leave the exponent at 0 for
    // "+20".
    if (exponent_text.starts_with('+')) exponent_text.remove_prefix(1);
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
    char digits[24];
    std::size_t count = 0;
    // The digits are gathered without their point: "1.23456e+02" gives "123456" and exponent 2.
    // The shortest form of a double has at most 17 digits, so 24 places are enough.
    for (char c : text.substr(0, e)) {
        if (c != '.') digits[count++] = c;
    }
    while (count > 1 && digits[count - 1] == '0') --count;

    // The decimal point stands after `point` digits (negative: zeros in front).
    const long point = static_cast<long>(exponent) + 1;
    const long n = static_cast<long>(count);
    // Three layouts. 2.5e-5 has digits "25" and point -4: "0." then four zeros then "25", or
    // 0.000025. 1e15 has digit "1" and point 16: fifteen zeros and ".0" follow. 123.456 has six
    // digits and point 3, so the point falls inside them.
    if (point <= 0) {
        append(out, "0.");
        out.insert(out.end(), static_cast<std::size_t>(-point), '0');
        out.insert(out.end(), digits, digits + count);
    } else if (point >= n) {
        out.insert(out.end(), digits, digits + count);
        out.insert(out.end(), static_cast<std::size_t>(point - n), '0');
        append(out, ".0");
    } else {
        out.insert(out.end(), digits, digits + point);
        out.push_back('.');
        out.insert(out.end(), digits + point, digits + count);
    }
}

// TAB, LF and CR do not count towards the hex form, although write_literal_string still escapes
// them.
bool is_special_string_byte(std::uint8_t b) {
    return (b < 0x20 || b > 0x7E) && b != '\t' && b != '\n' && b != '\r';
}

void write_hex_string(std::string_view bytes, Bytes& out) {
    out.push_back('<');
    // The bytes are taken as unsigned: where char is signed, 0xE9 would be negative and index in
    // front of kUpperHex.
    for (unsigned char b : bytes) {
        out.push_back(kUpperHex[b >> 4]);
        out.push_back(kUpperHex[b & 0xF]);
    }
    out.push_back('>');
}

// Parentheses are escaped even when balanced, so no nesting has to be tracked. Line ends are
// escaped too, because a reader may turn a raw CR inside a string into LF.
void write_literal_string(std::string_view bytes, Bytes& out) {
    out.push_back('(');
    for (unsigned char b : bytes) {
        switch (b) {
            case '\b': append(out, "\\b"); break;
            case '\t': append(out, "\\t"); break;
            case '\n': append(out, "\\n"); break;
            case '\f': append(out, "\\f"); break;
            case '\r': append(out, "\\r"); break;
            case '(': append(out, "\\("); break;
            case ')': append(out, "\\)"); break;
            case '\\': append(out, "\\\\"); break;
            default:
                if (b >= 0x20 && b <= 0x7E) {
                    out.push_back(b);
                } else {
                    // Three digits are written even for small values, so a digit that follows in
                    // the string cannot be read as part of the escape. 0xE9 is 233: 3, 5 and 1
                    // give \351.
                    const char octal[] = {'\\', static_cast<char>('0' + (b >> 6)),
                                          static_cast<char>('0' + ((b >> 3) & 7)),
                                          static_cast<char>('0' + (b & 7))};
                    out.insert(out.end(), octal, octal + 4);
                }
        }
    }
    out.push_back(')');
}

void write_string(const PdfString& string, Bytes& out) {
    if (string.hex || prefers_hex_form(string.bytes)) write_hex_string(string.bytes, out);
    else write_literal_string(string.bytes, out);
}

// Plain bytes are the printing ones from 0x21 to 0x7E, less the delimiters and '#'. '#' has to be
// escaped because it starts an escape itself: left alone, the name "A#20" would read back as "A ".
constexpr std::array<bool, 256> make_plain_name_bytes() {
    std::array<bool, 256> plain{};
    for (int b = 0x21; b <= 0x7E; ++b) plain[b] = true;
    for (unsigned char b : std::string_view("#%()/<>[]{}")) plain[b] = false;
    return plain;
}
constexpr auto kPlainNameBytes = make_plain_name_bytes();

// Values inside an object. A stream can only stand at the top of an
// indirect object; met anywhere else it is refused (false) and the caller
// drops what was appended.
bool write_value(const Object& object, Bytes& out);

bool write_array(const Array& array, Bytes& out) {
    out.push_back('[');
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (i) out.push_back(' ');
        if (!write_value(array[i], out)) return false;
    }
    out.push_back(']');
    return true;
}

// Entries in stored order; with `stream_length`, the first /Length takes that
// value (appended when there is none) so a stream's /Length matches its data.
bool write_entries(const Dictionary& dict, const std::int64_t* stream_length, Bytes& out) {
    bool length_pending = stream_length != nullptr;
    append(out, "<<");
    // No space goes between a value and the next key, since the key's slash already ends the token
    // before it: <</A 1/B 2>>.
    for (const DictEntry& entry : dict.entries) {
        write_name(entry.key, out);
        out.push_back(' ');
        // The stored value is passed over whatever its kind, so a /Length held as a reference also
        // becomes a direct number. Later /Length entries are written as stored.
        if (length_pending && entry.key == "Length") {
            write_integer(*stream_length, out);
            length_pending = false;
        } else if (!write_value(entry.value, out)) {
            return false;
        }
    }
    if (length_pending) {
        append(out, "/Length ");
        write_integer(*stream_length, out);
    }
    append(out, ">>");
    return true;
}

bool write_stream(const Stream& stream, Bytes& out) {
    const auto data = stream.raw_bytes();
    // /Length counts the data alone; the line feeds written before and after it are not included.
    const auto length = static_cast<std::int64_t>(data.size());
    if (!write_entries(stream.dict, &length, out)) return false;
    append(out, "\nstream\n");
    out.insert(out.end(), data.begin(), data.end());
    append(out, "\nendstream");
    return true;
}

void write_reference(const Reference& ref, Bytes& out) {
    write_integer(ref.number, out);
    out.push_back(' ');
    write_integer(ref.generation, out);
    append(out, " R");
}

// Proleptic Gregorian date of a day count since 1970-01-01.
struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// Counting years from 1 March puts the leap day last, so month lengths do not depend on the year.
// Day 0 becomes 719468: era 4, day 135080 of the era, year 369, day 306, shifted month 10, which
// is 1 January 1970.
CivilDate civil_from_days(std::int64_t days) {
    days += 719468;  // shift the epoch to 0000-03-01
    // 146097 is the number of days in 400 years. The adjustment makes the division round down: -1
    // gives era -1 and day 146096, where plain division would give era 0 and a negative day.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto day_of_era = static_cast<std::uint64_t>(days - era * 146097);
    // Leap days are taken out before dividing by 365, so the last day of an era, 146096, gives
    // year 399 and not 400.
    const std::uint64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::uint64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    // Five months from March hold 153 days (31, 30, 31, 30, 31), and that pattern repeats from
    // August.
    const std::uint64_t shifted_month = (5 * day_of_year + 2) / 153;  // March is 0
    const auto day = static_cast<unsigned>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    const auto month = static_cast<unsigned>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    // January and February close a year that began the March before, hence the extra 1.
    const std::int64_t year = static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

}  // namespace

// An octal escape takes four characters where hex takes two. The comparison is strict: one special
// byte in four (4 > 4) stays literal, one in three (4 > 3) goes to hex. An empty string stays
// literal.
bool prefers_hex_form(std::string_view bytes) {
    const auto special = static_cast<std::size_t>(
        std::count_if(bytes.begin(), bytes.end(), [](char c) { return is_special_string_byte(c); }));
    return 4 * special > std::max<std::size_t>(bytes.size(), 1);
}

void write_name(std::string_view name, Bytes& out) {
    out.push_back('/');
    for (unsigned char b : name) {
        if (kPlainNameBytes[b]) {
            out.push_back(b);
        } else {
            const char escape[] = {'#', kUpperHex[b >> 4], kUpperHex[b & 0xF]};
            out.insert(out.end(), escape, escape + 3);
        }
    }
}

namespace {

// Each accessor is dereferenced unchecked, which holds because kind() has already named the type.
// The recursion goes as deep as the object is nested.
bool write_value(const Object& object, Bytes& out) {
    switch (object.kind()) {
        case ObjectKind::Null: append(out, "null"); break;
        case ObjectKind::Boolean: append(out, *object.as_bool() ? "true" : "false"); break;
        case ObjectKind::Integer: write_integer(*object.as_int(), out); break;
        case ObjectKind::Real: write_real(*object.as_real(), out); break;
        case ObjectKind::String: write_string(*object.as_string(), out); break;
        case ObjectKind::Name: write_name(object.as_name()->bytes, out); break;
        case ObjectKind::Array: return write_array(*object.as_array(), out);
        case ObjectKind::Dictionary: return write_entries(*object.as_dict(), nullptr, out);
        case ObjectKind::Stream: return false;
        case ObjectKind::Reference: write_reference(*object.as_ref(), out); break;
    }
    return true;
}

// Nothing of a refused value stays in the buffer.
PdfResult<void> refuse_from(Bytes& out, std::size_t size, std::string message) {
    // The cut is made at the size on entry, so bytes the caller had appended earlier stay.
    out.resize(size);
    return std::unexpected(PdfError::syntax(std::move(message), 0));
}

constexpr const char* kNestedStream = "a stream inside another value cannot be written";

}  // namespace

PdfResult<void> write_dictionary(const Dictionary& dict, Bytes& out) {
    const std::size_t size = out.size();
    if (!write_entries(dict, nullptr, out)) return refuse_from(out, size, kNestedStream);
    return {};
}

PdfResult<void> write_object(const Object& object, Bytes& out) {
    const std::size_t size = out.size();
    if (!write_value(object, out)) return refuse_from(out, size, kNestedStream);
    return {};
}

PdfResult<void> write_indirect_object(std::uint32_t number, std::uint16_t generation,
                                      const Object& object, Bytes& out) {
    // Taken before the "n g obj" line is written, so a refusal removes that line as well.
    const std::size_t size = out.size();
    write_integer(number, out);
    out.push_back(' ');
    write_integer(generation, out);
    append(out, " obj\n");
    const Stream* stream = object.as_stream();
    if (!(stream ? write_stream(*stream, out) : write_value(object, out))) {
        return refuse_from(out, size,
                           fmt::format("object {} holds a stream inside another value, which "
                                       "cannot be written",
                                       number));
    }
    append(out, "\nendobj\n");
    return {};
}

std::string pdf_date(std::int64_t seconds_since_epoch) {
    constexpr std::int64_t kSecondsPerDay = 86400;
    std::int64_t days = seconds_since_epoch / kSecondsPerDay;
    std::int64_t seconds = seconds_since_epoch % kSecondsPerDay;
    // For -1 the quotient is 0 and the remainder -1; the correction gives day -1 and second 86399,
    // or 23:59:59 on 31 December 1969.
    if (seconds < 0) {  // floor division: negative inputs fall before 1970
        seconds += kSecondsPerDay;
        --days;
    }
    const CivilDate date = civil_from_days(days);
    // An int64 of seconds reaches years of twelve digits, plus a sign, well within 64 characters.
    char text[64];
    std::snprintf(text, sizeof text, "D:%04lld%02u%02u%02d%02d%02dZ", static_cast<long long>(date.year),
                  date.month, date.day, static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    return text;
}

}  // namespace ts::cos
