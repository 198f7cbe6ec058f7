#pragma once
// Where the document's links lie on a painted page, and which one a point
// of the screen is on.
#include <cstdint>
#include <span>

#include "annot/links.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/page_mapping.hpp"

namespace ts::ui {

// Links are easier to hit than their areas are wide: screen points on every side.
inline constexpr float kLinkHitMargin = 2.0f;

// The link's area on the screen over its painted page.
ViewRect link_screen_rect(const PageGeometry& geometry, const PageInfo& info,
                          const annot::LinkInfo& link);

// The first link of `links` on `page` whose screen area, grown by the hit
// margin, holds the point (edges included); none when there is none. Of two
// overlapping links the one listed first wins, not the one drawn on top.
const annot::LinkInfo* page_link_at(std::span<const annot::LinkInfo> links, std::uint64_t page,
                                    const PageGeometry& geometry, const PageInfo& info,
                                    ViewPoint point);

}  // namespace ts::ui
