/*
 * Whitens the paper of an RGB photograph and reduces it to the chosen colour mode. The paper's
 * brightness is estimated per tile, raised where ink hides it, smoothed, and then interpolated for
 * each pixel, which is divided by it and stretched in contrast. Grey and black and white are
 * derived from that cleaned colour picture, not from the input. Samples are packed three bytes a
 * pixel without row padding, and the public functions check the buffer against the size before
 * they index into it.
 */
#include "engine/camera_clean.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>

namespace ts::engine {

namespace {

bool rgb_size_matches(std::size_t bytes, std::uint32_t width, std::uint32_t height) {
    // The product is formed in 64 bits: 40000 x 40000 x 3 is 4.8 billion, more than 32 bits hold.
    return width != 0 && height != 0 && bytes == std::uint64_t{width} * height * 3;
}

// The weights add up to 1000, so white stays exactly 255. The division truncates: (200, 100, 50)
// gives 124200 / 1000 = 124.
std::uint32_t integer_luma(const std::uint8_t* p) {
    return (299u * p[0] + 587u * p[1] + 114u * p[2]) / 1000u;
}

using PaperTable = std::vector<std::array<float, 3>>;

struct TileGrid {
    std::uint32_t size = 8;
    std::uint32_t across = 1;
    std::uint32_t down = 1;
    // Takes signed positions and pulls those outside the grid to the nearest edge tile. The
    // filters and the interpolation rely on this to reach past the borders without tests of their
    // own.
    std::size_t at(std::int64_t tx, std::int64_t ty) const {
        const auto x = static_cast<std::size_t>(std::clamp<std::int64_t>(tx, 0, across - 1));
        const auto y = static_cast<std::size_t>(std::clamp<std::int64_t>(ty, 0, down - 1));
        return y * across + x;
    }
};

// The 90th percentile of each channel over each tile.
PaperTable tile_paper(std::span<const std::uint8_t> rgb, std::uint32_t width, std::uint32_t height,
                      const TileGrid& grid) {
    PaperTable table(std::size_t{grid.across} * grid.down);
    for (std::uint32_t ty = 0; ty < grid.down; ++ty) {
        for (std::uint32_t tx = 0; tx < grid.across; ++tx) {
            std::array<std::array<std::uint32_t, 256>, 3> histogram{};
            // Tiles in the last column and row are cut off at the picture's edge, so n can be
            // smaller than a full tile.
            const std::uint32_t x1 = std::min((tx + 1) * grid.size, width);
            const std::uint32_t y1 = std::min((ty + 1) * grid.size, height);
            std::uint32_t n = 0;
            for (std::uint32_t y = ty * grid.size; y < y1; ++y) {
                const std::uint8_t* p = rgb.data() + (std::size_t{y} * width + tx * grid.size) * 3;
                for (std::uint32_t x = tx * grid.size; x < x1; ++x, p += 3, ++n)
                    for (int c = 0; c < 3; ++c) ++histogram[c][p[c]];
            }
            // With 64 pixels the rank is 57, and the level chosen is the first with more than 57
            // pixels at or below it. Up to 57 ink pixels in such a tile therefore still leave the
            // paper's level as the answer.
            const auto rank = static_cast<std::uint32_t>(0.9f * static_cast<float>(n));
            for (int c = 0; c < 3; ++c) {
                std::uint32_t seen = 0, value = 255;
                for (std::uint32_t v = 0; v < 256; ++v) {
                    seen += histogram[c][v];
                    if (seen > rank) {
                        value = v;
                        break;
                    }
                }
                table[grid.at(tx, ty)][c] = static_cast<float>(value) / 255.0f;
            }
        }
    }
    return table;
}

// Tiles darkened by a block of ink take the paper of their surroundings.
PaperTable lifted_paper(const PaperTable& table, const TileGrid& grid) {
    // Written to a second table, so a raised tile does not feed into its neighbours' results.
    PaperTable lifted(table.size());
    std::array<float, 25> around;
    for (std::int64_t ty = 0; ty < grid.down; ++ty) {
        for (std::int64_t tx = 0; tx < grid.across; ++tx) {
            for (int c = 0; c < 3; ++c) {
                std::size_t k = 0;
                for (std::int64_t dy = -2; dy <= 2; ++dy)
                    for (std::int64_t dx = -2; dx <= 2; ++dx)
                        around[k++] = table[grid.at(tx + dx, ty + dy)][c];
                std::ranges::sort(around,
                                  [](float a, float b) { return std::strong_order(a, b) < 0; });
                // Index 18 of 25 sorted values is roughly the 75th percentile: even when 18 of the
                // tiles around are dark, a paper tile is picked. The maximum means a tile is only
                // ever raised, never darkened.
                lifted[grid.at(tx, ty)][c] = std::max(around[18], table[grid.at(tx, ty)][c]);
            }
        }
    }
    return lifted;
}

// A 3 x 3 mean. Edge tiles are counted again for positions outside the grid, so the divisor is 9
// everywhere.
PaperTable smoothed_paper(const PaperTable& table, const TileGrid& grid) {
    PaperTable smooth(table.size());
    for (std::int64_t ty = 0; ty < grid.down; ++ty) {
        for (std::int64_t tx = 0; tx < grid.across; ++tx) {
            for (int c = 0; c < 3; ++c) {
                float sum = 0;
                for (std::int64_t dy = -1; dy <= 1; ++dy)
                    for (std::int64_t dx = -1; dx <= 1; ++dx)
                        sum += table[grid.at(tx + dx, ty + dy)][c];
                smooth[grid.at(tx, ty)][c] = sum / 9.0f;
            }
        }
    }
    return smooth;
}

// With k = 0.5 and paper 0.8, a sample of 204 equals the paper and becomes 255, while 102 is half
// the paper: (0.5 - 0.15) / 0.79 = 0.443, giving 113.
std::uint8_t cleaned_sample(std::uint8_t sample, float paper, float k) {
    // Limits the gain to 20 where the paper estimate is almost black, and avoids dividing by zero.
    const float p = std::max(paper, 0.05f);
    const float v = static_cast<float>(sample) / 255.0f;
    // Blends from the plain sample to the sample divided by its paper; the division is complete
    // from k = 0.5 on.
    const float w = (std::min(v / p, 1.0f) - v) * std::min(2.0f * k, 1.0f) + v;
    // Moves black up to 0.3k and white down to 1 - 0.12k, so at k = 0.5 everything from 0.94
    // upwards turns white.
    const float out = (w - 0.3f * k) / std::max(1.0f - 0.12f * k - 0.3f * k, 0.05f);
    const float scaled = std::round(std::clamp(out, 0.0f, 1.0f) * 255.0f);
    return static_cast<std::uint8_t>(std::clamp(scaled, 0.0f, 255.0f));
}

}  // namespace

void remove_specks(std::span<std::uint8_t> rgb, std::uint32_t width, std::uint32_t height) {
    if (!rgb_size_matches(rgb.size(), width, height)) return;
    std::vector<std::uint8_t> dark(std::size_t{width} * height);
    for (std::size_t i = 0; i < dark.size(); ++i) {
        const std::uint8_t* p = rgb.data() + i * 3;
        // The luma test below 128, done on the undivided sum so that nothing is lost to
        // truncation.
        dark[i] = 299u * p[0] + 587u * p[1] + 114u * p[2] < 128000u;
    }
    for (std::int64_t y = 0; y < height; ++y) {
        for (std::int64_t x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
            if (!dark[i]) continue;
            int neighbours = 0;
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                for (std::int64_t dx = -1; dx <= 1; ++dx) {
                    const std::int64_t nx = x + dx, ny = y + dy;
                    // Positions outside the picture count as not dark, so a lone dark pixel on the
                    // border is removed too.
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    neighbours +=
                        dark[static_cast<std::size_t>(ny) * width + static_cast<std::size_t>(nx)];
                }
            }
            // Two dark pixels side by side (an i's dot at low resolution) stay.
            if (neighbours == 0) std::fill_n(rgb.data() + i * 3, 3, std::uint8_t{255});
        }
    }
}

