/*
 * Computes split, tab, window and drop positions from the arguments alone, with no state kept
 * between calls. Input is screened before any arithmetic, because NaN would slip through min and
 * max; split and drop functions answer bad input with nullopt, while fit_tabs and clamp_rect_into
 * put usable values in its place or return the rectangle as it came. A separator drag is a round
 * trip: split_layout reports the extents it placed, split_size_from_drag turns them and the
 * movement into a new size, and the next split_layout takes that size. fit_tabs decides which tabs
 * show and leaves their final widths to share_out.
 */
#include "dock/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ts::dock {

namespace {

bool finite(float v) { return std::isfinite(v); }

bool finite_rect(const Rect& r) {
    return finite(r.min_x) && finite(r.min_y) && finite(r.max_x) && finite(r.max_y);
}

// Zero is refused because drop_zone_at divides by the extents that pass this test.
bool usable_extent(float v) { return finite(v) && v > 0 && v <= kUnbounded; }

}  // namespace

bool drawable(const Rect& rect) {
    return finite_rect(rect) && usable_extent(rect.width()) && usable_extent(rect.height());
}

std::optional<SplitLayout> split_layout(const Rect& rect, SplitAxis axis, SplitSize size, float gap,
                                        float min_extent) {
    // Finite corners can still be too far apart: from -3e38 to 3e38 the width overflows to
    // infinity, so the differences are tested too.
    if (!finite_rect(rect) || !finite(rect.width()) || !finite(rect.height())) return std::nullopt;
    // Only reversed corners are refused. A rectangle of zero extent passes and gives three empty
    // parts.
    if (rect.max_x < rect.min_x || rect.max_y < rect.min_y) return std::nullopt;
    if (!finite(gap) || gap < 0 || !finite(min_extent) || min_extent < 0) return std::nullopt;
    if (!finite(size.value)) return std::nullopt;
    const bool horizontal = axis == SplitAxis::Horizontal;
    const float extent = horizontal ? rect.width() : rect.height();
    // A gap wider than the rectangle takes all of it, so available drops to 0 and never below.
    gap = std::min(gap, extent);
    const float available = extent - gap;
    float wanted = size.value;
    if (size.kind == SplitSizeKind::Ratio) wanted = size.value * available;
    if (size.kind == SplitSizeKind::FixedSecond) wanted = available - size.value;
    // Capping the minimum at half keeps lower <= available - lower, so the clamp below has a valid
    // range. With 60 available and a minimum of 40, lower is 30 and both sides get 30.
    const float lower = std::min(min_extent, available / 2);
    // wanted may be negative, too large or, after an overflowing product, infinite; this brings it
    // back into range.
    const float first = std::min(std::max(wanted, lower), available - lower);
    // All three parts start as the whole rectangle, so only the edges along the split axis need to
    // be set.
    SplitLayout out{rect, rect, rect, first, available};
    if (horizontal) {
        // Each part starts exactly where the one before ends, so rounding leaves no crack or
        // overlap. The min calls stop a rounded sum from passing the far edge.
        out.first.max_x = std::min(rect.min_x + first, rect.max_x);
        out.separator.min_x = out.first.max_x;
        out.separator.max_x = std::min(out.first.max_x + gap, rect.max_x);
        out.second.min_x = out.separator.max_x;
    } else {
        out.first.max_y = std::min(rect.min_y + first, rect.max_y);
        out.separator.min_y = out.first.max_y;
        out.separator.max_y = std::min(out.first.max_y + gap, rect.max_y);
        out.second.min_y = out.separator.max_y;
    }
    return out;
}

