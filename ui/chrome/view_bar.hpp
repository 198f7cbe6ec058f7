#pragma once
// The view bar: the column of view controls at the lower end of the rail,
// acting on the active tab (zoom, page display, rotation, fit, page and
// history steps, the page count and the current-page field).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/canvas/page_info.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

struct DocumentTab;

// What the rail hands the bar for one frame.
struct ViewBarInputs {
    DocumentTab& tab;
    // Written every frame: the command chosen in the "Page display" menu.
    std::optional<std::string>& command_out;
    Color32 frame_stroke;  // the palette's border
    Color32 muted_text;    // text_secondary
    Color32 field_fill;    // field_bg
    std::uint64_t page_count = 0;
    // The document's pages, whose labels the page field shows (empty for an
    // unlabelled page); read in place, never copied per frame.
    std::span<const PageInfo> pages;
};

inline constexpr float kViewBarSpacing = 2.0f;
// Both fields, frames included, fit the rail's 36 points between its margins.
inline constexpr float kZoomFieldWidth = 36.0f;
inline constexpr float kPageFieldWidth = 32.0f;

// Which of the bar's controls are drawn: all of them when the rail has the
// room, else without the history steps, then also without rotation and the
// "Page display" button (the View menu and the shortcuts still offer them),
// then, in the smallest window, also without the page steps (the keys and
// the wheel still page).
struct ViewBarItems {
    bool history = true;
    bool rotate_and_display = true;
    bool page_steps = true;
    friend bool operator==(const ViewBarItems&, const ViewBarItems&) = default;
};

// The bar's column height (items and spacing), to place it at the bottom.
float view_bar_height(ViewBarItems items = {});

// The fullest set of controls within `height`.
ViewBarItems view_bar_items_within(float height);

// Draws the bar, bottom edge at the bottom of the current area, items
// centred across it, and applies its actions to the tab.
void view_bar(const ViewBarInputs& inputs);

// The zoom field's draft (the text being typed) while it has focus.
const std::string* zoom_field_draft();

}  // namespace ts::ui
