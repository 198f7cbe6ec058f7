#include "forms/raster_detection.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace ts::forms {

namespace {

using Plane = std::vector<std::uint8_t>;

constexpr std::uint64_t kMaxPixels = 12'000'000;

// A float as a count: negative and not-a-number give 0, large values saturate.
std::uint32_t to_count(double v) {
    if (!(v > 0)) return 0;
    if (v >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}
std::uint32_t rounded(double v) { return to_count(std::round(v)); }
std::uint32_t truncated(double v) { return to_count(std::trunc(v)); }

std::uint32_t minus(std::uint32_t a, std::uint32_t b) { return a > b ? a - b : 0; }

// n / d for n < 2^17 and 2 <= d <= 401 as a multiply and a shift: with
// m = floor(2^32 / d) + 1 (below 2^32) the error n (m d - 2^32) stays below
// 2^26, far under 2^32, so the quotient is exact.
std::uint32_t reciprocal(std::uint32_t d) {
    return static_cast<std::uint32_t>((std::uint64_t{1} << 32) / d + 1);
}
std::uint32_t divide(std::uint32_t n, std::uint32_t reciprocal) {
    return static_cast<std::uint32_t>((std::uint64_t{n} * reciprocal) >> 32);
}

// The size of the window [x - r, x + r] of a line of `length`, clipped.
std::uint32_t window_size(std::uint32_t x, std::uint32_t r, std::uint32_t length) {
    const std::uint32_t lo = minus(x, r);
    const std::uint32_t hi = std::min<std::uint64_t>(std::uint64_t{x} + r, length - 1);
    return hi - lo + 1;
}

// Gray values and their means over windows of 2r + 1 along each row; the
// clipped window sizes at the ends only change the divisor.
void gray_and_row_means(std::span<const std::uint8_t> pixels, std::uint8_t* gray,
                        std::uint8_t* means, std::uint32_t width, std::uint32_t height,
                        std::uint32_t r) {
    // Windows hold at least r + 1 >= 3 pixels, as a side is at least 8.
    std::vector<std::uint32_t> divisors(width);
    for (std::uint32_t x = 0; x < width; ++x) divisors[x] = reciprocal(window_size(x, r, width));
    // The row between r + 1 zeros on each side, and its running totals: the
    // sum of a window is the difference of two totals, so the means need no
    // chain from one pixel to the next. Totals may wrap; differences stay
    // exact.
    const std::size_t padded = std::size_t{width} + 2 * (r + 1);
    std::vector<std::uint8_t> line(padded, 0);
    std::vector<std::uint32_t> totals(padded + 1, 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* p = &pixels[4 * std::size_t{y} * width];
        std::uint8_t* g = &gray[std::size_t{y} * width];
        for (std::uint32_t x = 0; x < width; ++x, p += 4) {
            const std::uint32_t v = ((77u * p[0] + 150u * p[1] + 29u * p[2]) >> 8) + (255u - p[3]);
            g[x] = static_cast<std::uint8_t>(std::min(255u, v));
        }
        std::copy(g, g + width, line.begin() + r + 1);
        for (std::size_t i = 0; i < padded; ++i) totals[i + 1] = totals[i] + line[i];
        // Pixel x sits at r + 1 + x; its window is [x + 1, x + 2r + 2).
        const std::uint32_t* lower = totals.data() + 1;
        const std::uint32_t* upper = totals.data() + 2 * std::size_t{r} + 2;
        std::uint8_t* m = &means[std::size_t{y} * width];
        for (std::uint32_t x = 0; x < width; ++x) {
            m[x] = static_cast<std::uint8_t>(divide(upper[x] - lower[x], divisors[x]));
        }
    }
}

// The ink mask: the row means averaged down each column (running sums of all
// columns side by side, so every plane is read row by row) and each gray
// value compared with its local mean.
Plane ink_mask(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
               double scale) {
    const std::size_t count = std::size_t{width} * height;
    const std::uint32_t r = std::clamp(rounded(10 * scale), 2u, 200u);
    // Both planes are written in full before they are read.
    const auto gray = std::make_unique_for_overwrite<std::uint8_t[]>(count);
    const auto means = std::make_unique_for_overwrite<std::uint8_t[]>(count);
    gray_and_row_means(pixels, gray.get(), means.get(), width, height, r);
    Plane ink(count);
    std::vector<std::uint32_t> sums(width, 0);  // at most 401 means of at most 255
    const auto add_row = [&](std::uint32_t y) {
        const std::uint8_t* row = &means[std::size_t{y} * width];
        for (std::uint32_t x = 0; x < width; ++x) sums[x] += row[x];
    };
    const auto remove_row = [&](std::uint32_t y) {
        const std::uint8_t* row = &means[std::size_t{y} * width];
        for (std::uint32_t x = 0; x < width; ++x) sums[x] -= row[x];
    };
    for (std::uint32_t y = 0; y < std::min(height, r + 1); ++y) add_row(y);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint32_t divisor = reciprocal(window_size(y, r, height));
        const std::uint8_t* g = &gray[std::size_t{y} * width];
        std::uint8_t* out = &ink[std::size_t{y} * width];
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t v = g[x];
            const std::uint32_t mean = divide(sums[x], divisor);
            out[x] = static_cast<std::uint8_t>((v < 96) | ((v < 224) & (5 * v < 4 * mean)));
        }
        if (std::uint64_t{y} + r + 1 < height) add_row(y + r + 1);
        if (y >= r) remove_row(y - r);
    }
    return ink;
}

