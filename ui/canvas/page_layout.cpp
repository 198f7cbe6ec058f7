/*
 * Cuts the pages into rows, picks a zoom and gives each shown page a rectangle in content
 * coordinates. A layout is kept with the facts it was made from, and a call whose facts match
 * returns at once. Otherwise the same row visitor runs once to find the fit zoom, unless the zoom
 * is custom, and once to stack the rows. Horizontal centring comes last, since it needs the widest
 * row.
 */
#include "ui/canvas/page_layout.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace ts::ui {

namespace {

// A page's laid-out size in page points, turned by the view rotation.
ViewSize turned_size(const PageInfo& page, unsigned view_turns) {
    // Sides are at least one point after this, so row extents are never zero when the fit divides
    // by them.
    const float w = usable_side(page.width), h = usable_side(page.height);
    return view_turns % 2 == 1 ? ViewSize{h, w} : ViewSize{w, h};
}

struct Row {
    std::uint64_t first = 0;
    std::uint64_t count = 0;
};

// Rows cut from pages [0, n): single pages, or spreads of two with the cover
// page alone.
template <typename Visit>
void for_each_row(const ViewState& view, std::uint64_t n, Visit visit) {
    std::uint64_t page = 0;
    while (page < n) {
        std::uint64_t count = 1;
        // Five pages in spreads give {0, 1}, {2, 3}, {4}; with the cover alone they give {0}, {1,
        // 2}, {3, 4}. The minimum keeps a last odd page from reaching past n.
        if (view.two_up && !(view.cover_page && page == 0))
            count = std::min<std::uint64_t>(2, n - page);
        visit(Row{page, count});
        page += count;
    }
}

struct RowExtent {
    float width = 0;   // page points, without gaps
    float height = 0;  // page points, the tallest page
};

RowExtent row_extent(std::span<const PageInfo> pages, Row row, unsigned turns) {
    RowExtent extent;
    for (std::uint64_t p = row.first; p < row.first + row.count; ++p) {
        const ViewSize s = turned_size(pages[p], turns);
        extent.width += s.width;
        extent.height = std::max(extent.height, s.height);
    }
    return extent;
}

// The zoom at which every row fits the viewport the way the mode asks.
float fitted_zoom(ZoomMode mode, ViewSize viewport, RowExtent extent, std::uint64_t count) {
    // Margins and gaps keep their size at every zoom, so they come off before dividing. A spread
    // in a 900 wide viewport has 900 - 32 - 12 = 856 left. A tiny viewport makes this negative,
    // and the caller passes the result through clamp_zoom.
    const float room_w = viewport.width - 2 * kLayoutMargin - kPageGap * float(count - 1);
    const float room_h = viewport.height - 2 * kLayoutMargin;
    const float by_width = room_w / (extent.width * kViewPointsPerPagePoint);
    const float by_height = room_h / (extent.height * kViewPointsPerPagePoint);
    switch (mode) {
        case ZoomMode::FitWidth:
            return by_width;
        case ZoomMode::FitHeight:
            return by_height;
        default:
            return std::min(by_width, by_height);
    }
}

Row current_row(const ViewState& view, std::uint64_t n) {
    // Needs n of at least 1, as n - 1 would wrap around. A current page past the end falls back to
    // the last page.
    const std::uint64_t first = row_start(view, std::min(view.current_page, n - 1));
    const bool alone = !view.two_up || (view.cover_page && first == 0);
    return Row{first, alone ? 1 : std::min<std::uint64_t>(2, n - first)};
}

LayoutSource::ViewFacts view_facts(const ViewState& view, ViewSize viewport) {
    // In continuous mode the current page is recorded as 0, since it has no effect there and
    // changing it must not cause a new layout.
    return {view.zoom,       view.zoom_mode,
            view.continuous, view.two_up,
            view.cover_page, view.view_rotation,
            viewport,        view.continuous ? 0 : view.current_page};
}

std::uint64_t size_bits(const PageInfo& page) {
    // Width fills the high half and height the low half. Comparing bits also lets an unchanged NaN
    // size match itself, which a float comparison would never do.
    return std::uint64_t{std::bit_cast<std::uint32_t>(page.width)} << 32 |
           std::bit_cast<std::uint32_t>(page.height);
}

bool same_source(const LayoutSource& old, const LayoutSource::ViewFacts& view,
                 std::span<const PageInfo> pages) {
    // The count must be compared first, because the loop below indexes the old sizes by the new
    // page number.
    if (!(old.view == view) || old.page_size_bits.size() != pages.size()) return false;
    // No early exit: a branch-free pass over all pages is quicker than
    // stopping at the first change, which is rare.
    std::uint64_t differ = 0;
    for (std::size_t i = 0; i < pages.size(); ++i)
        differ |= size_bits(pages[i]) ^ old.page_size_bits[i];
    return differ == 0;
}

}  // namespace

