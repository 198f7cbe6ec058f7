#include "forms/raster_detection.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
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

// The window [x - r, x + r] of a line of `length`, clipped, and its size.
std::uint32_t window_size(std::uint32_t x, std::uint32_t r, std::uint32_t length) {
    const std::uint32_t lo = minus(x, r);
    const std::uint32_t hi = std::min<std::uint64_t>(std::uint64_t{x} + r, length - 1);
    return hi - lo + 1;
}

// Means over windows of 2r + 1 along each row, by a running sum.
void row_means(const Plane& in, std::vector<std::uint32_t>& out, std::uint32_t width,
               std::uint32_t height, std::uint32_t r) {
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = &in[std::size_t{y} * width];
        std::uint32_t* means = &out[std::size_t{y} * width];
        // At most 401 values of at most 255: 32 bits hold the sums.
        std::uint32_t sum = 0;
        for (std::uint32_t i = 0; i < std::min(width, r + 1); ++i) sum += row[i];
        for (std::uint32_t x = 0; x < width; ++x) {
            means[x] = sum / window_size(x, r, width);
            if (std::uint64_t{x} + r + 1 < width) sum += row[x + r + 1];
            if (x >= r) sum -= row[x - r];
        }
    }
}

// The same down each column, with the running sums of all columns kept side
// by side so that the plane is read row by row.
void column_means(const std::vector<std::uint32_t>& in, std::vector<std::uint32_t>& out,
                  std::uint32_t width, std::uint32_t height, std::uint32_t r) {
    std::vector<std::uint32_t> sums(width, 0);  // at most 401 means of at most 255
    const auto add_row = [&](std::uint32_t y, bool add) {
        const std::uint32_t* row = &in[std::size_t{y} * width];
        for (std::uint32_t x = 0; x < width; ++x)
            sums[x] = add ? sums[x] + row[x] : sums[x] - row[x];
    };
    for (std::uint32_t y = 0; y < std::min(height, r + 1); ++y) add_row(y, true);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint32_t count = window_size(y, r, height);
        std::uint32_t* means = &out[std::size_t{y} * width];
        for (std::uint32_t x = 0; x < width; ++x) {
            means[x] = sums[x] / count;
        }
        if (std::uint64_t{y} + r + 1 < height) add_row(y + r + 1, true);
        if (y >= r) add_row(y - r, false);
    }
}

Plane ink_mask(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
               double scale) {
    const std::size_t count = std::size_t{width} * height;
    Plane gray(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &pixels[4 * i];
        const std::uint32_t g = ((77u * p[0] + 150u * p[1] + 29u * p[2]) >> 8) + (255u - p[3]);
        gray[i] = static_cast<std::uint8_t>(std::min(255u, g));
    }
    const std::uint32_t r = std::clamp(rounded(10 * scale), 2u, 200u);
    std::vector<std::uint32_t> rows(count);
    row_means(gray, rows, width, height, r);
    std::vector<std::uint32_t> mean(count);
    column_means(rows, mean, width, height, r);
    Plane ink(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t g = gray[i];
        ink[i] = g < 96 || (g < 224 && 5 * g < 4 * mean[i]);
    }
    return ink;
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
                                       const Plane& ink, const std::vector<std::uint32_t>& labels) {
    const double s = pic.scale;
    const std::uint32_t w = reg.right - reg.left, h = reg.bottom - reg.top;
    if (reg.border) return std::nullopt;
    const std::uint32_t min_side = truncated(4 * s);
    if (w < min_side || h < min_side || h > truncated(120 * s)) return std::nullopt;
    if (0.75 * w * h > static_cast<double>(reg.pixels)) return std::nullopt;

    std::vector<std::uint32_t> row_ink(h), col_ink(w);
    for (std::uint32_t y = reg.top; y < reg.bottom; ++y) {
        for (std::uint32_t x = reg.left; x < reg.right; ++x) {
            const std::size_t i = pic.at(x, y);
            if (ink[i] && (labels[i] == label || labels[i] == 0)) {
                ++row_ink[y - reg.top];
                ++col_ink[x - reg.left];
            }
        }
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

void find_boxes(const Picture& pic, const Plane& ink, const Plane& walls, DetectedShapes& shapes) {
    std::vector<std::uint32_t> labels(walls.size(), 0);
    std::vector<Pixel> stack;
    std::uint32_t next = 0;
    for (std::uint32_t y0 = 0; y0 < pic.height; ++y0) {
        for (std::uint32_t x0 = 0; x0 < pic.width; ++x0) {
            const std::size_t start = pic.at(x0, y0);
            if (walls[start] || labels[start]) continue;
            const std::uint32_t label = ++next;
            Region reg{x0, x0 + 1, y0, y0 + 1, 0, false};
            // Span by span: each seed grows into the run of free pixels of
            // its row, which seeds the free runs above and below it.
            stack.assign(1, Pixel{x0, y0});
            while (!stack.empty()) {
                const auto [sx, y] = stack.back();
                stack.pop_back();
                const std::size_t row = pic.at(0, y);
                if (walls[row + sx] || labels[row + sx]) continue;
                std::uint32_t lo = sx, hi = sx + 1;
                while (lo > 0 && !walls[row + lo - 1] && !labels[row + lo - 1]) --lo;
                while (hi < pic.width && !walls[row + hi] && !labels[row + hi]) ++hi;
                std::fill(labels.begin() + static_cast<std::ptrdiff_t>(row + lo),
                          labels.begin() + static_cast<std::ptrdiff_t>(row + hi), label);
                reg.pixels += hi - lo;
                reg.left = std::min(reg.left, lo);
                reg.right = std::max(reg.right, hi);
                reg.top = std::min(reg.top, y);
                reg.bottom = std::max(reg.bottom, y + 1);
                reg.border =
                    reg.border || lo == 0 || hi == pic.width || y == 0 || y + 1 == pic.height;
                const auto seed_row = [&](std::uint32_t ny) {
                    const std::size_t next_row = pic.at(0, ny);
                    bool in_run = false;
                    for (std::uint32_t x = lo; x < hi; ++x) {
                        const bool free = !walls[next_row + x] && !labels[next_row + x];
                        if (free && !in_run) stack.push_back({x, ny});
                        in_run = free;
                    }
                };
                if (y > 0) seed_row(y - 1);
                if (y + 1 < pic.height) seed_row(y + 1);
            }
            const auto rect = region_rectangle(pic, reg, label, ink, labels);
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

void find_underlines(const Picture& pic, const Plane& horizontal, const Plane& vertical,
                     DetectedShapes& shapes) {
    const double s = pic.scale;
    const std::uint32_t p = std::max(rounded(2 * s), 1u);
    Plane visited(horizontal.size(), 0);
    std::vector<Pixel> stack;
    for (std::uint32_t y0 = 0; y0 < pic.height; ++y0) {
        for (std::uint32_t x0 = 0; x0 < pic.width; ++x0) {
            const std::size_t start = pic.at(x0, y0);
            if (!horizontal[start] || visited[start]) continue;
            std::uint32_t left = x0, right = x0 + 1, top = y0, bottom = y0 + 1;
            std::uint64_t count = 0, row_sum = 0;
            visited[start] = 1;
            stack.assign(1, Pixel{x0, y0});
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                ++count;
                row_sum =
                    row_sum + y < row_sum ? std::numeric_limits<std::uint64_t>::max() : row_sum + y;
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const std::int64_t nx = std::int64_t{x} + dx, ny = std::int64_t{y} + dy;
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= pic.width ||
                            ny >= pic.height) {
                            continue;
                        }
                        const std::size_t n =
                            pic.at(static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny));
                        if (horizontal[n] && !visited[n]) {
                            visited[n] = 1;
                            stack.push_back(
                                {static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny)});
                        }
                    }
                }
            }
            if (shapes.lines.size() >= kMaxDetectedShapes) continue;
            const std::uint32_t width = right - left;
            if (width < 20 * s) continue;
            if (static_cast<double>(count / std::max<std::uint64_t>(width, 1)) > 3 * s) continue;
            const std::uint64_t ybar = row_sum / std::max<std::uint64_t>(count, 1);
            if (ybar < p || ybar > minus(pic.height, p)) continue;
            if (band_has(pic, vertical, left, p, top, bottom) &&
                band_has(pic, vertical, right - 1, p, top, bottom)) {
                continue;
            }
            const double y = (pic.height - static_cast<double>(ybar)) / s;
            shapes.lines.push_back({left / s, y, right / s, y});
        }
    }
}

}  // namespace

