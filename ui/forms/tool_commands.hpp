#pragma once
// The form-field creation tools and the Fill & Sign tools behind their
// command ids.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ts::ui {

// The field kinds' commands and names; a kind's number is its position.
inline constexpr std::array<std::string_view, 9> kFormAddToolCommands = {
    "form.add.text",   "form.add.checkbox", "form.add.radio", "form.add.combo",
    "form.add.list",   "form.add.button",   "form.add.image", "form.add.date",
    "form.add.signature"};
inline constexpr std::array<std::string_view, 9> kFormFieldKindNames = {
    "Text field", "Checkbox",    "Radio button", "Drop-down list",   "List box",
    "Button",     "Image field", "Date field",   "Digital signature"};

// text, check mark, cross, dot, line, date, signature, initials.
inline constexpr std::array<std::string_view, 8> kFillSignToolCommands = {
    "sign.fill.text", "sign.fill.check", "sign.fill.cross",     "sign.fill.dot",
    "sign.fill.line", "sign.fill.date",  "sign.fill.signature", "sign.fill.initials"};
inline constexpr std::uint8_t kFillSignSignature = 6;
inline constexpr std::uint8_t kFillSignInitials = 7;

// The field kind of a "form.add." command; none for any other id.
std::optional<std::uint8_t> form_add_tool_command_id(std::string_view id);
// The Fill & Sign tool of a "sign.fill." command; none for any other id.
std::optional<std::uint8_t> fill_sign_tool_command_id(std::string_view id);

}  // namespace ts::ui