// Word-at-a-time scans of the 0/1 planes, which are mostly long runs of
// equal bytes; the byte order makes the first byte of a word its lowest.
static_assert(std::endian::native == std::endian::little);
constexpr std::uint64_t kOnes = 0x0101010101010101;

// The first position in [x, end) whose byte is `set`, or `end`.
std::uint32_t find_byte(const std::uint8_t* row, std::uint32_t x, std::uint32_t end, bool set) {
    const std::uint64_t flip = set ? 0 : kOnes;  // nonzero bytes where the byte is `set`
    for (; x + 8 <= end; x += 8) {
        std::uint64_t word;
        std::memcpy(&word, row + x, 8);
        if (word ^ flip) return x + static_cast<std::uint32_t>(std::countr_zero(word ^ flip)) / 8;
    }
    while (x < end && (row[x] != 0) != set) ++x;
    return x;
}

// The start of the run of `set` bytes that ends just before `x`.
std::uint32_t run_start(const std::uint8_t* row, std::uint32_t x, bool set) {
    const std::uint64_t flip = set ? kOnes : 0;  // nonzero bytes where the byte is not `set`
    for (; x >= 8; x -= 8) {
        std::uint64_t word;
        std::memcpy(&word, row + x - 8, 8);
        if (word ^ flip) return x - static_cast<std::uint32_t>(std::countl_zero(word ^ flip)) / 8;
    }
    while (x > 0 && (row[x - 1] != 0) == set) --x;
    return x;
}

// Calls `f` with every position in [from, to) whose byte is set; `f` may
// clear bytes of the row ahead.
template <typename F>
void for_each_set(const std::uint8_t* row, std::uint32_t from, std::uint32_t to, F&& f) {
    for (std::uint32_t x = find_byte(row, from, to, true); x < to;
         x = find_byte(row, x + 1, to, true)) {
        f(x);
    }
}

// A pixel position on a fill's stack; kept as a pair so that no division
// finds the row of an index again.
struct Pixel {
    std::uint32_t x, y;
};

struct Region {
    std::uint32_t left = 0, right = 0, top = 0, bottom = 0;
    std::uint64_t pixels = 0;
    bool border = false;
};

struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double scale = 0;
    std::uint32_t gap = 0;
    std::size_t at(std::uint32_t x, std::uint32_t y) const { return std::size_t{y} * width + x; }
};

// The longest run of consecutive true values, as [start, end); the first of
// equal runs wins.
std::pair<std::uint32_t, std::uint32_t> longest_run(const std::vector<bool>& empty) {
    std::uint32_t best_start = 0, best_end = 0, start = 0;
    for (std::uint32_t i = 0; i <= empty.size(); ++i) {
        if (i < empty.size() && empty[i]) continue;
        if (i - start > best_end - best_start) best_start = start, best_end = i;
        start = i + 1;
    }
    return {best_start, best_end};
}

// The field rectangle of a region, or nothing; see the box rules.
std::optional<Region> region_rectangle(const Picture& pic, const Region& reg, std::uint32_t label,
                                       const Plane& ink, const std::uint32_t* labels) {
    const double s = pic.scale;
    const std::uint32_t w = reg.right - reg.left, h = reg.bottom - reg.top;
    if (reg.border) return std::nullopt;
    const std::uint32_t min_side = truncated(4 * s);
    if (w < min_side || h < min_side || h > truncated(120 * s)) return std::nullopt;
    if (0.75 * w * h > static_cast<double>(reg.pixels)) return std::nullopt;

    std::vector<std::uint32_t> row_ink(h), col_ink(w);
    for (std::uint32_t y = reg.top; y < reg.bottom; ++y) {
        const std::size_t row = pic.at(0, y);
        for_each_set(&ink[row], reg.left, reg.right, [&](std::uint32_t x) {
            const std::uint32_t owner = labels[row + x];
            if (owner == label || owner == 0) {
                ++row_ink[y - reg.top];
                ++col_ink[x - reg.left];
            }
        });
    }
    const std::uint32_t row_limit = std::max(1u, w / 200), col_limit = std::max(1u, h / 200);
    std::vector<bool> empty_rows(h), empty_cols(w);
    bool any_ink = false;
    for (std::uint32_t i = 0; i < h; ++i) {
        empty_rows[i] = row_ink[i] <= row_limit;
        any_ink = any_ink || !empty_rows[i];
    }
    for (std::uint32_t i = 0; i < w; ++i) empty_cols[i] = col_ink[i] <= col_limit;
    const std::uint32_t pad = std::max(rounded(s / 2), 1u) + 1;
    const auto grow_x = [&](std::uint32_t v) { return std::min(v + pad, pic.width); };
    const auto grow_y = [&](std::uint32_t v) { return std::min(v + pad, pic.height); };
    Region out;
    if (!any_ink) {
        out = {minus(reg.left, pad), grow_x(reg.right), minus(reg.top, pad), grow_y(reg.bottom)};
    } else {
        if (24 * s >= w && 24 * s >= h) return std::nullopt;
        const auto [rs, re] = longest_run(empty_rows);
        const auto [cs, ce] = longest_run(empty_cols);
        const bool rows_ok = re - rs >= 12 * s && w >= 40 * s;
        const bool cols_ok = h >= 12 * s && ce - cs >= 40 * s;
        if (rows_ok) {
            out.left = minus(reg.left, pad);
            out.right = grow_x(reg.right);
            out.top = rs == 0 ? minus(reg.top, pad) : std::min(reg.top + rs + pic.gap, pic.height);
            out.bottom =
                reg.top + re == reg.bottom ? grow_y(reg.bottom) : minus(reg.top + re, pic.gap);
        } else if (cols_ok) {
            out.top = minus(reg.top, pad);
            out.bottom = grow_y(reg.bottom);
            out.left =
                cs == 0 ? minus(reg.left, pad) : std::min(reg.left + cs + pic.gap, pic.width);
            out.right =
                reg.left + ce == reg.right ? grow_x(reg.right) : minus(reg.left + ce, pic.gap);
        } else {
            return std::nullopt;
        }
    }
    if (out.left >= out.right || out.top >= out.bottom) return std::nullopt;
    return out;
}

