#pragma once
// The tab strip across the top of the window, which is also its title
// bar: window buttons, the Home tab, the scrolling document tabs with their
// arrows, the Open button and the right-end group.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/chrome/tab_row.hpp"
#include "ui/chrome/window_frame.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct Chrome;
struct CombineState;
struct Documents;
class ShellContext;

inline constexpr float kStripIconSize = 28.0f;
inline constexpr float kStripTextButtonHeight = 30.0f;

// What the strip asks of the program: the Open button was clicked, the
// frame's tab action, and the right-end group drawn with its right edge at
// `right` around the trailing window buttons.
struct TabStripCalls {
    std::function<void()> open;
    TabActionRun tab_action;
    std::function<void(std::span<const WindowButton> trailing, float right, float centre_y)>
        right_group;
};

// The strip panel's body.
void tab_strip_body(Documents& documents, CombineState& combine, const Chrome& chrome,
                    ShellContext& context, const ThemePalette& palette, const TabStripCalls& calls);

// The title of a document tab; none past the end or when its document is gone.
std::optional<std::string> tab_title(const Documents& documents, std::size_t tab_index);

// The natural width of a tab with this title.
float tab_width(std::string_view title);

// One scroll arrow; true when clicked.
bool tab_scroll_arrow(std::string_view icon, bool enabled, std::string_view tooltip);

// The room kept for the right-end group and for the Open button.
float reserved_right_width(std::size_t trailing_buttons);
float open_button_width();

}  // namespace ts::ui
