#pragma once
// The page's text regions with the edit tool: their outlines, a move or a
// left or right edge drag that becomes one edit, and a click that opens
// the region in the in-place editor (after committing another region's
// changes first).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/page_steps.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/view_geometry.hpp"
#include "ui/editing/text_region_state.hpp"

namespace ts::ui {

// The region under the point and its part, the topmost (last) first. With
// `edges`, a point level with a region (6 points above or below counting)
// near its left or right edge grabs that edge: 6 points outside to a
// quarter of the width (at most 6) inside; near both, the nearer one, the
// left on a tie. RegionPart::None when no region answers.
std::pair<std::uint64_t, RegionPart> text_region_hit(std::span<const ViewRect> rects, float x,
                                                     float y, bool edges);

// The page's text regions as read at the session's edit counter, read
// again once it moved on.
const std::vector<edit::TextRegion>& cached_text_regions_of(DocumentTab& tab,
                                                            const engine::Session& session,
                                                            std::uint64_t page);

// The screen rectangle a drag of `part` by `by` gives the region's
// rectangle: moved, or one edge moved and kept 12 points from the other.
ViewRect dragged_region_rect(const ViewRect& start, RegionPart part, ViewPoint by);

// Opens region `index` of the page (as cached) in the in-place editor,
// closing the added box being typed; an index past the regions does nothing.
// `caret` is where the caret goes (a byte of the region's text).
void open_region_editor(DocumentTab& tab, std::uint64_t page, std::uint64_t index,
                        std::optional<std::size_t> caret = std::nullopt);

// The byte of the region's text under the point, for a region shown upright
// at `rect` on the screen: in the piece of text under it (or the nearest
// one), the character boundary nearest the point along the piece. None for
// a region without pieces or a rectangle without area.
std::optional<std::size_t> text_offset_at(const edit::TextRegion& region, const ViewRect& rect,
                                          ViewPoint point);

// True when `p` lies over one of the page's text regions (2 points around
// each counting): there the add-text tool opens the page's text rather
// than a new box.
bool over_page_text(DocumentTab& tab, const engine::Session& session, const PageGeometry& geometry,
                    const PageInfo& info, std::uint64_t page, ViewPoint p);

// The page step of the edit tool, and of the add-text tool over page text.
void text_regions_step(PageStepContext& step);

}  // namespace ts::ui
