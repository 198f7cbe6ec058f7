#pragma once
// The tab strip across the top of the window, which is also its title
// bar: window buttons, the Home tab, the scrolling document tabs with their
// arrows, the Open button and the right-end group.
#include <optional>
#include <string>
#include <string_view>

#include "ui/theme/palette.hpp"

namespace ts::ui {

struct App;
class ShellContext;

inline constexpr float kStripIconSize = 28.0f;
inline constexpr float kStripTextButtonHeight = 30.0f;

// The strip panel's body.
void tab_strip_body(App& app, ShellContext& context, const ThemePalette& palette);

// The title of a document tab; none past the end or when its document is gone.
std::optional<std::string> tab_title(const App& app, std::size_t tab_index);

// The natural width of a tab with this title.
float tab_width(std::string_view title);

// One scroll arrow; true when clicked.
bool tab_scroll_arrow(std::string_view icon, bool enabled, std::string_view tooltip);

// The room kept for the right-end group and for the Open button.
float reserved_right_width(std::size_t trailing_buttons);
float open_button_width();

}  // namespace ts::ui
