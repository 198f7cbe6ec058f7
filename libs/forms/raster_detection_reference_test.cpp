// The picture pass against a plain, pixel-by-pixel rendering of the same
// rules (direct window sums, one pixel per step in every fill) on generated
// pictures: both must give exactly the same shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "forms/raster_detection.hpp"

namespace ts::forms {
namespace {

using Mask = std::vector<std::uint8_t>;

// Truncates, so callers that want the nearest whole number round first. Negative input and
// not-a-number give 0. The value must fit 32 bits; the largest one passed here is 120 * s, which
// is 360 at scale 3.
std::uint32_t count_of(double v) { return v > 0 ? static_cast<std::uint32_t>(v) : 0; }
// Stops at 0, so a window or margin that reaches past the top or left edge is clipped there and
// does not wrap.
std::uint32_t sub(std::uint32_t a, std::uint32_t b) { return a > b ? a - b : 0; }

// A second implementation that shares no helper with the tested pass. It takes the same steps in
// the same order (ink, runs, walls, boxes, lines) and trades speed for loops that can be checked
// by eye. A change to a rule in the tested pass has to be made here too, or the comparison fails.
struct Reference {
    std::uint32_t w, h;
    double s;
    std::size_t at(std::uint32_t x, std::uint32_t y) const { return std::size_t{y} * w + x; }

