/*
 * Moves a view to a target on a page in stages: it changes the page, converts PDF coordinates to
 * fractions of the page box, then turns those fractions to the orientation on screen. The result
 * stays in the view state as a zoom or zoom mode and a pending position; nothing is scrolled here.
 * Each call drops the previous pending position, so a target without usable coordinates leaves
 * none behind. A missing coordinate stays missing through all the stages.
 */
#include "ui/canvas/destination.hpp"

#include <algorithm>
#include <cmath>

#include "ui/canvas/navigation.hpp"

namespace ts::ui {

namespace {

using Fraction = std::optional<float>;

// Fractions of the page box: u from the left edge, v from the top edge.
struct BoxFractions {
    const PageInfo& page;

    // An empty or inverted box counts as 0.001 wide, so the division in u() never meets 0.
    float width() const { return std::fmax(page.x1 - page.x0, 0.001f); }
    float height() const { return std::fmax(page.y1 - page.y0, 0.001f); }

    static Fraction usable(float v) {
        if (!std::isfinite(v)) return std::nullopt;
        return std::clamp(v, 0.0f, 1.0f);
    }
    Fraction u(std::optional<float> left) const {
        return left ? usable((*left - page.x0) / width()) : std::nullopt;
    }
    Fraction v(std::optional<float> top) const {
        // PDF y grows upwards, so the distance is taken down from y1: in a box from 0 to 800, a
        // top of 600 gives (800 - 600) / 800 = 0.25.
        return top ? usable((page.y1 - *top) / height()) : std::nullopt;
    }
};

struct ViewFractions {
    Fraction x;
    Fraction y;
};

// Page-box fractions turned to the view's orientation; a coordinate is
// present when the value it comes from is.
ViewFractions turn(Fraction u, Fraction v, unsigned turns) {
    auto flip = [](Fraction f) { return f ? Fraction{1 - *f} : std::nullopt; };
    switch (turns % 4) {
        // One quarter turn clockwise: u 0.25 and v 0.1 become x 0.9 and y 0.25.
        case 1:
            return {flip(v), u};
        case 2:
            return {flip(u), flip(v)};
        case 3:
            return {v, flip(u)};
        default:
            return {u, v};
    }
}

// Room between the view's corner and a revealed rectangle, for the frame
// that flashes around it.
constexpr float kRevealMargin = 24.0f;

void set_zoom_from_destination(ViewState& view, float zoom) {
    const auto clamped = clamp_zoom(zoom);
    if (!clamped) return;
    view.zoom = *clamped;
    view.zoom_mode = ZoomMode::Custom;
    view.zoom_anchor.reset();
}

// Goes to the page and gives the page shown and how far its content is
// turned in the view; none past the last page.
struct ShownPage {
    std::uint64_t index = 0;
    const PageInfo* info = nullptr;
    unsigned turns = 0;
};
std::optional<ShownPage> go_to_shown_page(ViewState& view, std::uint64_t page,
                                          std::span<const PageInfo> pages) {
    go_to_page(view, page);
    view.pending_position.reset();
    // The request may have been capped, so the page is read back from the view.
    const std::uint64_t t = view.current_page;
    if (t >= pages.size()) return std::nullopt;
    // The two rotations add up, for example 270° and 180° to 5 quarter turns, which turn() reduces
    // to 1.
    return ShownPage{t, &pages[t],
                     quarter_turns(view.view_rotation) + quarter_turns(pages[t].rotation)};
}

void go_to_rectangle(ViewState& view, std::uint64_t t, const PageInfo& page, const DestFitR& r,
                     unsigned turns) {
    const BoxFractions box{page};
    const Fraction ul = box.u(r.left), vt = box.v(r.top), ur = box.u(r.right), vb = box.v(r.bottom);
    // One unusable edge gives up both the zoom and the position; the page change stands.
    if (!ul || !vt || !ur || !vb) return;
    const ViewFractions a = turn(ul, vt, turns), b = turn(ur, vb, turns);
    const float x1 = *a.x, y1 = *a.y, x2 = *b.x, y2 = *b.y;

    // Only the view's rotation swaps the sides: the page's width and height are taken as already
    // including its own rotation.
    const bool sideways = quarter_turns(view.view_rotation) % 2 == 1;
    const float sx = std::fabs(x1 - x2) * usable_side(sideways ? page.height : page.width);
    const float sy = std::fabs(y1 - y2) * usable_side(sideways ? page.width : page.height);
    const ViewSize viewport = view.viewport_size;
    // A rectangle under one point either way, or a view without a size, keeps the zoom; the
    // position is still set below.
    if (sy >= 1 && sx >= 1 && viewport.width >= 1 && viewport.height >= 1) {
        const float by_width = viewport.width / (sx * kViewPointsPerPagePoint);
        const float by_height = viewport.height / (sy * kViewPointsPerPagePoint);
        set_zoom_from_destination(
            view, std::isnan(by_width) ? by_height : std::fmin(by_width, by_height));
    }
    const ViewPoint centre{std::max(finite_or(viewport.width, 0.0f), 0.0f) / 2,
                           std::max(finite_or(viewport.height, 0.0f), 0.0f) / 2};
    view.pending_position = PagePosition{t, (x1 + x2) / 2, (y1 + y2) / 2, centre};
}

}  // namespace

void go_to_destination(ViewState& view, std::uint64_t page, const Destination& destination,
                       std::span<const PageInfo> pages) {
    const std::optional<ShownPage> shown = go_to_shown_page(view, page, pages);
    if (!shown) return;
    const std::uint64_t t = shown->index;
    const PageInfo& info = *shown->info;
    const BoxFractions box{info};
    const unsigned turns = shown->turns;

    Fraction u, v;
    if (std::holds_alternative<DestPage>(destination)) return;
    if (std::holds_alternative<DestFit>(destination)) {
        view.zoom_mode = ZoomMode::FitPage;
        return;
    }
    if (const auto* fit_h = std::get_if<DestFitH>(&destination)) {
        view.zoom_mode = ZoomMode::FitWidth;
        v = box.v(fit_h->top);
    } else if (const auto* fit_v = std::get_if<DestFitV>(&destination)) {
        view.zoom_mode = ZoomMode::FitHeight;
        u = box.u(fit_v->left);
    } else if (const auto* xyz = std::get_if<DestXyz>(&destination)) {
        // PDF uses a zoom of 0 for "keep the current zoom"; a negative or non-finite value is
        // treated the same way.
        if (xyz->zoom && std::isfinite(*xyz->zoom) && *xyz->zoom > 0)
            set_zoom_from_destination(view, *xyz->zoom);
        u = box.u(xyz->left);
        v = box.v(xyz->top);
    } else if (const auto* rect = std::get_if<DestFitR>(&destination)) {
        go_to_rectangle(view, t, info, *rect, turns);
        return;
    }
    // On sideways content a lone top turns into a lone x, so either coordinate is enough for a
    // position.
    const ViewFractions f = turn(u, v, turns);
    if (f.x || f.y) view.pending_position = PagePosition{t, f.x, f.y, ViewPoint{70, 0}};
}

void reveal_page_rectangle(ViewState& view, std::uint64_t page, const DestFitR& rectangle,
                           std::span<const PageInfo> pages) {
    const std::optional<ShownPage> shown = go_to_shown_page(view, page, pages);
    if (!shown) return;
    const BoxFractions box{*shown->info};
    const ViewFractions a = turn(box.u(rectangle.left), box.v(rectangle.top), shown->turns);
    const ViewFractions b = turn(box.u(rectangle.right), box.v(rectangle.bottom), shown->turns);
    if (!a.x || !a.y || !b.x || !b.y) return;
    // Turning can swap the corners: at 180° the fractions 0.2 and 0.4 become 0.8 and 0.6, and the
    // smaller one, 0.6, marks the edge nearest the view's corner.
    view.pending_position = PagePosition{shown->index, std::fmin(*a.x, *b.x),
                                         std::fmin(*a.y, *b.y),
                                         ViewPoint{kRevealMargin, kRevealMargin}};
}

}  // namespace ts::ui
