/*
 * Finds where form widgets lie on the painted page and which one the keyboard visits next. The
 * place function resolves one widget against the tab's current frame and yields nothing when its
 * page has no painted geometry. tab_stops builds a fresh ordered list from the fields, and
 * next_stop walks such a list without keeping a position of its own, so the caller passes the
 * current stop each time.
 */
#include "ui/forms/placed_widgets.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

ViewRect widget_screen_rect(const PageGeometry& geometry, const PageInfo& page,
                            const forms::FieldWidget& widget) {
    const std::array<float, 4> rect{
        static_cast<float>(widget.rect[0]), static_cast<float>(widget.rect[1]),
        static_cast<float>(widget.rect[2]), static_cast<float>(widget.rect[3])};
    return to_page_fraction(geometry, page, rect);
}

// The result points at `field` rather than copying it, so it is good only while that field stays
// in place.
std::optional<PlacedWidget> place(const DocumentTab& tab, const forms::FormField& field,
                                  std::size_t widget_index) {
    if (widget_index >= field.widgets.size()) return std::nullopt;
    const forms::FieldWidget& widget = field.widgets[widget_index];
    if (widget.hidden || !widget.page) return std::nullopt;
    const std::uint64_t page = *widget.page;
    const PageGeometry* geometry = painted_page_geometry(tab.frame.area, page);
    if (!geometry || page >= tab.pages.size()) return std::nullopt;
    const PageInfo& info = tab.pages[page];
    const ViewRect screen = widget_screen_rect(*geometry, info, widget);
    // Longer sides are compared, so a page painted a quarter turn round gives the same scale: 612
    // by 792 shown 1188 wide and 918 high gives 1188 / 792 = 1.5. A zero size or a non-finite
    // ratio falls back to 1.
    const float side = std::max(info.width, info.height);
    const float shown = std::max(geometry->rect.width(), geometry->rect.height());
    const float scale = side > 0 && std::isfinite(shown / side) ? shown / side : 1.0f;
    return PlacedWidget{&field, widget_index, page, screen, scale};
}

std::vector<FieldStop> tab_stops(std::span<const forms::FormField> fields) {
    struct Ordered {
        std::uint64_t order = 0;
        FieldStop stop;
    };
    std::vector<Ordered> ordered;
    for (const forms::FormField& field : fields) {
        if ((field.flags & forms::kFlagReadOnly) != 0) continue;
        for (std::size_t i = 0; i < field.widgets.size(); ++i) {
            const forms::FieldWidget& widget = field.widgets[i];
            if (widget.hidden || !widget.page) continue;
            // A widget without a number of its own follows the numbered ones
            // in field order.
            const std::uint64_t order = widget.tab_index.value_or(UINT64_MAX);
            ordered.push_back({order, {field.name, i, *widget.page}});
        }
    }
    // The sort has to be stable: widgets with equal numbers, and those without one, keep field
    // order.
    std::ranges::stable_sort(ordered, {}, &Ordered::order);
    std::vector<FieldStop> stops;
    stops.reserve(ordered.size());
    for (Ordered& entry : ordered) stops.push_back(std::move(entry.stop));
    return stops;
}

std::optional<FieldStop> next_stop(std::span<const FieldStop> stops,
                                   const std::optional<FieldStop>& from, bool forward) {
    if (stops.empty()) return std::nullopt;
    const auto at = from ? std::ranges::find(stops, *from) : stops.end();
    if (at == stops.end()) return forward ? stops.front() : stops.back();
    const auto index = static_cast<std::size_t>(at - stops.begin());
    const std::size_t n = stops.size();
    // Adding n before subtracting keeps the unsigned index from going below zero: back from 0 of 3
    // is (0 + 3 - 1) % 3 = 2.
    return stops[forward ? (index + 1) % n : (index + n - 1) % n];
}

}  // namespace ts::ui
