#pragma once
// One clickable card of the theme choice: a framed area whose content the
// caller draws, reacting to the pointer as a whole like a button.
#include <functional>
#include <string_view>

#include "ui/theme/palette.hpp"

namespace ts::ui {

// Draws the card's content (the caller's preview data travels in the
// closure); returns true when the content reported a click.
using ThemeCardContent =
    std::function<bool(std::string_view label, const ThemePalette& palette, bool selected)>;

// Frame: margin 8, radius 6, fill `window_bg`, a 1-point outline in
// `accent` when selected, else `border`. True when clicked in this frame.
bool theme_choice_card(const ThemePalette& palette, std::string_view label, bool selected,
                       const ThemeCardContent& content);

}  // namespace ts::ui
