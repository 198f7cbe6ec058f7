#pragma once
// Where a drop-down opens: under the control that opened it, as a combo's
// list does. Left to itself ImGui puts a popup at the pointer, which for a
// button means over the button (and anywhere at all when the popup was
// opened from the keyboard).
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>

namespace ts::ui {

// The anchor's edge the popup lines up with: its left edge (the list runs
// right) or its right edge (the list runs left).
enum class PopupEdge : std::uint8_t { Left, Right };

// Called before BeginPopup for the popup `popup` of the current window
// (OpenPopupEx's id, or BeginPopup's name): while it is open, it goes
// under `anchor`, lined up with `edge`; where the window has no room it
// turns to the other edge, and then above the anchor, as ImGui's combo
// lists do.
void place_popup_below(ImGuiID popup, const ImRect& anchor, PopupEdge edge = PopupEdge::Left);
void place_popup_below(const char* popup, const ImRect& anchor, PopupEdge edge = PopupEdge::Left);

}  // namespace ts::ui
