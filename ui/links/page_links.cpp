/*
 * Maps link areas from page units to the screen and finds the link under a point by a linear scan;
 * the pointer returned points into the caller's `links`, so it holds only as long as that storage.
 */
#include "ui/links/page_links.hpp"

namespace ts::ui {

ViewRect link_screen_rect(const PageGeometry& geometry, const PageInfo& info,
                          const annot::LinkInfo& link) {
    const auto& [x0, y0, x1, y1] = link.rect;
    return to_page_fraction(geometry, info,
                            {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                             static_cast<float>(y1)});
}

const annot::LinkInfo* page_link_at(std::span<const annot::LinkInfo> links, std::uint64_t page,
                                    const PageGeometry& geometry, const PageInfo& info,
                                    ViewPoint point) {
    // The page test comes first, so links of other pages are not mapped.
    for (const annot::LinkInfo& link : links)
        if (link.page == page &&
            link_screen_rect(geometry, info, link).grown(kLinkHitMargin).contains(point))
            return &link;
    return nullptr;
}

}  // namespace ts::ui
