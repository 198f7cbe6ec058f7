/*
 * Small edits to a ViewState shared by several controls, each made by writing zoom, rotation or
 * scroll fields or by calling the canvas helpers. Zooms to a given factor go through set_zoom_at
 * with visible_centre as the fixed point, while rotation and the fit modes return to the current
 * page.
 */
#include "ui/chrome/view_changes.hpp"

#include <fmt/format.h>

#include <cmath>

#include "ui/canvas/navigation.hpp"
#include "ui/canvas/view_requests.hpp"
#include "ui/canvas/zoom.hpp"

namespace ts::ui {

ViewPoint visible_centre(const ViewState& view) {
    const ViewRect& r = view.visible_rect;
    // The negated tests also catch NaN sizes, which a plain `<= 0` test would let through.
    if (!(r.width() > 0.0f) || !(r.height() > 0.0f)) return {0.0f, 0.0f};
    return r.centre();
}

void rotate_view(ViewState& view, std::uint16_t degrees) {
    // The sum is computed as int, so it cannot wrap before the modulo: 270 + 180 = 450 gives 90.
    view.view_rotation = static_cast<std::uint16_t>((view.view_rotation + degrees) % 360);
    settle_at(view, view.current_page);
}

void toggle_fit(ViewState& view) {
    view.zoom_mode = view.zoom_mode == ZoomMode::FitWidth ? ZoomMode::FitPage : ZoomMode::FitWidth;
    view.scroll_request = ScrollRequest{view.current_page, 0.0f};
}

void actual_size(ViewState& view) { set_zoom_at(view, 1.0f, visible_centre(view)); }

void zoom_to_page_level(ViewState& view) {
    view.zoom_mode = ZoomMode::FitPage;
    settle_at(view, view.current_page);
}

std::string zoom_percent_text(float zoom) {
    // nearbyint rounds halves to even under the default rounding mode.
    const float percent = std::nearbyint(zoom * 100.0f);
    return fmt::format("{:.0f}%", percent);
}

void apply_typed_zoom(ViewState& view, std::string_view text) {
    if (const std::optional<float> zoom = parse_percent(text)) {
        set_zoom_at(view, *zoom, visible_centre(view));
    }
}

}  // namespace ts::ui
