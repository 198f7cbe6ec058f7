/*
 * Answers three separate questions for the redaction tool with pure functions: whether a point
 * lies in the band around a box, which page indices a choice stands for, and which quad covers a
 * box. Nothing is shared between them, and odd input is bent into range instead of being reported.
 */
#include "ui/redact_ui/redaction_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace ts::ui {

namespace {

bool inside_grown(const ScreenRect& r, float grow, float x, float y) {
    return x >= r[0] - grow && x <= r[2] + grow && y >= r[1] - grow && y <= r[3] + grow;
}

// The pair ordered, a coordinate that is not a number replaced by the other.
std::pair<double, double> ordered_pair(double a, double b) {
    // Infinities are replaced too. If neither value is finite, the result isn't either.
    if (!std::isfinite(a)) a = b;
    if (!std::isfinite(b)) b = a;
    return {std::min(a, b), std::max(a, b)};
}

}  // namespace

bool near_mark_edge(const ScreenRect& rect, float x, float y) {
    for (const float v : {rect[0], rect[1], rect[2], rect[3], x, y})
        if (std::isnan(v)) return false;
    // The outer limit counts and the inner one doesn't: with a left edge at 100, x = 92 is near
    // and x = 98 is not.
    return inside_grown(rect, 8.0f, x, y) && !inside_grown(rect, 2.0f, x, y);
}

std::vector<std::uint64_t> selected_page_indices(const PageChoice& choice,
                                                 std::uint64_t current_page,
                                                 std::uint64_t page_count) {
    std::vector<std::uint64_t> pages;
    switch (choice.kind) {
        case PageChoice::Kind::All:
            for (std::uint64_t p = 0; p < page_count; ++p) pages.push_back(p);
            break;
        case PageChoice::Kind::Current:
            // With no pages this still yields index 0, and the test keeps page_count - 1 from
            // wrapping round.
            pages.push_back(page_count == 0 ? 0 : std::min(current_page, page_count - 1));
            break;
        case PageChoice::Kind::Range: {
            // An inclusive last page counted from 1 equals an exclusive end counted from 0, so
            // only the start is shifted: 2 to 9 of 5 pages gives first 1, end 5, thus 1, 2, 3, 4.
            const std::uint64_t first = std::max<std::uint64_t>(choice.from, 1) - 1;
            const std::uint64_t end = std::min(choice.to, page_count);
            for (std::uint64_t p = first; p < end; ++p) pages.push_back(p);
            break;
        }
    }
    return pages;
}

annot::Quad whole_box_quad(const cos::Rect& box) {
    const auto [x0, x1] = ordered_pair(box.x0, box.x1);
    const auto [y0, y1] = ordered_pair(box.y0, box.y1);
    return {x0, y1, x1, y1, x0, y0, x1, y0};
}

}  // namespace ts::ui
