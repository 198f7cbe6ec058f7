#pragma once
// Changes to a tab's view that the view bar, its "Page display" menu and the
// View menu share: rotating, the fit toggle, zooming about the visible
// centre and the zoom percentage the bar shows.
#include <cstdint>
#include <string>

#include "ui/canvas/view_state.hpp"

namespace ts::ui {

// The centre of the visible page area; (0, 0) while it has no positive
// width or height.
ViewPoint visible_centre(const ViewState& view);

// Turns the view by `degrees` (a multiple of 90) clockwise and jumps to the
// top of the current page, resetting the wheel state.
void rotate_view(ViewState& view, std::uint16_t degrees);

// Fit width becomes fit page; every other mode becomes fit width. Jumps to
// the top of the current page; the wheel state stays.
void toggle_fit(ViewState& view);

// Zoom 1 about the visible centre ("Actual size").
void actual_size(ViewState& view);

// Fit page with a jump to the top of the current page and the wheel state
// reset.
void zoom_to_page_level(ViewState& view);

// The zoom as a whole percentage, halves to the even neighbour: "100%",
// "12%" for 0.125, "6400%".
std::string zoom_percent_text(float zoom);

// A typed zoom ("150", "150%") applied about the visible centre; text that
// is no positive finite number changes nothing.
void apply_typed_zoom(ViewState& view, std::string_view text);

}  // namespace ts::ui
