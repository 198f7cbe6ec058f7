/*
 * Groups a session's areas by page with a counting sort and finds the link under a screen point
 * through that grouping. The index holds positions in the lists, not copies of the areas.
 */
#include "ui/canvas/view_session.hpp"

#include <algorithm>
#include <cmath>

namespace ts::ui {

bool finite_area(const std::array<float, 4>& area) {
    return std::all_of(area.begin(), area.end(), [](float v) { return std::isfinite(v); });
}

namespace {

template <typename Area>
PageIndex index_by_page(const std::vector<Area>& areas, std::size_t page_count) {
    PageIndex index;
    index.starts.assign(page_count + 1, 0);
    // Counted per page, then placed: each page's entries keep list order.
    for (const Area& area : areas)
        if (area.page < page_count) ++index.starts[area.page + 1];
    // Running sums turn counts into start positions: pages with 2, 0 and 1 areas go from 0, 2, 0,
    // 1 to 0, 2, 2, 3, and equal neighbours mark a page without areas.
    for (std::size_t page = 0; page < page_count; ++page)
        index.starts[page + 1] += index.starts[page];
    std::vector<std::size_t> next(index.starts.begin(), index.starts.end() - 1);
    index.order.resize(areas.size());
    // They still take a slot, because areas_on_page treats an index whose length differs from the
    // list's as out of date.
    std::size_t beyond = index.starts[page_count];  // areas of no page go last
    for (std::size_t i = 0; i < areas.size(); ++i)
        index.order[areas[i].page < page_count ? next[areas[i].page]++ : beyond++] = i;
    return index;
}

}  // namespace

void index_view_session(ViewSession& session) {
    session.link_index = index_by_page(session.link_areas, session.pages.size());
    session.comment_index = index_by_page(session.comment_areas, session.pages.size());
}

const LinkArea* link_at(const ViewSession& session, std::uint64_t page,
                        const PageGeometry& geometry, ViewPoint point) {
    if (page >= session.pages.size()) return nullptr;
    // Points into session.link_areas, so the result holds only until that list changes.
    const LinkArea* hit = nullptr;
    for (const std::size_t i :
         areas_on_page(session.link_areas, session.link_index, session.pages.size(), page)) {
        const LinkArea& link = session.link_areas[i];
        if (finite_area(link.area) &&
            to_page_fraction(geometry, session.pages[page], link.area).contains(point))
            hit = &link;
    }
    return hit;
}

}  // namespace ts::ui
