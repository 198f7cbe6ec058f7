#pragma once
// Pure geometry of the dock area: dividing a split, the size after a
// separator drag, fitting a tab row, keeping a window on the screen and the
// drop zone under the pointer. Every routine refuses non-finite input
// instead of producing non-finite output.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "dock/layout.hpp"

namespace ts::dock {

// Minimum and maximum corner, in points.
struct Rect {
    float min_x = 0;
    float min_y = 0;
    float max_x = 0;
    float max_y = 0;
    float width() const { return max_x - min_x; }
    float height() const { return max_y - min_y; }
    bool operator==(const Rect&) const = default;
};

// Finite corners, width and height above 0 and at most 1,000,000.
bool drawable(const Rect& rect);

struct SplitLayout {
    Rect first;
    Rect separator;
    Rect second;
    float first_extent = 0;
    float available = 0;  // the split's extent without the gap
    bool operator==(const SplitLayout&) const = default;
};

std::optional<SplitLayout> split_layout(const Rect& rect, SplitAxis axis, SplitSize size, float gap,
                                        float min_extent);

// The split's size rule, of the same kind, after moving its separator by
// `delta` along the axis.
std::optional<SplitSize> split_size_from_drag(const SplitLayout& layout, SplitSizeKind kind,
                                              float delta, float min_extent);

struct TabFit {
    std::vector<std::pair<std::size_t, float>> visible;  // index, width, in order
    std::vector<std::size_t> overflow;
    float overflow_width = 0;  // 0 when nothing overflows
    bool operator==(const TabFit&) const = default;
};

TabFit fit_tabs(const std::vector<float>& natural_widths, std::size_t keep_visible, float available,
                float min_tab_width, float overflow_button_width);

// The rectangle moved and shrunk to lie inside the area; unchanged when the
// area itself is unusable.
Rect clamp_rect_into(const Rect& area, const Rect& rect);

std::optional<DockZone> drop_zone_at(const Rect& target, float header_height, float px, float py);
std::optional<Rect> drop_preview_rect(const Rect& target, DockZone zone);

}  // namespace ts::dock
