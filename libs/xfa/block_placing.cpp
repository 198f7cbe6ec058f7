/*
 * Draws one block at the cursor and, when it runs past the content area, spreads its items over
 * the areas that follow. place_block lets place_node draw the whole block onto the last page as if
 * there were room, then checks how far it reached. If that is too far, split_block takes the items
 * back off the page and hands them out again area by area. The keep spans in the state are index
 * ranges into that page's item list, so they hold for one block only and are cleared before each
 * placement.
 */
#include "xfa/block_placing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "xfa/node_placing.hpp"

namespace ts::xfa {

namespace {

struct Extent {
    double top = 0;
    double bottom = 0;
};

// The extent the cut is chosen by; rectangles and lines are cut instead.
std::optional<Extent> own_extent(const PageItem& item) {
    // The y of a text is its baseline: size 10 at y 100 gives an extent from 92 to 102.
    if (const auto* text = std::get_if<page_item::Text>(&item)) {
        return Extent{text->y - 0.8 * text->size, text->y + 0.2 * text->size};
    }
    if (const auto* picture = std::get_if<page_item::Picture>(&item)) {
        return Extent{picture->y, picture->y + picture->h};
    }
    if (const auto* field = std::get_if<page_item::Field>(&item)) {
        return Extent{field->box->y, field->box->y + field->box->h};
    }
    return std::nullopt;
}

// A rectangle or line has an extent only when a span covers it, and then it moves whole instead of
// being cut. Entries that are done stay in the vector, because the sorted order refers to them by
// index.
struct WaitingItem {
    PageItem item;
    std::optional<Extent> span;
    std::optional<Extent> extent;  // the span's, else the item's own
    bool done = false;
};

void move_item(PageItem& item, double dx, double dy) {
    std::visit(
        [&](auto& it) {
            using T = std::decay_t<decltype(it)>;
            if constexpr (std::is_same_v<T, page_item::Line>) {
                it.x1 += dx;
                it.x2 += dx;
                it.y1 += dy;
                it.y2 += dy;
            } else if constexpr (std::is_same_v<T, page_item::Field>) {
                it.box->x += dx;
                it.box->y += dy;
            } else {
                it.x += dx;
                it.y += dy;
            }
        },
        item);
}

// Whether the item stays above the cut S; a rectangle or line that crosses
// it is cut, its lower part returned to wait.
bool stays_above(WaitingItem& waiting, double s, std::optional<PageItem>& rest) {
    // The top of the span decides for each item in it, so they all land on the same side of the
    // cut.
    if (waiting.span) return s - 0.01 > waiting.span->top;
    PageItem& item = waiting.item;
    if (const auto* text = std::get_if<page_item::Text>(&item)) {
        return s - 0.01 > text->y - 0.8 * text->size;
    }
    if (const auto* picture = std::get_if<page_item::Picture>(&item)) return s - 0.01 > picture->y;
    if (const auto* field = std::get_if<page_item::Field>(&item)) return s - 0.01 > field->box->y;
    if (auto* rect = std::get_if<page_item::FilledRect>(&item)) {
        // A rectangle that ends within 0.01 of the cut stays whole, so rounding leaves no sliver
        // behind. One from 700 to 800 cut at 756 keeps a height of 56 and returns a lower part of
        // 44 that starts at 756.
        if (s + 0.01 >= rect->y + rect->h) return true;
        if (s - 0.01 <= rect->y) return false;
        page_item::FilledRect lower = *rect;
        lower.y = s;
        lower.h = std::max(rect->y + rect->h - s, 0.0);
        rect->h = std::max(s - rect->y, 0.0);
        rest = lower;
        return true;
    }
    auto& line = std::get<page_item::Line>(item);
    // The endpoints may come in either order, so they are sorted into upper and lower before the
    // cut is worked out.
    const bool first_upper = line.y1 <= line.y2;
    const double ux = first_upper ? line.x1 : line.x2, uy = first_upper ? line.y1 : line.y2;
    const double lx = first_upper ? line.x2 : line.x1, ly = first_upper ? line.y2 : line.y1;
    // A level line has uy equal to ly and leaves through one of these two returns, so the division
    // below never divides by zero.
    if (s <= uy) return false;
    if (s >= ly) return true;
    // A line from (0, 700) to (100, 800) cut at 750 is parted at x 50.
    const double cut_x = ux + (s - uy) / (ly - uy) * (lx - ux);
    page_item::Line lower = line;
    lower.x1 = cut_x;
    lower.y1 = s;
    lower.x2 = lx;
    lower.y2 = ly;
    line.x1 = ux;
    line.y1 = uy;
    line.x2 = cut_x;
    line.y2 = s;
    rest = lower;
    return true;
}

// The extra 0.01 absorbs rounding, so a block that ends exactly on the bottom still fits.
double content_area_bottom(const LayoutState& state) {
    return state.has_page() ? state.content.y + state.content.h + 0.01 : 792.01;
}

// Waiting items keep the coordinates they were first drawn with; dx and dy translate them only
// when they are put on a page. Each pass finds the cut S for the current area, places what lies
// above it and opens the next area for the rest.
LayoutResult split_block(LayoutState& state, std::size_t first, double block_top,
                         double content_bottom, bool area_was_used) {
    auto& page_items = state.pages.back().items;
    const double span_limit = state.content.h + 0.01;
    std::vector<WaitingItem> waiting;
    waiting.reserve(page_items.size() - first);
    for (std::size_t i = first; i < page_items.size(); ++i) {
        WaitingItem w{std::move(page_items[i]), std::nullopt, std::nullopt};
        // A span higher than the area cannot be kept whole, so it is passed over and its items are
        // judged by their own extents.
        for (const KeepSpan& span : state.spans) {
            if (span.first >= first && i >= span.first && i < span.end &&
                span.bottom - span.top <= span_limit) {
                w.span = Extent{span.top, span.bottom};
                break;
            }
        }
        w.extent = w.span ? w.span : own_extent(w.item);
        waiting.push_back(std::move(w));
    }
    page_items.resize(first);
    state.spans.clear();

    // The extents never move while they wait, so they are sorted once,
    // lowest top first.
    std::vector<std::size_t> by_top;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        if (waiting[i].extent) by_top.push_back(i);
    }
    // A top that is not a number sorts last, so the order stays strict.
    const auto sort_key = [&](std::size_t i) {
        const double top = waiting[i].extent->top;
        return std::isnan(top) ? -std::numeric_limits<double>::infinity() : top;
    };
    std::ranges::sort(by_top,
                      [&](std::size_t a, std::size_t b) { return sort_key(a) > sort_key(b); });