// `taken` starts as the walls; the fills add the pixels they label, so it is
// the only plane the scan and the fills look at.
void find_boxes(const Picture& pic, const Plane& ink, Plane taken, DetectedShapes& shapes) {
    // Region labels, kept at ink pixels only: the box rules read them
    // nowhere else, so only those start at 0 and the rest stays untouched.
    const auto labels = std::make_unique_for_overwrite<std::uint32_t[]>(taken.size());
    for (std::uint32_t y = 0; y < pic.height; ++y) {
        const std::size_t row = pic.at(0, y);
        for_each_set(&ink[row], 0, pic.width, [&](std::uint32_t x) { labels[row + x] = 0; });
    }
    std::vector<Pixel> stack;
    std::uint32_t next = 0;
    for (std::uint32_t y0 = 0; y0 < pic.height; ++y0) {
        const std::uint8_t* scan = &taken[pic.at(0, y0)];
        for (std::uint32_t x0 = find_byte(scan, 0, pic.width, false); x0 < pic.width;
             x0 = find_byte(scan, x0 + 1, pic.width, false)) {
            const std::uint32_t label = ++next;
            Region reg{x0, x0 + 1, y0, y0 + 1, 0, false};
            // Span by span: each seed grows into the run of free pixels of
            // its row, which seeds the free runs above and below it.
            stack.assign(1, Pixel{x0, y0});
            while (!stack.empty()) {
                const auto [sx, y] = stack.back();
                stack.pop_back();
                const std::size_t row = pic.at(0, y);
                std::uint8_t* free_row = &taken[row];
                if (free_row[sx]) continue;
                const std::uint32_t lo = run_start(free_row, sx, false);
                const std::uint32_t hi = find_byte(free_row, sx + 1, pic.width, true);
                std::fill(free_row + lo, free_row + hi, std::uint8_t{1});
                for_each_set(&ink[row], lo, hi, [&](std::uint32_t x) { labels[row + x] = label; });
                reg.pixels += hi - lo;
                reg.left = std::min(reg.left, lo);
                reg.right = std::max(reg.right, hi);
                reg.top = std::min(reg.top, y);
                reg.bottom = std::max(reg.bottom, y + 1);
                reg.border =
                    reg.border || lo == 0 || hi == pic.width || y == 0 || y + 1 == pic.height;
                // One seed per free run of the neighbouring row within [lo, hi).
                const auto seed_row = [&](std::uint32_t ny) {
                    const std::uint8_t* next_row = &taken[pic.at(0, ny)];
                    for (std::uint32_t x = find_byte(next_row, lo, hi, false); x < hi;
                         x = find_byte(next_row, x, hi, false)) {
                        stack.push_back({x, ny});
                        x = find_byte(next_row, x, hi, true);
                    }
                };
                if (y > 0) seed_row(y - 1);
                if (y + 1 < pic.height) seed_row(y + 1);
            }
            const auto rect = region_rectangle(pic, reg, label, ink, labels.get());
            if (!rect) continue;
            const double s = pic.scale;
            shapes.boxes.push_back({rect->left / s, (pic.height - rect->bottom) / s,
                                    rect->right / s, (pic.height - rect->top) / s});
            if (shapes.boxes.size() >= kMaxDetectedShapes) return;
        }
    }
}

// Whether the vertical-run mask has a pixel in the clipped band.
bool band_has(const Picture& pic, const Plane& vertical, std::uint32_t column, std::uint32_t p,
              std::uint32_t top, std::uint32_t bottom) {
    const std::uint32_t x_hi = std::min<std::uint64_t>(std::uint64_t{column} + p, pic.width - 1);
    const std::uint32_t y_hi = std::min<std::uint64_t>(std::uint64_t{bottom} + p, pic.height);
    for (std::uint32_t y = minus(top, p); y < y_hi; ++y) {
        for (std::uint32_t x = minus(column, p); x <= x_hi; ++x) {
            if (vertical[pic.at(x, y)]) return true;
        }
    }
    return false;
}

