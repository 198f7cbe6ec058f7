#pragma once
// Literal arguments of AF helper calls in field scripts. Nothing here runs
// JavaScript: a call is found by name and its arguments must be literals.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ts::forms {

struct JsLiteral {
    std::variant<double, std::string, bool, std::vector<JsLiteral>> value;
    friend bool operator==(const JsLiteral&, const JsLiteral&) = default;
};

// Arrays nest at most this deep inside an argument list.
inline constexpr std::size_t kMaxJsArrayDepth = 64;

struct JsCursor {
    std::string_view text;
    std::size_t pos = 0;
    std::size_t depth = 0;  // array nesting; 0 for an argument list
};

// A comma-separated list of literals up to `terminator` (")" or "]"); the
// cursor ends past the terminator. Nothing when anything is not a literal.
std::optional<std::vector<JsLiteral>> parse_js_literal(JsCursor& cursor, char terminator);

// The arguments of the first call of `name` ("name(" with no identifier
// character before it); nothing when absent or not all literals.
std::optional<std::vector<JsLiteral>> find_script_call(std::string_view script,
                                                       std::string_view name);

std::optional<double> js_literal_number(const JsLiteral& literal);
std::optional<std::string> js_literal_text(const JsLiteral& literal);

// Argument `index` as a small integer: 0..255, 0 when missing or no number.
std::uint8_t js_small_integer(const std::vector<JsLiteral>& args, std::size_t index);
// Non-zero number, true, non-empty string or array.
bool js_literal_flag(const JsLiteral& literal);

// Decimal floating-point text (sign, digits, fraction, exponent; inf,
// infinity and nan in any case); nothing when it does not read.
std::optional<double> parse_decimal(std::string_view text);
// The shortest decimal text that reads back as `value`, never with an
// exponent (3, 0.5, 1000000000000000000000).
std::string shortest_decimal(double value);

// A double-quoted script string literal.
std::string quote_js_string(std::string_view text);

}  // namespace ts::forms
