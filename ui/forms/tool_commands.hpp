#pragma once
// The names of the form-field creation tools, and the Fill & Sign tools
// behind their command ids.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ts::ui {

// The field kinds' names; a kind's number is its form tool's value.
inline constexpr std::array<std::string_view, 9> kFormFieldKindNames = {
    "Text field", "Checkbox",    "Radio button", "Drop-down list",   "List box",
    "Button",     "Image field", "Date field",   "Digital signature"};

// text, check mark, cross, dot, line, date, signature, initials.
inline constexpr std::array<std::string_view, 8> kFillSignToolCommands = {
    "sign.fill.text", "sign.fill.check", "sign.fill.cross",     "sign.fill.dot",
    "sign.fill.line", "sign.fill.date",  "sign.fill.signature", "sign.fill.initials"};
inline constexpr std::uint8_t kFillSignSignature = 6;
inline constexpr std::uint8_t kFillSignInitials = 7;

// The Fill & Sign tool of a "sign.fill." command; none for any other id.
std::optional<std::uint8_t> fill_sign_tool_command_id(std::string_view id);

}  // namespace ts::ui
