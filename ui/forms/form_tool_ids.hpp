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

// The Fill & Sign tools, numbered as their command ids above.
enum class FillSignTool : std::uint8_t {
    Text = 0,
    Check,
    Cross,
    Dot,
    Line,
    Date,
    Signature,
    Initials
};

// The tool of one of the eight ids, compared in full; none for any other.
std::optional<FillSignTool> fill_sign_tool_from_command_id(std::string_view id);

}  // namespace ts::ui
