/*
 * Reads the literal arguments of a call out of script text, and turns literals into numbers, text
 * and flags and text into quoted strings. find_script_call locates the call and hands a cursor to
 * parse_js_literal, which has read_element read each item; read_element calls parse_js_literal
 * again for a nested array. They share one JsCursor, which moves forward past what was read and
 * counts the nesting. The first thing that is not a literal makes the whole call come back as
 * nothing, so callers do not see a partial list.
 */
#include "forms/js_literal.hpp"

#include <unicode/uchar.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace ts::forms {

namespace {

bool is_js_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

void skip_space(JsCursor& cursor) {
    while (cursor.pos < cursor.text.size() && is_js_space(cursor.text[cursor.pos])) ++cursor.pos;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hexadecimal digits at `at`; nothing when they are not all there.
std::optional<char32_t> hex4(std::string_view text, std::size_t at) {
    if (at + 4 > text.size()) return std::nullopt;
    char32_t unit = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const int digit = hex_value(text[at + i]);
        if (digit < 0) return std::nullopt;
        unit = unit * 16 + static_cast<char32_t>(digit);
    }
    return unit;
}

// Expects the cursor on the opening quote; only the same character closes the string, so the other
// kind of quote may stand inside. On success the cursor is past the closing quote, and text that
// ends before it gives nothing. Bytes above ASCII are copied as they are.
std::optional<std::string> read_string(JsCursor& cursor) {
    const std::string_view text = cursor.text;
    const char quote = text[cursor.pos++];
    std::string out;
    while (cursor.pos < text.size()) {
        const char c = text[cursor.pos];
        if (c == quote) {
            ++cursor.pos;
            return out;
        }
        if (c != '\\') {
            out += c;
            ++cursor.pos;
            continue;
        }
        if (cursor.pos + 1 >= text.size()) return std::nullopt;
        const char escaped = text[cursor.pos + 1];
        cursor.pos += 2;
        switch (escaped) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                const auto unit = hex4(text, cursor.pos);
                if (!unit) return std::nullopt;
                cursor.pos += 4;
                if (*unit >= 0xD800 && *unit <= 0xDBFF) {
                    // A high surrogate needs room for a following escape.
                    if (text.size() - cursor.pos < 6) return std::nullopt;
                    if (text[cursor.pos] == '\\' && text[cursor.pos + 1] == 'u') {
                        // When no low surrogate follows, the cursor stays where it is and the next
                        // escape is read on its own.
                        const auto low = hex4(text, cursor.pos + 2);
                        if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                            cursor.pos += 6;
                            // Joins the pair into one code point: D83D and DE00 give 0x10000 +
                            // (0x3D << 10) + 0x200 = U+1F600.
                            base::append_utf8(out,
                                              0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00));
                            break;
                        }
                    }
                }
                // A lone surrogate is written as U+FFFD by append_utf8.
                base::append_utf8(out, *unit);
                break;
            }
            default:
                out += escaped;
        }
    }
    return std::nullopt;
}

bool is_number_char(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}

