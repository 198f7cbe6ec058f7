#pragma once
// The "Page display" menu of the view bar and the page display items it
// shares with the View menu: single page or two-page view, continuous
// scrolling and the cover page, each chosen as a command id.
#include <optional>
#include <string_view>

namespace ts::ui {

struct DocumentTab;

inline constexpr float kPageDisplayMenuMinWidth = 220.0f;

// Draws the items; returns the command chosen this frame (the cover page
// before continuous scrolling before the layout) and then closes the
// enclosing menu.
std::optional<std::string_view> page_display_items(const DocumentTab& tab);

// The body of the "Page display" popup: the fit entries, the page display
// items and the Read and Full screen modes. "Actual size" and "Zoom to page
// level" act on the tab at once; the others are returned as command ids
// and close the popup.
std::optional<std::string_view> page_display_menu(DocumentTab& tab);

}  // namespace ts::ui
