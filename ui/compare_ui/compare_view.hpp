#pragma once
// The older and the newer version side by side, each in its own document
// view under a title strip; the half the pointer was last over leads and
// the other follows its view settings and its scrolling.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "ui/canvas/documents.hpp"
#include "ui/panels/panels_state.hpp"

namespace ts::ui {

class ShellContext;

// The two halves of an area from x0 to x1, a 1-point gap between them.
struct CompareHalves {
    float left_x0 = 0, left_x1 = 0;
    float right_x0 = 0, right_x1 = 0;
};
CompareHalves compare_halves(float x0, float x1);

// The half holding the point (edges count), none in the gap or outside.
std::optional<std::uint64_t> compare_half_at(const CompareHalves& halves, float y0, float y1,
                                             float x, float y);

// Copies zoom, zoom mode, rotation and page layout to the following view
// when any of them differs; true when it did.
bool follow_view_settings(const ViewState& leading, ViewState& following);

// After both halves drew: the following tab scrolls to the leading one's
// offset when that moved by more than half a point since the last frame
// and the two differ by more; the offsets are then remembered. True when
// the following tab was given a scroll.
bool follow_scrolling(CompareState& compare, DocumentTab& left, DocumentTab& right);

// Draws the view in the current drawing area; `document_view` draws one
// tab's ordinary view inside a half.
void show_compare_view(Documents& documents, CompareState& compare, std::size_t left_tab,
                       std::size_t right_tab,
                       const std::function<void(std::size_t tab)>& document_view,
                       ShellContext* shell);

}  // namespace ts::ui
