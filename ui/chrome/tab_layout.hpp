#pragma once
// The arithmetic of the tab row: how wide tabs may be, when the scroll
// arrows show, when the active tab is brought into view, and where a
// dragged tab lands.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <optional>
#include <span>

namespace ts::ui {

inline constexpr float kTabSpacing = 4.0f;
inline constexpr float kNarrowestTab = 180.0f;
inline constexpr float kScrollArrowSize = 24.0f;
inline constexpr float kScrollStep = kNarrowestTab + kTabSpacing;

struct TabRowPlan {
    bool arrows = false;
    float room = 0.0f;  // for the tab list, after the arrows
    std::optional<float> max_tab_width;
};

// The plan for tabs of natural `widths` in `room` points.
TabRowPlan plan_tab_row(std::span<const float> widths, float room);

// The cap that narrows the widest tabs to fit `fit` points (never below
// the narrowest tab); none when they fit as they are.
std::optional<float> tab_width_cap(std::span<const float> widths, float fit);

// What was selected, compared frame to frame.
struct TabSelection {
    bool document_active = false;
    std::uint64_t document_id = 0;
    std::size_t tab_count = 0;
    bool combine_active = false;
};

// Whether the active tab should be scrolled into view this frame.
bool bring_active_into_view(const std::optional<TabSelection>& previous,
                            const TabSelection& current);

// One drawn document tab.
struct TabRect {
    std::size_t index = 0;
    ImRect rect;
};

// How many drawn tabs other than the dragged one lie left of `x` (by
// their centres).
std::size_t drop_count(std::span<const TabRect> tabs, std::size_t dragged, float x);

// The tab index to move the dragged tab to for a drop after `count` other
// drawn tabs; tabs that were not drawn are stepped over. None when nothing
// moves.
std::optional<std::size_t> drop_index(std::span<const TabRect> tabs, std::size_t dragged,
                                      std::size_t count, std::size_t tab_count);

// Where the insertion marker stands, clamped inside the clip edges; none
// when the tab would stay in place.
std::optional<float> drop_marker_x(std::span<const TabRect> tabs, std::size_t dragged,
                                   std::size_t count, float spacing, float clip_left,
                                   float clip_right);

// The drag-scroll step for a pointer at `x` in the visible span.
float drag_scroll_step(float x, float visible_left, float visible_right);

}  // namespace ts::ui