std::optional<std::vector<std::uint8_t>> clean_camera_photo(std::span<const std::uint8_t> rgb,
                                                            std::uint32_t width,
                                                            std::uint32_t height,
                                                            std::uint8_t strength) {
    if (!rgb_size_matches(rgb.size(), width, height)) return std::nullopt;
    std::vector<std::uint8_t> out(rgb.begin(), rgb.end());
    // Strength 0 returns the input unchanged, without the paper estimate.
    if (strength == 0) return out;
    const float k = static_cast<float>(std::min<std::uint8_t>(strength, 100)) / 100.0f;
    TileGrid grid;
    // A sixteenth of the shorter side: 1000 x 1400 gives tiles of 62 pixels in a 17 x 23 grid,
    // counts rounded up so the leftover strips get tiles. A side of 2480 would give 155 and is
    // held at 128.
    grid.size = std::clamp<std::uint32_t>(std::min(width, height) / 16, 8, 128);
    grid.across = (width + grid.size - 1) / grid.size;
    grid.down = (height + grid.size - 1) / grid.size;
    // Lifting must come before smoothing, or tiles darkened by ink would be averaged into the
    // clean paper beside them.
    PaperTable paper = lifted_paper(tile_paper(rgb, width, height, grid), grid);
    paper = smoothed_paper(smoothed_paper(paper, grid), grid);

    const float cell = static_cast<float>(grid.size);
    std::uint8_t* p = out.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        // Measures from tile centres, where a tile's value applies exactly. With 8 pixel tiles,
        // row 0 gives -0.4375, so j is -1 and wy 0.5625; the grid clamps row -1 to 0, and the
        // outermost half tile keeps a constant value vertically.
        const float fy = (static_cast<float>(y) + 0.5f) / cell - 0.5f;
        const float j = std::floor(fy), wy = fy - j;
        const auto ty = static_cast<std::int64_t>(j);
        for (std::uint32_t x = 0; x < width; ++x, p += 3) {
            const float fx = (static_cast<float>(x) + 0.5f) / cell - 0.5f;
            const float i = std::floor(fx), wx = fx - i;
            const auto tx = static_cast<std::int64_t>(i);
            const auto& a = paper[grid.at(tx, ty)];
            const auto& b = paper[grid.at(tx + 1, ty)];
            const auto& c = paper[grid.at(tx, ty + 1)];
            const auto& d = paper[grid.at(tx + 1, ty + 1)];
            for (int ch = 0; ch < 3; ++ch) {
                const float top = a[ch] + (b[ch] - a[ch]) * wx;
                const float bottom = c[ch] + (d[ch] - c[ch]) * wx;
                // Overwriting in place is fine for the estimate, because the paper table was
                // finished from the input before this loop.
                p[ch] = cleaned_sample(p[ch], top + (bottom - top) * wy, k);
            }
        }
    }
    if (strength >= 60) remove_specks(out, width, height);
    return out;
}