// Needs the cursor on a character, not at the end, as it reads text[pos] at once; parse_js_literal
// checks this first. What follows a literal is not looked at here: truex reads as true and then
// fails in parse_js_literal, which wants a comma or the terminator.
std::optional<JsLiteral> read_element(JsCursor& cursor) {
    const std::string_view text = cursor.text;
    const char c = text[cursor.pos];
    if (c == '"' || c == '\'') {
        auto s = read_string(cursor);
        if (!s) return std::nullopt;
        return JsLiteral{std::move(*s)};
    }
    char terminator = 0;
    if (c == '[') {
        cursor.pos += 1;
        terminator = ']';
    } else if (text.substr(cursor.pos).starts_with("new Array")) {
        // Nine is the length of "new Array", and blanks may stand before the parenthesis. Without
        // a parenthesis the terminator stays 0 and the text fails further down, as n cannot begin
        // a number.
        std::size_t at = cursor.pos + 9;
        while (at < text.size() && is_js_space(text[at])) ++at;
        if (at < text.size() && text[at] == '(') {
            cursor.pos = at + 1;
            terminator = ')';
        }
    }
    if (terminator != 0) {
        // Each nested array recurses, so this bound limits the call stack: 64 arrays may be open
        // at once and the next is refused.
        if (cursor.depth >= kMaxJsArrayDepth) return std::nullopt;
        ++cursor.depth;
        auto items = parse_js_literal(cursor, terminator);
        --cursor.depth;
        if (!items) return std::nullopt;
        return JsLiteral{std::move(*items)};
    }
    if (text.substr(cursor.pos).starts_with("true")) {
        cursor.pos += 4;
        return JsLiteral{true};
    }
    if (text.substr(cursor.pos).starts_with("false")) {
        cursor.pos += 5;
        return JsLiteral{false};
    }
    // Takes the longest run of number characters and lets parse_decimal judge it whole, so 1-2 is
    // refused instead of reading as 1.
    std::size_t end = cursor.pos;
    while (end < text.size() && is_number_char(text[end])) ++end;
    if (end == cursor.pos) return std::nullopt;
    const std::string_view run = text.substr(cursor.pos, end - cursor.pos);
    // Words such as inf are not number literals in a script.
    auto number = parse_decimal(run);
    if (!number) return std::nullopt;
    cursor.pos = end;
    return JsLiteral{*number};
}

bool is_identifier_char(char32_t c) {
    if (c < 0x80) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    }
    const auto type = u_charType(static_cast<UChar32>(c));
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) ||
           type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

// The code point that ends just before `pos`.
char32_t code_point_before(std::string_view text, std::size_t pos) {
    // Needs pos above 0. Steps back over at most three continuation bytes, then decodes forward:
    // for the bytes C3 A9 it goes from A9 to C3, and decoding ends at pos again. If it ends
    // elsewhere, the bytes are no whole code point.
    std::size_t start = pos - 1;
    while (start > 0 && pos - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    std::size_t at = start;
    const char32_t c = base::next_code_point(text, at);
    return at == pos ? c : base::kReplacementChar;
}

}  // namespace

// The terminator is looked for before each item as well as after it, so an empty list gives no
// items and a trailing comma is allowed, while 1,,2 fails because a comma begins no literal. After
// a failure the cursor stays where reading stopped.
std::optional<std::vector<JsLiteral>> parse_js_literal(JsCursor& cursor, char terminator) {
    std::vector<JsLiteral> items;
    while (true) {
        skip_space(cursor);
        if (cursor.pos >= cursor.text.size()) return std::nullopt;
        if (cursor.text[cursor.pos] == terminator) {
            ++cursor.pos;
            return items;
        }
        auto element = read_element(cursor);
        if (!element) return std::nullopt;
        items.push_back(std::move(*element));
        skip_space(cursor);
        if (cursor.pos >= cursor.text.size()) return std::nullopt;
        const char next = cursor.text[cursor.pos];
        if (next == ',') {
            ++cursor.pos;
        } else if (next == terminator) {
            ++cursor.pos;
            return items;
        } else {
            return std::nullopt;
        }
    }
}

std::optional<std::vector<JsLiteral>> find_script_call(std::string_view script,
                                                       std::string_view name) {
    std::string needle(name);
    needle += '(';
    const std::size_t at = script.find(needle);
    if (at == std::string_view::npos) return std::nullopt;
    // A match inside a longer name is no call: looking for Foo must not accept MyFoo(. When the
    // byte before is not ASCII it is only the tail of a character, so the whole code point is
    // decoded.
    if (at > 0) {
        const auto before = static_cast<unsigned char>(script[at - 1]);
        const char32_t c = before < 0x80 ? char32_t{before} : code_point_before(script, at);
        // A broken byte sequence is no identifier character.
        if (c != base::kReplacementChar && is_identifier_char(c)) return std::nullopt;
    }
    JsCursor cursor{script, at + needle.size(), 0};
    return parse_js_literal(cursor, ')');
}

