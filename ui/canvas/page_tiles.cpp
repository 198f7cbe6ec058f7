/*
 * Works out at what scale and in which pieces a page is imaged, from its arguments alone and
 * without keeping state. whole_page_plan decides whether one image is enough. If not, pixels_at
 * gives the page's size in pixels, tile_side picks a square size from it, and visible_tiles lists
 * the squares to request in order of urgency.
 */
#include "ui/canvas/page_tiles.hpp"

#include <algorithm>
#include <cmath>

#include "ui/canvas/page_requests.hpp"

namespace ts::ui {

namespace {

constexpr std::uint32_t kMinTile = 64, kBaseTile = 1024, kMaxTile = 4096;

// A pixel count as u32: not-a-number and negatives to 0, saturating above.
std::uint32_t saturate(double v) {
    // The negated test also catches not-a-number, which must not reach the cast: converting it or
    // an out-of-range value is undefined.
    if (!(v > 0)) return 0;
    return v >= 4294967295.0 ? 4294967295u : std::uint32_t(v);
}

float texture_limit(float max_texture_side, float cap) {
    return std::isfinite(max_texture_side) && max_texture_side > 0 ? std::min(max_texture_side, cap)
                                                                   : cap;
}

}  // namespace

WholePagePlan whole_page_plan(float w, float h, float render_scale, std::uint64_t render_scale_key,
                              float max_texture_side, const PageImage* held) {
    const float longest = std::max(w, h);
    const float cap = texture_limit(max_texture_side, kMaxWholeImageSide);
    // A side exactly at the cap still fits: 1024 points at scale 4 give 4096 pixels. A scale that
    // is not a number also ends up here, untiled.
    if (!(longest * render_scale > cap)) return {false, render_scale, render_scale_key};
    // 500 × 1000 points at scale 8 would need 8000 pixels, so the whole image drops to 2048 / 1000
    // = 2.048.
    WholePagePlan plan{true, texture_limit(max_texture_side, kTiledWholeImageSide) / longest, 0};
    plan.key = scale_key(plan.scale);
    // A saturated key no longer tells its scale, so such an image cannot be compared. A kept image
    // passes on its own key, so the plan matches what is already held.
    if (held && held->scale_key != kNoScaleKey) {
        const float held_scale = float(double(held->scale_key) / 65536.0);
        if (held_scale >= plan.scale) plan = {true, held_scale, held->scale_key};
    }
    return plan;
}

std::uint32_t pixels_at(float points, float scale) {
    // The slack stops rounding noise from adding a pixel: 100.005 stays 100.
    return std::max(saturate(std::ceil(double(points) * double(scale) - 0.01)), 1u);
}

std::uint32_t tile_side(float render_scale, std::uint32_t W, std::uint32_t H,
                        float max_texture_side) {
    std::uint32_t side = kBaseTile;
    if (std::isnormal(render_scale) && render_scale > 0) {
        const double by_zoom =
            std::clamp(double(render_scale) / 6.0 * 1024.0, double(kBaseTile), double(kMaxTile));
        // Rounded up, so that four tiles span the long side until a cap cuts the tile: 10,000
        // pixels give 2500.
        const std::uint64_t quarter = (std::uint64_t(std::max(W, H)) + 3) / 4;
        side = std::max(std::uint32_t(by_zoom),
                        std::uint32_t(std::min<std::uint64_t>(quarter, kMaxTile)));
    }
    if (std::isfinite(max_texture_side) && max_texture_side >= 0)
        side = std::min(side, saturate(max_texture_side));
    // The minimum comes last and wins even over a smaller texture limit. It also keeps the side
    // from being 0, by which visible_tiles would divide.
    return std::max(side, kMinTile);
}

std::vector<TileSpot> visible_tiles(std::uint32_t W, std::uint32_t H, std::uint32_t T,
                                    const PixelRange& range) {
    struct Candidate {
        std::uint32_t col, row;
        double distance;
    };
    std::vector<Candidate> candidates;
    const double cx = (double(range.x0) + range.x1) / 2, cy = (double(range.y0) + range.y1) / 2;
    const std::uint32_t half = T / 2;
    // Range ends are exclusive, hence the - 1; raising them to 1 first keeps an end of 0 from
    // wrapping around.
    for (std::uint32_t row = range.y0 / T; row <= (std::max(range.y1, 1u) - 1) / T; ++row)
        for (std::uint32_t col = range.x0 / T; col <= (std::max(range.x1, 1u) - 1) / T; ++col)
            candidates.push_back(
                {col, row,
                 std::abs(double(col) * T + half - cx) + std::abs(double(row) * T + half - cy)});
    // Being stable, the sort leaves equally distant tiles in row order, so the result is
    // repeatable.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<TileSpot> tiles;
    for (const Candidate& c : candidates) {
        // Widened to 64 bits because the product can pass the 32-bit range when the range reaches
        // beyond the page.
        const std::uint64_t x = std::uint64_t(c.col) * T, y = std::uint64_t(c.row) * T;
        const std::uint32_t width = x < W ? std::uint32_t(std::min<std::uint64_t>(T, W - x)) : 0;
        const std::uint32_t height = y < H ? std::uint32_t(std::min<std::uint64_t>(T, H - y)) : 0;
        if (width == 0 || height == 0) continue;
        tiles.push_back({std::uint32_t(x), std::uint32_t(y), width, height});
    }
    return tiles;
}

}  // namespace ts::ui
