#include "ui/canvas/view_session.hpp"

namespace ts::ui {

const LinkArea* link_at(const ViewSession& session, std::uint64_t page,
                        const PageGeometry& geometry, ViewPoint point) {
    if (page >= session.pages.size()) return nullptr;
    const LinkArea* hit = nullptr;
    for (const LinkArea& link : session.link_areas)
        if (link.page == page &&
            to_page_fraction(geometry, session.pages[page], link.area).contains(point))
            hit = &link;
    return hit;
}

}  // namespace ts::ui