std::optional<CleanedPicture> clean_straightened_page(std::span<const std::uint8_t> rgb,
                                                      std::uint32_t width, std::uint32_t height,
                                                      CleanupMode mode, std::uint8_t strength) {
    if (!rgb_size_matches(rgb.size(), width, height)) return std::nullopt;
    if (mode == CleanupMode::Original)
        return CleanedPicture{std::vector<std::uint8_t>(rgb.begin(), rgb.end()), false};
    const bool black_and_white = mode == CleanupMode::BlackAndWhite;
    // Black and white cleans at a fixed 50, just enough for the full paper division and below the
    // 60 that removes specks. The caller's strength moves the threshold instead.
    auto cleaned = clean_camera_photo(rgb, width, height, black_and_white ? 50 : strength);
    if (!cleaned) return std::nullopt;
    if (mode == CleanupMode::Colour) return CleanedPicture{std::move(*cleaned), false};
    const std::size_t pixels = std::size_t{width} * height;
    CleanedPicture grey{std::vector<std::uint8_t>(pixels), true};
    if (!black_and_white) {
        for (std::size_t i = 0; i < pixels; ++i)
            grey.samples[i] = static_cast<std::uint8_t>(integer_luma(cleaned->data() + i * 3));
        return grey;
    }
    // Runs from 0.45 at strength 0 to 0.85 at 100, so more strength makes more pixels black. At 50
    // it is 0.65: luma 166 turns white and 165 black.
    const float threshold =
        static_cast<float>(std::min<std::uint8_t>(strength, 100)) * 0.4f / 100.0f + 0.45f;
    for (std::size_t i = 0; i < pixels; ++i) {
        const float level = static_cast<float>(integer_luma(cleaned->data() + i * 3)) / 255.0f;
        // All three channels get the result because remove_specks works on RGB. It runs after the
        // threshold, when the lone black dots that thresholding leaves exist, and the loop after
        // it keeps one channel.
        std::fill_n(cleaned->data() + i * 3, 3,
                    level >= threshold ? std::uint8_t{255} : std::uint8_t{0});
    }
    remove_specks(*cleaned, width, height);
    for (std::size_t i = 0; i < pixels; ++i) grey.samples[i] = (*cleaned)[i * 3];
    return grey;
}

}  // namespace ts::engine
