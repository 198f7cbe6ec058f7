/*
 * Groups the placed widgets of a field list by page and answers page lookups from that index,
 * rebuilding it when a call brings a different list object.
 */
#include "ui/prepare/widget_index.hpp"

#include <cmath>

namespace ts::ui {

namespace {

bool finite_widget_rect(const std::array<double, 4>& r) {
    return std::isfinite(r[0]) && std::isfinite(r[1]) && std::isfinite(r[2]) && std::isfinite(r[3]);
}

void rebuild_widget_index(PageWidgetIndex& index, const SharedFields& fields) {
    // Holding the list keeps its address from being reused, so the pointer comparison in
    // widgets_on_page can't take a new list for this one.
    index.fields = fields;
    index.pages.clear();
    if (!fields) return;
    for (std::size_t f = 0; f < fields->size(); ++f) {
        const auto& widgets = (*fields)[f].widgets;
        for (std::size_t w = 0; w < widgets.size(); ++w) {
            if (!widgets[w].page || !finite_widget_rect(widgets[w].rect)) continue;
            index.pages[*widgets[w].page].push_back(
                {f, static_cast<std::uint32_t>(w), widgets[w].rect});
        }
    }
}

}  // namespace

// The span points into the index and must not be kept past the next rebuild.
std::span<const PageWidgetEntry> widgets_on_page(PageWidgetIndex& index, const SharedFields& fields,
                                                 std::uint64_t page) {
    if (index.fields != fields) rebuild_widget_index(index, fields);
    const auto found = index.pages.find(page);
    if (found == index.pages.end()) return {};
    return found->second;
}

}  // namespace ts::ui
