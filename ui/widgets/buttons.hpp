#pragma once
// The shared buttons of dialogs, panels and prompts: the rounded dialog
// button, the wide button with an icon, the flat icon-and-label button and
// the text tab button with its underline.
#include <optional>
#include <span>
#include <string_view>

#include "ui/theme/palette.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {

struct ButtonColors {
    Color32 fill;
    Color32 label;
    bool border = false;  // 1 point of `border`, inside the rectangle
};

// Colours of a dialog (or wide icon) button for its animation values.
ButtonColors dialog_button_colors(const ThemePalette& palette, bool primary, float hover,
                                  float down);

// The accent darkened by 22 %, keeping an opaque colour opaque.
Color32 pressed_accent(Color32 accent);

// (label width + 26) x 28, radius 14, "medium" 12.5.
Response dialog_button(std::string_view label, bool primary);
float dialog_button_width(std::string_view label);
// A dialog button greyed, ignoring input, while `enabled` is off: it never
// reports a click then.
Response footer_button(std::string_view label, bool primary, bool enabled);
// (label width + 46) x 30, radius 15, a 15-point icon at (12, 7).
Response wide_icon_button(std::string_view icon, std::string_view label, bool primary);
float wide_icon_button_width(std::string_view label);
// (label width + 38) x height, a 17-point icon, the label at 30.
Response icon_text_button(std::string_view icon, std::string_view label, float height);
// An icon-text button as tall as the window's other buttons, greyed and
// inert while `enabled` is off: whether it was clicked in this frame.
bool icon_label_menu_entry(bool enabled, std::string_view icon, std::string_view label);
// (label width + 22) x 48; selected: semibold label and an accent underline.
// With a `max_width`, a label that does not fit is cut with "…" and shows
// whole as the button's tooltip.
Response toggle_text_button(std::string_view label, bool selected, float max_width = 0.0f);
// A dialog's tabs as toggle text buttons side by side; where they pass the
// available width, the widest are narrowed alike until all fit (a longer
// translation). The index of the tab clicked in this frame.
std::optional<std::size_t> toggle_text_tabs(std::span<const std::string_view> labels,
                                            std::size_t selected);

}  // namespace ts::ui
