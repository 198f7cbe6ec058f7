#include "ui/canvas/view_session.hpp"

#include <algorithm>
#include <cmath>

namespace ts::ui {

bool finite_area(const std::array<float, 4>& area) {
    return std::all_of(area.begin(), area.end(), [](float v) { return std::isfinite(v); });
}

const LinkArea* link_at(const ViewSession& session, std::uint64_t page,
                        const PageGeometry& geometry, ViewPoint point) {
    if (page >= session.pages.size()) return nullptr;
    const LinkArea* hit = nullptr;
    for (const LinkArea& link : session.link_areas)
        if (link.page == page && finite_area(link.area) &&
            to_page_fraction(geometry, session.pages[page], link.area).contains(point))
            hit = &link;
    return hit;
}

}  // namespace ts::ui