// The components of the horizontal-run mask, 8-connected, span by span: a
// span of set pixels in a row reaches the spans of the rows above and below
// that overlap it widened by one column. `open` is the mask, cleared as the
// fills visit its pixels.
void find_underlines(const Picture& pic, Plane open, const Plane& vertical,
                     DetectedShapes& shapes) {
    const double s = pic.scale;
    const std::uint32_t p = std::max(rounded(2 * s), 1u);
    std::vector<Pixel> stack;
    for (std::uint32_t y0 = 0; y0 < pic.height; ++y0) {
        const std::uint8_t* scan = &open[pic.at(0, y0)];
        for_each_set(scan, 0, pic.width, [&](std::uint32_t x0) {
            std::uint32_t left = x0, right = x0 + 1, top = y0, bottom = y0 + 1;
            std::uint64_t count = 0, row_sum = 0;
            stack.assign(1, Pixel{x0, y0});
            while (!stack.empty()) {
                const auto [sx, y] = stack.back();
                stack.pop_back();
                std::uint8_t* row = &open[pic.at(0, y)];
                if (!row[sx]) continue;
                const std::uint32_t lo = run_start(row, sx, true);
                const std::uint32_t hi = find_byte(row, sx + 1, pic.width, false);
                std::fill(row + lo, row + hi, std::uint8_t{0});
                count += hi - lo;
                const std::uint64_t rows = std::uint64_t{y} * (hi - lo);
                row_sum = row_sum + rows < row_sum ? std::numeric_limits<std::uint64_t>::max()
                                                   : row_sum + rows;
                left = std::min(left, lo), right = std::max(right, hi);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
                const std::uint32_t from = minus(lo, 1), to = std::min(hi + 1, pic.width);
                const auto seed_row = [&](std::uint32_t ny) {
                    const std::uint8_t* next_row = &open[pic.at(0, ny)];
                    for (std::uint32_t x = find_byte(next_row, from, to, true); x < to;
                         x = find_byte(next_row, x, to, true)) {
                        stack.push_back({x, ny});
                        x = find_byte(next_row, x, to, false);
                    }
                };
                if (y > 0) seed_row(y - 1);
                if (y + 1 < pic.height) seed_row(y + 1);
            }
            if (shapes.lines.size() >= kMaxDetectedShapes) return;
            const std::uint32_t width = right - left;
            if (width < 20 * s) return;
            if (static_cast<double>(count / std::max<std::uint64_t>(width, 1)) > 3 * s) return;
            const std::uint64_t ybar = row_sum / std::max<std::uint64_t>(count, 1);
            if (ybar < p || ybar > minus(pic.height, p)) return;
            if (band_has(pic, vertical, left, p, top, bottom) &&
                band_has(pic, vertical, right - 1, p, top, bottom)) {
                return;
            }
            const double y = (pic.height - static_cast<double>(ybar)) / s;
            shapes.lines.push_back({left / s, y, right / s, y});
        });
    }
}