    Mask ink(const std::vector<std::uint8_t>& rgba) const {
        std::vector<std::uint32_t> g(std::size_t{w} * h), m(g.size());
        for (std::size_t i = 0; i < g.size(); ++i) {
            const std::uint8_t* p = &rgba[4 * i];
            // The weights add up to 256, so white stays 255. Missing opacity lightens the pixel:
            // grey 100 with alpha 200 gives 100 + 55 = 155, and a fully transparent pixel reads as
            // white.
            g[i] = std::min(255u, ((77u * p[0] + 150u * p[1] + 29u * p[2]) >> 8) + (255u - p[3]));
        }
        const std::uint32_t r = std::clamp(count_of(std::round(10 * s)), 2u, 200u);
        // The window is cut off at the ends and n counts what is left: at position 0 with r = 3 it
        // covers 0 to 3 and divides by 4. The division rounds down.
        const auto mean = [&](const std::vector<std::uint32_t>& in, std::uint32_t x,
                              std::uint32_t y, bool along_row) {
            const std::uint32_t pos = along_row ? x : y, len = along_row ? w : h;
            std::uint32_t sum = 0, n = 0;
            for (std::uint32_t q = sub(pos, r); q <= std::min(pos + r, len - 1); ++q, ++n) {
                sum += along_row ? in[at(q, y)] : in[at(x, q)];
            }
            return sum / n;
        };
        // The row means must be complete before the next loop, which averages them down the
        // columns. Each of the two passes rounds down, so doing columns first could give other
        // values.
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) m[at(x, y)] = mean(g, x, y, true);
        Mask out(g.size());
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                const std::uint32_t v = g[at(x, y)], big = mean(m, x, y, false);
                // Below 96 is ink whatever surrounds it, and 224 or more never is. Between them a
                // pixel must be darker than four fifths of its local mean: with a mean of 200, 159
                // is ink (795 < 800) and 160 is not.
                out[at(x, y)] = v < 96 || (v < 224 && 5 * v < 4 * big);
            }
        }
        return out;
    }

    Mask runs(const Mask& mask, std::uint32_t min_len, std::uint32_t gap, bool rows) const {
        Mask out(mask.size(), 0);
        const std::uint32_t lines = rows ? h : w, len = rows ? w : h;
        for (std::uint32_t l = 0; l < lines; ++l) {
            // Maps a position along the line to a pixel, so one loop serves both rows and columns.
            const auto idx = [&](std::uint32_t p) { return rows ? at(p, l) : at(l, p); };
            // A `first` of -1 means that no run has begun, which makes close() do nothing on a
            // line without ink.
            std::int64_t first = -1, last = -1, inked = 0;
            const auto close = [&] {
                // Length runs from the first to the last ink pixel, gaps included. A run of 8 with
                // 6 inked passes (24 >= 24); with 5 inked it is dropped (20 < 24).
                if (first >= 0 && last - first + 1 >= min_len &&
                    4 * inked >= 3 * (last - first + 1))
                    for (std::int64_t p = first; p <= last; ++p)
                        out[idx(static_cast<std::uint32_t>(p))] = 1;
            };
            for (std::uint32_t p = 0; p < len; ++p) {
                if (!mask[idx(p)]) continue;
                // The distance is one more than the number of blanks between: with a gap of 2, ink
                // at 5 and 8 joins, while ink at 5 and 9 makes two runs.
                if (first >= 0 && p - last <= gap + 1) {
                    last = p, ++inked;
                } else {
                    close();
                    first = last = p, inked = 1;
                }
            }
            // The last run of a line has no later ink pixel to end it.
            close();
        }
        return out;
    }

    DetectedShapes detect(const std::vector<std::uint8_t>& rgba) const {
        DetectedShapes out;
        const Mask ink_mask = ink(rgba);
        const std::uint32_t L = std::max(count_of(std::round(4 * s)), 1u);
        const std::uint32_t G = std::max(count_of(std::round(s)), 1u);
        const Mask hm = runs(ink_mask, L, G, true), vm = runs(ink_mask, L, G, false);
        // Positions outside the picture count as no wall. The parameters are signed so that a
        // neighbour at -1 can be asked for.
        const auto wall_at = [&](std::int64_t x, std::int64_t y) {
            if (x < 0 || y < 0 || x >= w || y >= h) return false;
            const std::size_t i = at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            return hm[i] || vm[i];
        };
        Mask wall(ink_mask.size());
        // Adding or subtracting 1.0 takes the sum out of unsigned arithmetic, so the left
        // neighbour of column 0 is -1 and not a wrapped large number.
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x)
                wall[at(x, y)] = wall_at(x, y) || wall_at(x - 1.0, y) || wall_at(x + 1.0, y) ||
                                 wall_at(x, y - 1.0) || wall_at(x, y + 1.0);
        // 0 marks walls and pixels no fill has reached yet; regions are numbered from 1.
        std::vector<std::uint32_t> label(wall.size(), 0);
        std::uint32_t next = 0;
        const std::uint32_t pad = std::max(count_of(std::round(s / 2)), 1u) + 1;
        // Both loops test the cap, so the scan ends with the box that reaches it. The number has
        // to agree with kMaxDetectedShapes for pages that get that far.
        for (std::uint32_t y0 = 0; y0 < h && out.boxes.size() < 4000; ++y0) {
            for (std::uint32_t x0 = 0; x0 < w && out.boxes.size() < 4000; ++x0) {
                if (wall[at(x0, y0)] || label[at(x0, y0)]) continue;
                const std::uint32_t k = ++next;
                std::uint32_t l = x0, rr = x0 + 1, t = y0, b = y0 + 1, n = 0;
                bool border = false;
                std::vector<std::pair<std::uint32_t, std::uint32_t>> stack{{x0, y0}};
                label[at(x0, y0)] = k;
                while (!stack.empty()) {
                    const auto [x, y] = stack.back();
                    stack.pop_back();
                    ++n, l = std::min(l, x), rr = std::max(rr, x + 1), t = std::min(t, y),
                         b = std::max(b, y + 1);
                    border = border || x == 0 || y == 0 || x == w - 1 || y == h - 1;
                    // Free pixels join through their four sides only, so a region cannot slip out
                    // between walls that touch at a corner. At x = 0 the unsigned x - 1 wraps to
                    // 4294967295, which the test against w turns away.
                    const std::int64_t nb[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                    for (const auto& q : nb) {
                        if (q[0] < 0 || q[1] < 0 || q[0] >= w || q[1] >= h) continue;
                        const std::size_t i =
                            at(static_cast<std::uint32_t>(q[0]), static_cast<std::uint32_t>(q[1]));
                        if (wall[i] || label[i]) continue;
                        // Labelled when pushed, not when popped, so a pixel enters the stack once
                        // and n counts it once.
                        label[i] = k;
                        stack.push_back(
                            {static_cast<std::uint32_t>(q[0]), static_cast<std::uint32_t>(q[1])});
                    }
                }
                const std::uint32_t bw = rr - l, bh = b - t;
                if (border || bw < count_of(4 * s) || bh < count_of(4 * s) ||
                    bh > count_of(120 * s) || 0.75 * bw * bh > n)
                    continue;
                // Ink that an earlier region owns is left out; ink on walls or not yet reached has
                // label 0 and counts. The result therefore depends on judging each region right
                // after its own fill, before the next one starts.
                std::vector<std::uint32_t> row_ink(bh), col_ink(bw);
                for (std::uint32_t y = t; y < b; ++y)
                    for (std::uint32_t x = l; x < rr; ++x)
                        if (ink_mask[at(x, y)] && (label[at(x, y)] == k || label[at(x, y)] == 0))
                            ++row_ink[y - t], ++col_ink[x - l];
                const std::uint32_t tr = std::max(1u, bw / 200), tc = std::max(1u, bh / 200);
                // The first of equally long stretches wins. Counts 0 0 5 0 0 0 with a limit of 1
                // give [0, 2) and then [3, 6), so the result is 3 and 6.
                const auto longest = [](const std::vector<std::uint32_t>& c, std::uint32_t lim) {
                    std::uint32_t bs = 0, be = 0;
                    for (std::uint32_t i = 0; i < c.size();) {
                        std::uint32_t j = i;
                        while (j < c.size() && c[j] <= lim) ++j;
                        if (j - i > be - bs) bs = i, be = j;
                        i = j + 1;
                    }
                    return std::pair{bs, be};
                };
                // Only rows decide this: an upright stroke one pixel wide adds 1 to each row,
                // which stays within the limit, so the region still counts as blank.
                const bool inked = std::any_of(row_ink.begin(), row_ink.end(),
                                               [&](std::uint32_t c) { return c > tr; });
                std::uint32_t L0 = sub(l, pad), R0 = std::min(rr + pad, w), T0 = sub(t, pad),
                              B0 = std::min(b + pad, h);
                if (inked) {
                    if (24 * s >= bw && 24 * s >= bh) continue;
                    const auto [rs, re] = longest(row_ink, tr);
                    const auto [cs, ce] = longest(col_ink, tc);
                    // A clear band of rows is preferred to one of columns. Only an edge that meets
                    // ink moves inward: with t = 100, rs = 10 and G = 2 the top becomes 112, while
                    // edges at the wall keep their margin.
                    if (re - rs >= 12 * s && bw >= 40 * s) {
                        if (rs != 0) T0 = std::min(t + rs + G, h);
                        if (t + re != b) B0 = sub(t + re, G);
                    } else if (bh >= 12 * s && ce - cs >= 40 * s) {
                        if (cs != 0) L0 = std::min(l + cs + G, w);
                        if (l + ce != rr) R0 = sub(l + ce, G);
                    } else {
                        continue;
                    }
                }
                if (L0 >= R0 || T0 >= B0) continue;
                // Rows count down and points count up, so the bottom row gives the lower y: with h
                // = 220 and s = 2, rows 20 to 60 become y 80 to 100.
                out.boxes.push_back({L0 / s, (h - B0) / s, R0 / s, (h - T0) / s});
            }
        }
        const std::uint32_t P = std::max(count_of(std::round(2 * s)), 1u);
        Mask seen(hm.size(), 0);
        for (std::uint32_t y0 = 0; y0 < h; ++y0) {
            for (std::uint32_t x0 = 0; x0 < w; ++x0) {
                if (!hm[at(x0, y0)] || seen[at(x0, y0)]) continue;
                std::uint32_t l = x0, rr = x0 + 1, t = y0, b = y0 + 1;
                std::uint64_t n = 0, rows = 0;
                std::vector<std::pair<std::uint32_t, std::uint32_t>> stack{{x0, y0}};
                seen[at(x0, y0)] = 1;
                while (!stack.empty()) {
                    const auto [x, y] = stack.back();
                    stack.pop_back();
                    ++n, rows += y, l = std::min(l, x), rr = std::max(rr, x + 1),
                                    t = std::min(t, y), b = std::max(b, y + 1);
                    // All eight neighbours join here, unlike in the region fill, so a slanted rule
                    // whose steps meet at corners stays one component.
                    for (std::int64_t ny = std::int64_t{y} - 1; ny <= y + 1; ++ny)
                        for (std::int64_t nx = std::int64_t{x} - 1; nx <= x + 1; ++nx) {
                            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                            const std::size_t i =
                                at(static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny));
                            if (!hm[i] || seen[i]) continue;
                            seen[i] = 1;
                            stack.push_back(
                                {static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny)});
                        }
                }
                const std::uint32_t cw = rr - l;
                // The mean row, rounded down; n is at least 1 because the starting pixel is
                // counted.
                const std::uint64_t ybar = rows / n;
                if (out.lines.size() >= 4000 || cw < 20 * s ||
                    static_cast<double>(n / cw) > 3 * s || ybar < P || ybar > sub(h, P))
                    continue;
                const auto band = [&](std::uint32_t c) {
                    for (std::uint32_t y = sub(t, P); y < std::min(b + P, h); ++y)
                        for (std::uint32_t x = sub(c, P); x <= std::min(c + P, w - 1); ++x)
                            if (vm[at(x, y)]) return true;
                    return false;
                };
                // Upright runs near both ends suggest the side of a frame, so the line is dropped;
                // a stroke at one end alone does not rule it out.
                if (band(l) && band(rr - 1)) continue;
                const double yy = (h - static_cast<double>(ybar)) / s;
                out.lines.push_back({l / s, yy, rr / s, yy});
            }
        }
        return out;
    }
};

