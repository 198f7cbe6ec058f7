/*
 * Picks the neighbouring zoom preset and applies it around the centre of the visible area.
 */
#include "ui/chrome/zoom_steps.hpp"

#include <algorithm>
#include <functional>

#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/view_requests.hpp"

namespace ts::ui {

std::optional<float> next_zoom_preset(float zoom, bool zoom_in) {
    if (zoom_in) {
        // From 1.24 the limit is 1.2524, so 1.25 is skipped and 1.5 is found.
        const float c = zoom * 1.01f;
        // A NaN compares false with every preset, so nothing is found for it.
        const auto it = std::upper_bound(kZoomPresets.begin(), kZoomPresets.end(), c);
        if (it == kZoomPresets.end()) return std::nullopt;
        return *it;
    }
    const float c = zoom * 0.99f;
    // Read backwards the presets descend, so with greater the search finds the first one below c:
    // 1.26 gives 1.2474 and so 1.0.
    const auto it = std::upper_bound(kZoomPresets.rbegin(), kZoomPresets.rend(), c,
                                     std::greater<float>());
    if (it == kZoomPresets.rend()) return std::nullopt;
    return *it;
}

ViewPoint zoom_anchor_point(const ViewState& view) {
    const ViewRect& area = view.visible_rect;
    return area.width() > 0 && area.height() > 0 ? area.centre() : ViewPoint{};
}

void zoom_step(DocumentTab& tab, bool zoom_in) {
    const std::optional<float> zoom = next_zoom_preset(tab.view.zoom, zoom_in);
    // Without a preset there is no call, which leaves zoom mode and anchor untouched.
    if (zoom) set_zoom_at(tab.view, *zoom, zoom_anchor_point(tab.view));
}

}  // namespace ts::ui
