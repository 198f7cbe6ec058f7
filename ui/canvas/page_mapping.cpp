/*
 * Each corner of a page rectangle becomes a fraction of the page box with y flipped to run
 * downward, takes the page's and then the view's quarter turns, and is scaled onto the painted
 * rectangle. The slot search is separate: one pass by squared distance.
 */
#include "ui/canvas/page_mapping.hpp"

#include <algorithm>
#include <cmath>

namespace ts::ui {

namespace {

// std::max alone would hand a NaN back, since comparing with NaN is false. Zero, negative and tiny
// sides become 1, so the divisions by these sides stay defined.
float box_side(float side) { return std::isnan(side) ? 1.0f : std::max(side, 1.0f); }

}  // namespace

ViewRect to_page_fraction(const PageGeometry& geometry, const PageInfo& page,
                          const std::array<float, 4>& rect) {
    const float box_w = box_side(page.x1 - page.x0), box_h = box_side(page.y1 - page.y0);
    const unsigned page_turns = quarter_turns(page.rotation);
    const unsigned view_turns = quarter_turns(geometry.rotation);
    const ViewRect& target = geometry.rect;
    auto place = [&](float x, float y) {
        ViewPoint f{(x - page.x0) / box_w, (page.y1 - y) / box_h};
        f = turn_fraction(turn_fraction(f, page_turns), view_turns);
        return ViewPoint{target.min_x + f.x * target.width(), target.min_y + f.y * target.height()};
    };
    const ViewPoint a = place(rect[0], rect[1]), b = place(rect[2], rect[3]);
    // std::fmin and std::fmax drop a NaN in favour of the other number, which would turn a
    // half-placed rectangle into one that looks real.
    if (std::isnan(a.x) || std::isnan(a.y) || std::isnan(b.x) || std::isnan(b.y))
        return {NAN, NAN, NAN, NAN};  // contains nothing
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.x, b.x), std::fmax(a.y, b.y)};
}

std::optional<std::uint64_t> nearest_slot(std::span<const Slot> slots, ViewPoint point) {
    const Slot* nearest = nullptr;
    float best = 0;
    for (const Slot& slot : slots) {
        const float d = distance_squared(slot.rect, point);
        // The strict comparison keeps the earlier slot on a tie.
        if (!nearest || d < best) {
            nearest = &slot;
            best = d;
        }
    }
    if (!nearest) return std::nullopt;
    const bool right_half = !(point.x < nearest->rect.centre().x);
    return nearest->item + (right_half ? 1 : 0);
}

}  // namespace ts::ui