// A page of random forms: framed boxes (some with captions or ticks), rules,
// grey smudges, text-like specks and partly transparent patches.
std::vector<std::uint8_t> random_page(std::uint32_t w, std::uint32_t h, std::mt19937& rng) {
    // Starts as opaque white. Later shapes overwrite earlier ones, and paint() clips at the right
    // and bottom edges, so shapes may run off the page.
    std::vector<std::uint8_t> rgba(std::size_t{4} * w * h, 255);
    const auto pick = [&](std::uint32_t lo, std::uint32_t hi) {
        return std::uniform_int_distribution<std::uint32_t>(lo, hi)(rng);
    };
    const auto paint = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
                           std::uint8_t grey, std::uint8_t alpha) {
        for (std::uint32_t y = y0; y < std::min(y1, h); ++y)
            for (std::uint32_t x = x0; x < std::min(x1, w); ++x) {
                std::uint8_t* p = &rgba[4 * (std::size_t{y} * w + x)];
                p[0] = p[1] = p[2] = grey, p[3] = alpha;
            }
    };
    for (int i = 0, n = static_cast<int>(pick(5, 25)); i < n; ++i) {
        const std::uint32_t x = pick(0, w - 2), y = pick(0, h - 2);
        const std::uint32_t bw = pick(4, w / 2), bh = pick(4, h / 3), t = pick(1, 3);
        const std::uint8_t grey = static_cast<std::uint8_t>(pick(0, 150));
        switch (pick(0, 5)) {
            case 0:
            case 1:  // a frame, sometimes with a caption or a tick inside
                paint(x, y, x + bw, y + t, grey, 255),
                    paint(x, y + bh, x + bw + t, y + bh + t, grey, 255);
                paint(x, y, x + t, y + bh, grey, 255),
                    paint(x + bw, y, x + bw + t, y + bh, grey, 255);
                if (pick(0, 1))
                    paint(x + 4, y + 4, x + 4 + pick(2, bw), y + 4 + pick(2, 12), grey, 255);
                break;
            case 2:  // a rule, sometimes with a stroke at one end
                paint(x, y, x + bw, y + t, grey, 255);
                if (pick(0, 1)) paint(x + bw - 1, y - std::min(y, 10u), x + bw, y + t, grey, 255);
                break;
            case 3:  // specks like text
                for (int k = 0; k < 40; ++k) {
                    const std::uint32_t sx = x + pick(0, 60), sy = y + pick(0, 12);
                    paint(sx, sy, sx + pick(1, 3), sy + pick(1, 6), grey, 255);
                }
                break;
            case 4: {  // a slanted rule: steps that touch only at their corners
                const std::uint32_t step = pick(6, 30);
                for (std::uint32_t k = 0; k < 6; ++k)
                    paint(x + k * step, y + k, x + (k + 1) * step, y + k + 1, grey, 255);
                break;
            }
            default:  // a grey or partly transparent patch
                paint(x, y, x + bw / 3, y + bh / 3, static_cast<std::uint8_t>(pick(100, 230)),
                      static_cast<std::uint8_t>(pick(0, 255)));
        }
    }
    return rgba;
}

