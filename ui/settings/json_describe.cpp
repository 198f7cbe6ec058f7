/*
 * Words JSON values and read errors for messages. Scalars are shown with their type and value,
 * arrays and objects by type alone.
 */
#include "ui/settings/json_describe.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace ts::ui {

namespace {

std::string float_text(double value) {
    std::string text = fmt::format("{}", value);
    // A whole number formats without a point, so 3.0 comes out as "3" and gets ".0" back to read
    // as floating point. Text with an exponent, "inf" and "nan" hold one of the searched letters
    // and stay as they are.
    if (text.find_first_of(".eEin") == std::string::npos) text += ".0";
    return text;
}

}  // namespace

std::string json_quoted(std::string_view text) {
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
    // throw. Other non-ASCII text is kept unescaped.
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string describe_json_value(const JsonValue& value) {
    struct Describe {
        std::string operator()(std::nullptr_t) const { return "null"; }
        std::string operator()(bool b) const { return fmt::format("boolean `{}`", b); }
        std::string operator()(std::int64_t i) const { return fmt::format("integer `{}`", i); }
        std::string operator()(std::uint64_t u) const { return fmt::format("integer `{}`", u); }
        std::string operator()(double d) const {
            return fmt::format("floating point `{}`", float_text(d));
        }
        std::string operator()(const std::string& s) const {
            return fmt::format("string {}", json_quoted(s));
        }
        std::string operator()(const JsonValue::Array&) const { return "sequence"; }
        std::string operator()(const JsonValue::Object&) const { return "map"; }
    };
    return std::visit(Describe{}, value.data);
}

// For EndOfInput the detail is the end of a phrase, naming what was being parsed; for Syntax it is
// the whole message, returned after the switch.
std::string json_read_error_text(const JsonReadError& error) {
    switch (error.kind) {
        case JsonErrorKind::EndOfInput:
            return "EOF while parsing " + error.detail;
        case JsonErrorKind::TrailingCharacters:
            return "trailing characters";
        case JsonErrorKind::RecursionLimit:
            return "recursion limit exceeded";
        case JsonErrorKind::TooManyValues:
            return fmt::format("more than {} values", kJsonMaxValues);
        case JsonErrorKind::Syntax:
            break;
    }
    return error.detail;
}

}  // namespace ts::ui
