#pragma once
// Small pieces both field-properties dialogs use: the font name and size of
// a default-appearance text, a check box bound to field flag bits, and the
// alignment drop-down.
#include <cstdint>
#include <string>
#include <string_view>

namespace ts::ui {

// The font resource of the last "Tf" of a /DA text without its "/"; "Helv"
// when there is no "Tf", empty when "Tf" has too few operands.
std::string da_font_name(std::string_view da);

// The size before the last "Tf"; 0 (automatic) when there is none or it is
// not a finite number of at least zero.
double da_font_size(std::string_view da);

// A check box ticked while the bits of `mask` are set in `flags` (clear,
// with `invert`); toggling it clears or sets them. The label comes
// translated. Returns whether it was toggled.
bool field_flag_checkbox(std::uint32_t& flags, std::uint32_t mask, bool invert,
                         std::string_view label);

// "Alignment:" and a drop-down of Left, Center and Right (0, 1, 2).
// Returns whether a choice was made.
bool alignment_combo(std::int64_t& alignment);
// The pop-up list of an alignment drop-down: "Left", "Center", "Right".
bool alignment_choices(std::int64_t& alignment);

}  // namespace ts::ui
