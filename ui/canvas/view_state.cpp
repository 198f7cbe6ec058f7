/*
 * Sets up a tab's view state from its pages and the defaults, and gives the last page index.
 */
#include "ui/canvas/view_state.hpp"

namespace ts::ui {

ViewState new_view_state(std::span<const PageInfo> pages, const ViewDefaults& defaults) {
    ViewState view;
    view.page_count = pages.size();
    view.page_heights.reserve(pages.size());
    for (const PageInfo& page : pages) view.page_heights.push_back(usable_side(page.height));
    // Falls back to 1 when clamp_zoom yields no value.
    view.zoom = clamp_zoom(defaults.zoom).value_or(1.0f);
    view.zoom_mode = defaults.zoom_mode;
    view.two_up = defaults.two_up;
    view.continuous = defaults.continuous;
    return view;
}

std::uint64_t last_page(const ViewState& view) {
    // The count is unsigned, so 0 - 1 would wrap to a huge index.
    return view.page_count == 0 ? 0 : view.page_count - 1;
}

}  // namespace ts::ui