TEST(DetectFieldsRaster, MatchesThePlainRulesOnGeneratedPictures) {
    // The fixed seed repeats the same pages on each run with one standard library; how the
    // distribution maps the numbers may differ in another.
    std::mt19937 rng(80);
    // Several widths are not multiples of 8, so the word-wise scans also run their byte-by-byte
    // tails.
    const struct {
        std::uint32_t w, h;
        double scale;
    } cases[] = {{160, 120, 1},  {300, 220, 2},    {257, 199, 1.5}, {90, 300, 0.5},
                 {401, 97, 2.6}, {333, 211, 0.25}, {64, 64, 3},     {520, 380, 2}};
    std::size_t shapes = 0;
    for (const auto& c : cases) {
        for (int round = 0; round < 3; ++round) {
            const std::vector<std::uint8_t> rgba = random_page(c.w, c.h, rng);
            const Reference ref{c.w, c.h, c.scale};
            const DetectedShapes expected = ref.detect(rgba);
            shapes += expected.boxes.size() + expected.lines.size();
            EXPECT_EQ(detect_fields_raster(rgba, c.w, c.h, c.scale), expected)
                << c.w << " x " << c.h << " at " << c.scale << ", round " << round;
            const Mask ink = ref.ink(rgba);
            // Compares the run finder alone, with fixed limits and the reference's ink, so a
            // mismatch here does not come from the threshold step.
            for (const bool rows : {true, false}) {
                EXPECT_EQ(find_ink_runs(ink, c.w, c.h, 5, 2, rows), ref.runs(ink, 5, 2, rows))
                    << c.w << " x " << c.h << (rows ? " rows" : " columns");
            }
        }
    }
    // Two empty results are equal too, so without this the test could pass while comparing
    // nothing.
    EXPECT_GT(shapes, 20u) << "the pictures should hold boxes and rules to compare";
}

}  // namespace
}  // namespace ts::forms