std::optional<double> parse_decimal(std::string_view text) {
    bool negative = false;
    std::string_view rest = text;
    // from_chars takes no leading plus sign, so the sign is stripped here and applied at the end.
    // A second sign, as in +-5, then fails the test for a digit or point.
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) return std::nullopt;
    std::string lower;
    for (char c : rest) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (lower == "inf" || lower == "infinity") {
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }
    if (lower == "nan") return std::numeric_limits<double>::quiet_NaN();
    const char c0 = rest[0];
    if (!((c0 >= '0' && c0 <= '9') || c0 == '.')) return std::nullopt;
    double value = 0;
    const auto [end, error] =
        std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    // Leftover text refuses the whole, so 12abc gives nothing rather than 12.
    if (end != rest.data() + rest.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero.
        const std::size_t e = lower.find('e');
        const bool tiny = e != std::string::npos && e + 1 < lower.size() && lower[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string shortest_decimal(double value) {
    // In fixed notation the smallest doubles need about 330 characters, so every finite value fits
    // and the error code is not needed.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

// Strings are trimmed and read by parse_decimal, so a quoted "2" counts as 2 and "abc" as nothing;
// an array has no number either.
std::optional<double> js_literal_number(const JsLiteral& literal) {
    if (const double* n = std::get_if<double>(&literal.value)) return *n;
    if (const std::string* s = std::get_if<std::string>(&literal.value)) {
        return parse_decimal(base::trim_white_space(*s));
    }
    if (const bool* b = std::get_if<bool>(&literal.value)) return *b ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<std::string> js_literal_text(const JsLiteral& literal) {
    if (const std::string* s = std::get_if<std::string>(&literal.value)) return *s;
    if (const double* n = std::get_if<double>(&literal.value)) return shortest_decimal(*n);
    return std::nullopt;
}

std::uint8_t js_small_integer(const std::vector<JsLiteral>& args, std::size_t index) {
    if (index >= args.size()) return 0;
    const double n = js_literal_number(args[index]).value_or(0.0);
    // NaN goes first because it would fail both comparisons below and reach the cast, which is
    // undefined for values that do not fit. 2.9 gives 2, -0.5 gives 0, and 300 or infinity gives
    // 255.
    if (std::isnan(n)) return 0;
    const double truncated = std::trunc(n);
    if (truncated <= 0) return 0;
    if (truncated >= 255) return 255;
    return static_cast<std::uint8_t>(truncated);
}

bool js_literal_flag(const JsLiteral& literal) {
    if (const double* n = std::get_if<double>(&literal.value)) return *n != 0;
    if (const bool* b = std::get_if<bool>(&literal.value)) return *b;
    if (const std::string* s = std::get_if<std::string>(&literal.value)) return !s->empty();
    // Only the array alternative is left here, so std::get finds what it asks for.
    return !std::get<std::vector<JsLiteral>>(literal.value).empty();
}

// Characters outside printable ASCII become escapes, so the result is pure ASCII whatever the text
// holds.
std::string quote_js_string(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    auto unit = [&](std::uint32_t u) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = base::next_code_point(text, pos);
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c <= 0x7E) {
            out += static_cast<char>(c);
        } else if (c >= 0x10000) {
            // Beyond U+FFFF a character takes two escapes: U+1F600 leaves v = 0xF600, which gives
            // D83D and DE00, the pair read_string joins again.
            const std::uint32_t v = c - 0x10000;
            unit(0xD800 + (v >> 10));
            unit(0xDC00 + (v & 0x3FF));
        } else {
            unit(c);
        }
    }
    out += '"';
    return out;
}

}  // namespace ts::forms
