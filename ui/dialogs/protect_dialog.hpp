#pragma once
// The Protect Using Password dialog: the mode, the password typed twice
// with its strength, the advanced options, and the edit that Apply makes
// before the dialog closes. Nothing is written while it is open.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/document_edit.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/dialogs/tool_states.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

enum class PasswordStrength : std::uint8_t { Weak, Medium, Strong };

// Classes (lower-case letter, upper-case letter, ASCII digit, symbol) and
// length in Unicode scalar values: Strong from 3 classes and 12 characters,
// Medium from 2 and 8.
PasswordStrength password_strength(std::string_view password);
std::string_view strength_label(PasswordStrength strength);  // untranslated
Color32 strength_color(PasswordStrength strength);

// Why Apply can't run yet, untranslated; none when it can.
std::optional<std::string_view> validate_new_password(const ProtectDialogState& state);

// The translated label over a masked single-line field 290 points wide;
// true when Enter was pressed in it.
bool labeled_password_field(std::string_view label, const char* id, std::string& text);
// A 220 by 26 point row with a round selection mark; true when clicked.
bool segment_toggle_button(const ThemePalette& palette, bool selected, std::string_view label);

// The grid "protect-advanced": compatibility, what is encrypted and, for an
// Editing password, the permissions.
void protect_advanced_options(ProtectDialogState& state);

// The dialog over its state; Apply applies the edit before the dialog closes.
std::span<const DialogEntry<ProtectDialogState>> protect_dialogs();

// The "Protect with password" edit of the dialog's choices.
engine::DocumentEdit password_protection_command(const ProtectDialogState& state);

}  // namespace ts::ui
