/*
 * Flattens a photographed sheet by walking over the output pixels and looking up where each one
 * lies in the source. The output size comes from the sheet's sides, limited by a pixel budget. A
 * homography leads from the output rectangle to the ordered corners, and four neighbouring source
 * pixels are blended and laid over white. Unusable sizes or corners come back as an error text.
 */
#include "engine/camera_straighten.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ts::engine {

namespace {

double side_length(geom::Point a, geom::Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The first unless it is NaN.
double longer_side(double first, double second) {
    // If only the second is NaN, the comparison inside std::max is false and the first is
    // returned, so the result is NaN only when both are.
    return std::isnan(first) ? second : std::max(first, second);
}

// Keeps every side at least one pixel long, even for a NaN length.
double output_side(double length, double scale) {
    const double side = std::floor(length * scale);
    return std::isnan(side) ? 1.0 : std::max(side, 1.0);
}

// Clamping first keeps the conversion defined, as a double beyond the range of the integer type
// must not be cast. NaN would pass through the clamp, but output_side has already replaced it.
std::uint32_t saturated_u32(double v) {
    return static_cast<std::uint32_t>(std::clamp(v, 0.0, 4294967295.0));
}

// Expects premultiplied colour: 60 at alpha 100 gives 255 + 60 − 100 = 215.
std::uint8_t over_white(double colour, double alpha) {
    return static_cast<std::uint8_t>(std::clamp(std::round(255.0 + colour - alpha), 0.0, 255.0));
}

}  // namespace

std::expected<RgbPicture, std::string> straighten_page(std::span<const std::uint8_t> rgba,
                                                       std::uint32_t width, std::uint32_t height,
                                                       const PageCorners& corners) {
    const std::uint64_t expected_bytes = std::uint64_t{width} * height * 4;
    if (width == 0 || height == 0 || rgba.size() != expected_bytes)
        return std::unexpected("the page could not be read as a picture");
    const auto ordered = geom::order_page_corners(corners);
    if (!ordered)
        return std::unexpected("the four corners must enclose an area (a convex quadrilateral)");
    const PageCorners& p = *ordered;
    // Takes the longer of two opposite sides, so the side nearer the camera is not reduced to the
    // length of the farther one.
    const double w = longer_side(side_length(p[0], p[1]), side_length(p[3], p[2]));
    const double h = longer_side(side_length(p[0], p[3]), side_length(p[1], p[2]));
    // Only ever shrinks. The square root spreads the reduction over both sides: four times too
    // many pixels halve each one.
    const double scale = std::min(1.0, std::sqrt(kMaxStraightenedPixels / std::max(w * h, 1.0)));
    const double out_w = output_side(w, scale), out_h = output_side(h, scale);
    if (std::isinf(out_w) || std::isinf(out_h))
        return std::unexpected("the corners are out of range");
    RgbPicture picture{saturated_u32(out_w), saturated_u32(out_h), {}};
    const double fw = picture.width, fh = picture.height;
    // Maps from output to source, so each output pixel is looked up once and no holes appear.
    const auto transform = geom::solve_homography({{{0, 0}, {fw, 0}, {fw, fh}, {0, fh}}}, p);
    if (!transform) return std::unexpected("the four corners must not be in a line");

    // Starts out white, so pixels skipped in the loop below stay paper.
    picture.rgb.assign(std::size_t{picture.width} * picture.height * 3, 255);
    const auto sample_at = [&](std::int64_t i, std::int64_t j, int channel) {
        const auto x = static_cast<std::size_t>(std::clamp<std::int64_t>(i, 0, width - 1));
        const auto y = static_cast<std::size_t>(std::clamp<std::int64_t>(j, 0, height - 1));
        return static_cast<double>(rgba[(y * width + x) * 4 + static_cast<std::size_t>(channel)]);
    };
    std::uint8_t* out = picture.rgb.data();
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        // The output pointer advances in the loop header because the body skips pixels with
        // continue; moved to the end of the body, it would shift the rest of the picture.
        for (std::uint32_t x = 0; x < picture.width; ++x, out += 3) {
            const auto [source, d] = transform->map({x + 0.5, y + 0.5});
            if (!std::isfinite(d) || std::abs(d) < 1e-12) continue;
            // Pixel centres lie at half positions, so a source x of 10.5 becomes u = 10 and takes
            // pixel 10 alone.
            const double u = source.x - 0.5, v = source.y - 0.5;
            if (!std::isfinite(u) || !std::isfinite(v)) continue;
            // Down to −1 a neighbour still lies in the raster, and sample_at repeats the border
            // for the other. The limits also keep the integer conversions below in range.
            if (!(u > -1 && u < width && v > -1 && v < height)) continue;
            const double fi = std::floor(u), fj = std::floor(v);
            const double fx = u - fi, fy = v - fj;
            const auto i = static_cast<std::int64_t>(fi), j = static_cast<std::int64_t>(fj);
            double c[4];
            for (int ch = 0; ch < 4; ++ch) {
                // The four weights add up to 1: fx = 0.25 and fy = 0.5 give 0.375, 0.125, 0.375
                // and 0.125. Alpha is blended like the colours, so the result is still
                // premultiplied for over_white.
                c[ch] = sample_at(i, j, ch) * (1 - fx) * (1 - fy) +
                        sample_at(i + 1, j, ch) * fx * (1 - fy) +
                        sample_at(i, j + 1, ch) * (1 - fx) * fy +
                        sample_at(i + 1, j + 1, ch) * fx * fy;
            }
            out[0] = over_white(c[0], c[3]);
            out[1] = over_white(c[1], c[3]);
            out[2] = over_white(c[2], c[3]);
        }
    }
    return picture;
}

}  // namespace ts::engine
