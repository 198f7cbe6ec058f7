#pragma once
// The one zoom-in and zoom-out rule of the document view, shared by the
// keyboard, the view bar and the View menu.
#include <array>
#include <optional>

#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

struct DocumentTab;
struct ViewState;

// The zoom presets in ascending order.
inline constexpr std::array<float, 17> kZoomPresets{0.10f, 0.25f, 0.33f, 0.5f, 0.66f, 0.75f,
                                                    1.0f,  1.25f, 1.5f,  2.0f, 3.0f,  4.0f,
                                                    6.0f,  8.0f,  12.0f, 16.0f, 32.0f};

// The preset a step from `zoom` reaches: the first one above zoom × 1.01
// (in) or below zoom × 0.99 (out), so a zoom lying just beside a preset (as
// after fitting) moves on to the next one. None past either end or for NaN.
std::optional<float> next_zoom_preset(float zoom, bool zoom_in);

// The point keyboard zooming keeps in place: the centre of the visible
// area, or (0, 0) while that area is empty.
ViewPoint zoom_anchor_point(const ViewState& view);

// Steps the tab's zoom to the next preset, keeping the centre of the
// visible area in place (its corner (0, 0) while the area is empty); the
// zoom mode becomes Custom. Nothing changes past either end.
void zoom_step(DocumentTab& tab, bool zoom_in);

}  // namespace ts::ui