// Starts from the extent really placed, not from the stored size, so a size that had been clamped
// reacts to the drag at once.
std::optional<SplitSize> split_size_from_drag(const SplitLayout& layout, SplitSizeKind kind,
                                              float delta, float min_extent) {
    if (!finite(delta) || !finite(min_extent) || min_extent < 0) return std::nullopt;
    const float available = layout.available;
    // Ratio divides by available, so zero must be refused here; the negated comparison covers
    // negative values as well.
    if (!finite(available) || !(available > 0) || !finite(layout.first_extent)) {
        return std::nullopt;
    }
    const float lower = std::min(min_extent, available / 2);
    const float first = std::min(std::max(layout.first_extent + delta, lower), available - lower);
    switch (kind) {
        case SplitSizeKind::Ratio:
            return SplitSize{kind, first / available};
        case SplitSizeKind::FixedFirst:
            return SplitSize{kind, first};
        case SplitSizeKind::FixedSecond:
            // Moving right shrinks the second part: 1000 available, first 670 and delta 10 give
            // 680, so 320 is stored.
            return SplitSize{kind, available - first};
    }
    return std::nullopt;
}

namespace {

// Each visible tab keeps its width up to a common cap, the largest one
// (found by bisection) for which the row fits.
void share_out(TabFit& fit, float available, float min_tab_width) {
    float widest = 0;
    for (const auto& [index, width] : fit.visible) widest = std::max(widest, width);
    // Summed in double, so that a long row of float widths loses little to rounding.
    const auto total = [&](float cap) {
        double sum = 0;
        for (const auto& [index, width] : fit.visible) sum += std::min(width, cap);
        return sum;
    };
    // The search relies on the row fitting at lo. The one exception is a kept tab whose minimum
    // alone exceeds the room, and the cut with left below handles it.
    float lo = std::min(min_tab_width, widest);
    float hi = widest;
    if (total(hi) <= available) {
        lo = hi;
    } else {
        // lo only moves to caps that fit, which is why lo and not hi is used afterwards. 32
        // halvings go beyond the precision of a float.
        for (int i = 0; i < 32; ++i) {
            const float mid = lo + (hi - lo) / 2;
            if (total(mid) <= available) {
                lo = mid;
            } else {
                hi = mid;
            }
        }
    }
    // left catches what the cap can't: a lone tab with a minimum of 40 in a room of 10 gets 10,
    // and no width turns negative.
    float left = std::max(available, 0.0f);
    for (auto& [index, width] : fit.visible) {
        width = std::min(std::min(width, lo), left);
        left -= width;
    }
}

}  // namespace

TabFit fit_tabs(const std::vector<float>& natural_widths, std::size_t keep_visible, float available,
                float min_tab_width, float overflow_button_width) {
    TabFit fit;
    if (natural_widths.empty()) return fit;
    if (!finite(available) || available < 0) available = 0;
    if (!finite(min_tab_width) || min_tab_width < 0) min_tab_width = 0;
    std::vector<float> widths;
    widths.reserve(natural_widths.size());
    for (float w : natural_widths)
        widths.push_back(finite(w) ? std::clamp(w, 0.0f, kUnbounded) : 0);
    const double sum = std::accumulate(widths.begin(), widths.end(), 0.0);
    if (sum <= available) {
        for (std::size_t i = 0; i < widths.size(); ++i) fit.visible.emplace_back(i, widths[i]);
        return fit;
    }
    // A single tab is cut to the row and never sent to the overflow list, where nothing would
    // remain visible.
    if (widths.size() == 1) {
        fit.visible.emplace_back(0, available);
        return fit;
    }
    // A tab narrower than the minimum counts with its own width. If the row fits this way,
    // shrinking is enough and no button is needed.
    double limited = 0;
    for (float w : widths) limited += std::min(w, min_tab_width);
    if (limited <= available) {
        for (std::size_t i = 0; i < widths.size(); ++i) fit.visible.emplace_back(i, widths[i]);
        share_out(fit, available, min_tab_width);
        return fit;
    }
    const float button =
        finite(overflow_button_width) ? std::clamp(overflow_button_width, 0.0f, available) : 0;
    const float room = available - button;
    // An index past the end means the last tab. The list is not empty here, so size() - 1 can't
    // wrap around.
    const std::size_t keep = std::min(keep_visible, widths.size() - 1);
    // The kept tab is counted before the others and without a test, so at least one tab stays
    // visible.
    double running = std::min(widths[keep], min_tab_width);
    std::vector<bool> shown(widths.size(), false);
    shown[keep] = true;
    // A tab that doesn't fit is skipped, but a later, narrower one may still get in. With room 78,
    // a minimum of 40 and 40 already used, a tab of 100 would make 80 and is left out, while one
    // of 20 makes 60 and is shown.
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i == keep) continue;
        const double next = running + std::min(widths[i], min_tab_width);
        if (next <= room) {
            running = next;
            shown[i] = true;
        }
    }
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (shown[i]) {
            fit.visible.emplace_back(i, widths[i]);
        } else {
            fit.overflow.push_back(i);
        }
    }
    fit.overflow_width = fit.overflow.empty() ? 0 : button;
    share_out(fit, room, min_tab_width);
    return fit;
}

