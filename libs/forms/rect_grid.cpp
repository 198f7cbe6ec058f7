/*
 * Files each rectangle's id under the 32-unit grid cells it covers, and answers a query by
 * collecting the ids from the cells of the query box. Insertion and lookup share cells_of, so two
 * rectangles that meet share at least one cell unless one of them is too wide for the grid, and
 * those are handled through the plain lists.
 */
#include "forms/rect_grid.hpp"

#include <algorithm>
#include <cmath>

namespace ts::forms {

namespace {

constexpr double kCell = 32;
constexpr std::int64_t kMaxCells = 64;

// The cast of y to 32 bits stops a negative y from spreading its sign bits over the half that
// holds x.
std::uint64_t key(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint32_t>(y);
}

}  // namespace

bool RectGrid::cells_of(const ShapeRect& r, Span& span) {
    const double limit = 1e9;  // keeps the cell numbers within 32 bits
    for (const double v : {r.x0, r.y0, r.x1, r.y1}) {
        if (!std::isfinite(v) || std::abs(v) > limit) return false;
    }
    // Cell numbers are inclusive and the corners may come in either order: x from 40 to -1 covers
    // cells -1 to 1.
    span = {static_cast<std::int64_t>(std::floor(std::min(r.x0, r.x1) / kCell)),
            static_cast<std::int64_t>(std::floor(std::min(r.y0, r.y1) / kCell)),
            static_cast<std::int64_t>(std::floor(std::max(r.x0, r.x1) / kCell)),
            static_cast<std::int64_t>(std::floor(std::max(r.y0, r.y1) / kCell))};
    // Coordinates within the limit give under 63 million cells a side, so the product cannot
    // overflow.
    return (span.x1 - span.x0 + 1) * (span.y1 - span.y0 + 1) <= kMaxCells;
}

void RectGrid::insert(const ShapeRect& r, std::size_t id) {
    all_.push_back(id);
    Span span{};
    if (!cells_of(r, span)) {
        wide_.push_back(id);
        return;
    }
    for (std::int64_t x = span.x0; x <= span.x1; ++x) {
        for (std::int64_t y = span.y0; y <= span.y1; ++y) cells_[key(x, y)].push_back(id);
    }
}

std::vector<std::size_t> RectGrid::near(const ShapeRect& area) const {
    Span span{};
    if (!cells_of(area, span)) return all_;
    std::vector<std::size_t> ids = wide_;
    for (std::int64_t x = span.x0; x <= span.x1; ++x) {
        for (std::int64_t y = span.y0; y <= span.y1; ++y) {
            if (const auto found = cells_.find(key(x, y)); found != cells_.end()) {
                ids.insert(ids.end(), found->second.begin(), found->second.end());
            }
        }
    }
    std::ranges::sort(ids);
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

}  // namespace ts::forms