std::uint64_t row_start(const ViewState& view, std::uint64_t page) {
    if (!view.two_up) return page;
    // After the cover, spreads start on odd pages: page 4 gives 4 - 3 % 2 = 3 and page 3 stays 3.
    // Page 0 is handled apart because page - 1 would wrap.
    if (view.cover_page) return page == 0 ? 0 : page - ((page - 1) % 2);
    return page - page % 2;
}

const ViewRect* laid_out_rect(const PageLayout& layout, std::uint64_t page) {
    if (page >= layout.page_rects.size()) return nullptr;
    const ViewRect& r = layout.page_rects[page];
    // Pages left out of the layout hold a default rectangle without width, while laid-out ones are
    // always wider than zero.
    return r.width() > 0 ? &r : nullptr;
}

void layout_pages(const ViewState& view, std::span<const PageInfo> pages, PageLayout& out) {
    const ViewSize viewport{std::max(finite_or(view.viewport_size.width, 0.0f), 0.0f),
                            std::max(finite_or(view.viewport_size.height, 0.0f), 0.0f)};
    // Checking the source costs a small part of laying out, and a frame of a
    // large document mostly finds nothing changed.
    const LayoutSource::ViewFacts facts = view_facts(view, viewport);
    if (out.source && same_source(*out.source, facts, pages)) return;
    if (!out.source) out.source.emplace();
    out.source->view = facts;
    out.source->page_size_bits.resize(pages.size());
    std::transform(pages.begin(), pages.end(), out.source->page_size_bits.begin(), size_bits);

    const std::uint64_t n = pages.size();
    const unsigned turns = quarter_turns(view.view_rotation);
    out.page_order.clear();
    out.row_tops.clear();
    out.row_bottoms.clear();
    // Assigning rather than resizing wipes rectangles of pages that an earlier layout showed and
    // this one doesn't.
    out.page_rects.assign(n, ViewRect{});
    out.zoom = clamp_zoom(view.zoom).value_or(1.0f);
    if (n == 0) {
        out.content_size = viewport;
        return;
    }

    auto for_each_laid_row = [&](auto visit) {
        if (view.continuous)
            for_each_row(view, n, visit);
        else
            visit(current_row(view, n));
    };

    if (view.zoom_mode != ZoomMode::Custom) {
        // The smallest fit over the shown rows wins, so the most demanding row still fits and the
        // others have room to spare.
        float fit = INFINITY;
        for_each_laid_row([&](Row row) {
            fit = std::min(fit, fitted_zoom(view.zoom_mode, viewport, row_extent(pages, row, turns),
                                            row.count));
        });
        // When the clamp yields no value, the zoom taken from the view above stays in place.
        if (auto z = clamp_zoom(fit)) out.zoom = *z;
    }

    const float scale = out.zoom * kViewPointsPerPagePoint;
    float widest = 0;
    float y = kLayoutMargin;
    // Rows are first stacked from x = 0 and centred once the widest is known.
    for_each_laid_row([&](Row row) {
        const RowExtent extent = row_extent(pages, row, turns);
        const float row_w = extent.width * scale + kPageGap * float(row.count - 1);
        const float row_h = extent.height * scale;
        widest = std::max(widest, row_w);
        float x = -row_w / 2;
        for (std::uint64_t p = row.first; p < row.first + row.count; ++p) {
            const ViewSize s = turned_size(pages[p], turns);
            // Shorter pages are centred in their row: beside one 800 high, a page 600 high starts
            // 100 lower.
            const float top = y + (row_h - s.height * scale) / 2;
            out.page_rects[p] = {x, top, x + s.width * scale, top + s.height * scale};
            out.page_order.push_back(p);
            // Pushed once per page, so both pages of a spread carry equal values and positions
            // match page_order.
            out.row_tops.push_back(y);
            out.row_bottoms.push_back(y + row_h);
            x += s.width * scale + kPageGap;
        }
        y += row_h + kPageGap;
    });
    // y already stands one gap below the last row, so that gap is taken back before the bottom
    // margin is added.
    out.content_size = {std::max(widest + 2 * kLayoutMargin, viewport.width),
                        y - kPageGap + kLayoutMargin};
    const float centre = out.content_size.width / 2;
    for (std::uint64_t p : out.page_order) {
        out.page_rects[p].min_x += centre;
        out.page_rects[p].max_x += centre;
    }
}

PageLayout layout_pages(const ViewState& view, std::span<const PageInfo> pages) {
    PageLayout layout;
    layout_pages(view, pages, layout);
    return layout;
}

}  // namespace ts::ui