    const double x0 = state.content.x;
    double dy = 0;
    double dx = 0;
    double top = block_top;
    std::size_t left = waiting.size();
    for (bool first_pass = true;; first_pass = false) {
        // The area's bottom in the coordinates of the first drawing. An area less than one point
        // high gets no bottom at all, so what still waits is not cut there.
        double s = state.content.h < 1 ? std::numeric_limits<double>::infinity()
                                       : dy + state.content.y + state.content.h;
        // Extents whose top lies above S form the tail of `by_top`; the cut
        // climbs above each one it would pass through, lowest first.
        const auto above_from = [&](double cut) {
            return std::ranges::find_if(
                by_top, [&](std::size_t i) { return waiting[i].extent->top < cut - 0.01; });
        };
        double c = s;
        // One walk is enough, because tops come in falling order and an extent already passed
        // cannot be crossed by a higher cut. With a bottom of 756 and extents 746 to 758 and 740
        // to 750, the cut climbs to 746 and then to 740.
        for (auto it = above_from(s); it != by_top.end(); ++it) {
            const Extent& e = *waiting[*it].extent;
            if (e.top < c - 0.01 && c + 0.01 < e.bottom) c = e.top;
        }
        // The climb has reached the start of this pass, so nothing would stay here. If the block
        // began partway down a used area, it moves on whole. Otherwise S keeps the area's bottom
        // and the straddling items stay uncut, so that the pass still gets ahead.
        if (c <= top + 0.01) {
            if (first_pass && area_was_used && top > state.content.y + 0.01) s = top;
        } else {
            s = c;
        }

        // Items with an extent stay exactly when their top lies above S:
        // the tail of `by_top` leaves with them.
        by_top.erase(above_from(s), by_top.end());
        for (WaitingItem& w : waiting) {
            if (w.done) continue;
            std::optional<PageItem> rest;
            if (!stays_above(w, s, rest)) continue;
            PageItem item = std::move(w.item);
            move_item(item, dx, -dy);
            state.pages.back().items.push_back(std::move(item));
            // The lower part of a cut rectangle or line waits in its place,
            // so the drawing order is kept.
            if (rest) {
                w.item = std::move(*rest);
            } else {
                w.done = true;
                --left;
            }
        }

        if (left == 0) {
            // The cursor never climbs and never passes the area's bottom on account of this block,
            // even when the block's own height reaches further.
            state.cursor = std::max(
                state.cursor, std::min(state.content.y + state.content.h, content_bottom - dy));
            state.area_state = AreaState::Used;
            return {};
        }
        if (auto moved = next_content_area(state); !moved) return moved;
        // Maps the cut to the top of the new area: after a cut at 746 and with a content y of 36,
        // dy is 710 and an item drawn at 766 lands at 56.
        dy = s - state.content.y;
        dx = state.content.x - x0;
        top = s;
    }
}

}  // namespace

LayoutResult place_block(LayoutState& state, NodeRef entry, double x, double w, double h,
                         const StyleContext& style, std::size_t depth, std::uint64_t occurrence) {
    // A fresh area is not left, since moving on would gain no room, and a block higher than the
    // area is split from where it stands.
    if (state.has_page() && content_area_bottom(state) < state.cursor + h &&
        h <= state.content.h + 0.01 && state.area_state == AreaState::Used) {
        if (auto moved = next_content_area(state); !moved) return moved;
    }
    // Read after the possible move, because split_block needs the state of the area the block
    // really starts in.
    const bool area_was_used = state.area_state == AreaState::Used;
    const double bottom = content_area_bottom(state);
    const double cursor = state.has_page() ? state.cursor : 0;
    const std::size_t first = state.has_page() ? state.pages.back().items.size() : 0;
    state.spans.clear();
    if (auto placed =
            place_node(state, entry, {x, cursor, w, std::max(h, 0.0)}, style, depth, occurrence);
        !placed) {
        return placed;
    }
    if (!state.has_page()) return {};

    const double block_bottom = cursor + h;
    double content_bottom = block_bottom;
    const auto& items = state.pages.back().items;
    for (std::size_t i = first; i < items.size(); ++i) {
        if (const auto e = own_extent(items[i]))
            content_bottom = std::max(content_bottom, e->bottom);
    }
    // The declared height must fit the content area, but items that stick out of the block may
    // reach down to the page's own lower edge before a split is needed.
    if (block_bottom <= bottom && content_bottom <= state.pages.back().height + 0.01) {
        state.spans.clear();
        state.cursor += std::max(h, 0.0);
        state.area_state = AreaState::Used;
        return {};
    }
    return split_block(state, first, cursor, content_bottom, area_was_used);
}

}  // namespace ts::xfa