Rect clamp_rect_into(const Rect& area, const Rect& rect) {
    if (!finite_rect(area) || !usable_extent(area.width()) || !usable_extent(area.height())) {
        return rect;
    }
    float w = rect.width();
    float h = rect.height();
    // One unusable side replaces both by 1, giving a small square.
    if (!finite(w) || !finite(h)) w = h = 1;
    // The upper bound is raised to at least 1, since std::clamp requires that it not lie below the
    // lower one.
    w = std::clamp(w, 1.0f, std::max(area.width(), 1.0f));
    h = std::clamp(h, 1.0f, std::max(area.height(), 1.0f));
    float x = finite(rect.min_x) ? rect.min_x : area.min_x;
    float y = finite(rect.min_y) ? rect.min_y : area.min_y;
    x = std::max(x, area.min_x);
    y = std::max(y, area.min_y);
    // Runs after the minimum edge was applied, so the far edge wins if the two conflict, as in an
    // area less than 1 wide.
    x = std::min(x, area.max_x - w);
    y = std::min(y, area.max_y - h);
    return {x, y, x + w, y + h};
}

std::optional<DockZone> drop_zone_at(const Rect& target, float header_height, float px, float py) {
    if (!finite(header_height) || header_height < 0 || !finite(px) || !finite(py)) {
        return std::nullopt;
    }
    if (!drawable(target)) return std::nullopt;
    if (px < target.min_x || px > target.max_x || py < target.min_y || py > target.max_y) {
        return std::nullopt;
    }
    // The header is tested before the edges, so it gives Center even close to a side. A header
    // taller than the target covers all of it.
    if (py <= target.min_y + std::min(header_height, target.height())) return DockZone::Center;
    // Distances are fractions of the target's size, so a wide target has wider side zones.
    const float fx = (px - target.min_x) / target.width();
    const float fy = (py - target.min_y) / target.height();
    const std::pair<float, DockZone> edges[] = {{fx, DockZone::Left},
                                                {1 - fx, DockZone::Right},
                                                {fy, DockZone::Top},
                                                {1 - fy, DockZone::Bottom}};
    auto nearest = edges[0];
    for (const auto& edge : edges) {
        // The strict comparison lets the earlier entry win a tie: Left, Right, Top, then Bottom.
        if (edge.first < nearest.first) nearest = edge;
    }
    // The edge zones reach a quarter of the way in, that limit included.
    return nearest.first > 0.25f ? DockZone::Center : nearest.second;
}

std::optional<Rect> drop_preview_rect(const Rect& target, DockZone zone) {
    if (!drawable(target)) return std::nullopt;
    const float cx = target.min_x + target.width() / 2;
    const float cy = target.min_y + target.height() / 2;
    Rect out = target;
    switch (zone) {
        case DockZone::Center:
            break;
        case DockZone::Left:
            out.max_x = cx;
            break;
        case DockZone::Right:
            out.min_x = cx;
            break;
        case DockZone::Top:
            out.max_y = cy;
            break;
        case DockZone::Bottom:
            out.min_y = cy;
            break;
    }
    return out;
}

}  // namespace ts::dock
