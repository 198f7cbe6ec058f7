#pragma once
// How a page is imaged at a zoom: one whole-page image while it fits a
// texture, else a coarser whole-page image under sharp tiles of the visible
// part, nearest the middle of the view first.
#include <cstdint>
#include <vector>

#include "ui/canvas/page_caches.hpp"

namespace ts::ui {

inline constexpr float kMaxWholeImageSide = 4096.0f;    // pixels on the long side
inline constexpr float kTiledWholeImageSide = 2048.0f;  // the same under tiles

struct WholePagePlan {
    bool tiled = false;
    float scale = 0;  // image pixels per page point
    std::uint64_t key = 0;
};

// For a page of w × h points (each at least 1) at `render_scale`; a sharper
// whole-page image the tab already holds is kept in tiled mode.
WholePagePlan whole_page_plan(float w, float h, float render_scale, std::uint64_t render_scale_key,
                              float max_texture_side, const PageImage* held);

// Pixels along a side of `points` at `scale`: at least 1, saturating.
std::uint32_t pixels_at(float points, float scale);

// The tile side for a W × H pixel page at `render_scale`.
std::uint32_t tile_side(float render_scale, std::uint32_t W, std::uint32_t H,
                        float max_texture_side);

struct PixelRange {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct TileSpot {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
};

// The tiles covering `range` of a W × H page, nearest the range's middle
// first; tiles without pixels are left out.
std::vector<TileSpot> visible_tiles(std::uint32_t W, std::uint32_t H, std::uint32_t T,
                                    const PixelRange& range);

}  // namespace ts::ui