// Walls: the long runs of both directions, grown by one pixel in the four
// main directions. The union of each row is kept between two zero bytes
// so that its left and right neighbours need no test.
Plane wall_mask(const Plane& horizontal, const Plane& vertical, std::uint32_t width,
                std::uint32_t height) {
    Plane walls(horizontal.size());
    std::vector<std::uint8_t> lines(3 * (std::size_t{width} + 2), 0);
    const auto union_of = [&](std::uint32_t y, std::uint8_t* line) {
        const std::uint8_t* h = &horizontal[std::size_t{y} * width];
        const std::uint8_t* v = &vertical[std::size_t{y} * width];
        for (std::uint32_t x = 0; x < width; ++x) line[x] = h[x] | v[x];
    };
    std::uint8_t* above = lines.data() + 1;
    std::uint8_t* here = above + width + 2;
    std::uint8_t* below = here + width + 2;
    union_of(0, here);
    for (std::uint32_t y = 0; y < height; ++y) {
        if (y + 1 < height) {
            union_of(y + 1, below);
        } else {
            std::fill(below, below + width, std::uint8_t{0});
        }
        std::uint8_t* out = &walls[std::size_t{y} * width];
        for (std::uint32_t x = 0; x < width; ++x) {
            out[x] = here[x] | above[x] | below[x] | here[std::ptrdiff_t{x} - 1] | here[x + 1];
        }
        std::swap(above, here);
        std::swap(here, below);
    }
    return walls;
}

}  // namespace

std::vector<std::uint8_t> find_ink_runs(std::span<const std::uint8_t> mask, std::uint32_t width,
                                        std::uint32_t height, std::uint32_t min_length,
                                        std::uint32_t max_gap, bool horizontal) {
    Plane out(std::size_t{width} * height, 0);
    // One run in progress per line; lines are rows, or columns walked side
    // by side so that the mask is read row by row. Only ink pixels are
    // visited.
    struct Run {
        bool open = false;
        std::uint32_t first = 0, last = 0, inked = 0;
    };
    std::vector<Run> runs(horizontal ? 1 : width);
    const auto close = [&](Run& run, std::uint32_t line) {
        const std::uint64_t length = std::uint64_t{run.last} - run.first + 1;
        if (run.open && length >= min_length && 4 * std::uint64_t{run.inked} >= 3 * length) {
            if (horizontal) {
                std::uint8_t* row = &out[std::size_t{line} * width];
                std::fill(row + run.first, row + run.last + 1, std::uint8_t{1});
            } else {
                for (std::uint32_t pos = run.first; pos <= run.last; ++pos) {
                    out[std::size_t{pos} * width + line] = 1;
                }
            }
        }
        run.open = false;
    };
    const auto step = [&](Run& run, std::uint32_t line, std::uint32_t pos) {
        if (run.open && std::uint64_t{pos} - run.last <= std::uint64_t{max_gap} + 1) {
            run.last = pos;
            ++run.inked;
            return;
        }
        close(run, line);
        run = {true, pos, pos, 1};
    };
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = &mask[std::size_t{y} * width];
        if (horizontal) {
            for_each_set(row, 0, width, [&](std::uint32_t x) { step(runs[0], y, x); });
            close(runs[0], y);
        } else {
            for_each_set(row, 0, width, [&](std::uint32_t x) { step(runs[x], x, y); });
        }
    }
    if (!horizontal) {
        for (std::uint32_t x = 0; x < width; ++x) close(runs[x], x);
    }
    return out;
}

DetectedShapes detect_fields_raster(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                    std::uint32_t height, double scale) {
    DetectedShapes shapes;
    if (!std::isfinite(scale) || scale < 0.25 || scale > 20 || width < 8 || height < 8 ||
        std::uint64_t{width} * height > kMaxPixels ||
        pixels.size() != 4 * std::uint64_t{width} * height) {
        return shapes;
    }
    const Plane ink = ink_mask(pixels, width, height, scale);
    const std::uint32_t min_length = std::max(rounded(4 * scale), 1u);
    const std::uint32_t gap = std::max(rounded(scale), 1u);
    Plane horizontal = find_ink_runs(ink, width, height, min_length, gap, true);
    const Plane vertical = find_ink_runs(ink, width, height, min_length, gap, false);
    const Picture pic{width, height, scale, gap};
    find_boxes(pic, ink, wall_mask(horizontal, vertical, width, height), shapes);
    find_underlines(pic, std::move(horizontal), vertical, shapes);
    return shapes;
}

}  // namespace ts::forms