std::vector<std::uint8_t> find_ink_runs(std::span<const std::uint8_t> mask, std::uint32_t width,
                                        std::uint32_t height, std::uint32_t min_length,
                                        std::uint32_t max_gap, bool horizontal) {
    Plane out(std::size_t{width} * height, 0);
    // One run in progress per line; lines are rows, or columns walked side
    // by side so that the mask is read row by row.
    struct Run {
        bool open = false;
        std::uint32_t first = 0, last = 0, inked = 0;
    };
    std::vector<Run> runs(horizontal ? 1 : width);
    const auto at = [&](std::uint32_t line, std::uint32_t pos) {
        return horizontal ? std::size_t{line} * width + pos : std::size_t{pos} * width + line;
    };
    const auto close = [&](Run& run, std::uint32_t line) {
        const std::uint64_t length = std::uint64_t{run.last} - run.first + 1;
        if (run.open && length >= min_length && 4 * std::uint64_t{run.inked} >= 3 * length) {
            for (std::uint32_t pos = run.first; pos <= run.last; ++pos) out[at(line, pos)] = 1;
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
        for (std::uint32_t x = 0; x < width; ++x) {
            if (!row[x]) continue;
            if (horizontal) {
                step(runs[0], y, x);
            } else {
                step(runs[x], x, y);
            }
        }
        if (horizontal) close(runs[0], y);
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
    const Plane horizontal = find_ink_runs(ink, width, height, min_length, gap, true);
    const Plane vertical = find_ink_runs(ink, width, height, min_length, gap, false);
    const Picture pic{width, height, scale, gap};
    // Walls: the long runs, grown by one pixel in the four main directions.
    Plane runs(ink.size());
    for (std::size_t i = 0; i < runs.size(); ++i) runs[i] = horizontal[i] | vertical[i];
    Plane walls(ink.size(), 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* here = &runs[pic.at(0, y)];
        const std::uint8_t* above = y > 0 ? here - width : here;
        const std::uint8_t* below = y + 1 < height ? here + width : here;
        std::uint8_t* out = &walls[pic.at(0, y)];
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t left = x > 0 ? here[x - 1] : 0;
            const std::uint8_t right = x + 1 < width ? here[x + 1] : 0;
            out[x] = here[x] | above[x] | below[x] | left | right;
        }
    }
    find_boxes(pic, ink, walls, shapes);
    find_underlines(pic, horizontal, vertical, shapes);
    return shapes;
}

}  // namespace ts::forms
