/*
 * Makes the PNG that represents a saved signature graphic as a stamp. Pictures pass through with
 * the PNG they already carry, while typed names and drawn strokes are first turned into an alpha
 * raster, then cropped to their ink and encoded in black. Each stage gives up with an empty result
 * when there is nothing to show, and the caller receives that unchanged.
 */
#include "ui/fill_sign/signature_stamp.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/picture_codecs.hpp"
#include "render/colour.hpp"
#include "ui/fill_sign/signature_paint.hpp"

namespace ts::ui {

namespace {

constexpr int kStrokeRadius = 3;  // pixels of the drawn raster

// Rows run from the top, one byte per pixel; both producers write 0 or 255.
struct InkRaster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

InkRaster typed_ink(const std::string& text) {
    // Multiplying before dividing keeps the integer result from losing the fraction 3/10.
    const int height = kStampRasterWidth * 3 / 10;
    const std::vector<std::uint8_t> rgba =
        rasterize_typed_signature(text, kStampRasterWidth, height);
    InkRaster ink{kStampRasterWidth, height, std::vector<std::uint8_t>(rgba.size() / 4)};
    for (std::size_t i = 0; i < ink.alpha.size(); ++i) ink.alpha[i] = rgba[i * 4 + 3];
    return ink;
}

// Scales the strokes so their longer side fills the raster, then stamps round dabs along every
// segment.
std::optional<InkRaster> drawn_ink(const Strokes& strokes) {
    float min_x = std::numeric_limits<float>::max(), min_y = min_x;
    float max_x = std::numeric_limits<float>::lowest(), max_y = max_x;
    for (const auto& stroke : strokes) {
        for (const auto& [x, y] : stroke) {
            if (!std::isfinite(x) || !std::isfinite(y)) continue;
            min_x = std::min(min_x, x), max_x = std::max(max_x, x);
            min_y = std::min(min_y, y), max_y = std::max(max_y, y);
        }
    }
    if (min_x > max_x) return std::nullopt;
    // Leaves two radii free on each side, 12 pixels in all, so dabs at the outermost points aren't
    // cut off.
    const double inner = kStampRasterWidth - 4 * kStrokeRadius;
    // The 0.01 floor prevents a division by zero when all the points coincide.
    const double s = inner / std::max<double>({max_x - min_x, max_y - min_y, 0.01});
    InkRaster ink;
    ink.width = kStampRasterWidth;
    // The height follows the proportions: strokes 0.8 wide and 0.2 high need a quarter of inner
    // plus the 12 pixels of margin.
    ink.height = static_cast<int>(std::min<double>(kStampRasterWidth, (max_y - min_y) * s)) +
                 4 * kStrokeRadius;
    ink.alpha.assign(std::size_t(ink.width) * ink.height, 0);
    const auto dab = [&](double cx, double cy) {
        for (int y = int(cy) - kStrokeRadius; y <= int(cy) + kStrokeRadius; ++y) {
            for (int x = int(cx) - kStrokeRadius; x <= int(cx) + kStrokeRadius; ++x) {
                if (x < 0 || y < 0 || x >= ink.width || y >= ink.height) continue;
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= kStrokeRadius * kStrokeRadius)
                    ink.alpha[std::size_t(y) * ink.width + x] = 255;
            }
        }
    };
    const double margin = 2 * kStrokeRadius;
    const auto map = [&](const std::array<float, 2>& p) {
        // Stroke y grows upwards, so max_y lands on the top margin.
        return std::pair{margin + (p[0] - min_x) * s, margin + (max_y - p[1]) * s};
    };
    for (const auto& stroke : strokes) {
        // Reset for each stroke, so the pen lifts between strokes.
        std::optional<std::pair<double, double>> last;
        for (const auto& point : stroke) {
            if (!std::isfinite(point[0]) || !std::isfinite(point[1])) continue;
            const auto [x, y] = map(point);
            // The first point gets its own dab, which is all the ink a one-point stroke has.
            if (!last) dab(x, y);
            if (last) {
                // Rounding up keeps the dabs at most one pixel apart. From (0, 0) to (3, 4) the
                // distance is 5, giving five dabs. A repeated point gives 0 steps, so the loop is
                // skipped and nothing is divided by zero.
                const double steps = std::ceil(std::hypot(x - last->first, y - last->second));
                for (double t = 1; t <= steps; ++t)
                    dab(last->first + (x - last->first) * t / steps,
                        last->second + (y - last->second) * t / steps);
            }
            last = std::pair{x, y};
        }
    }
    return ink;
}

// The ink's bounding box as an opaque black PNG with its alpha.
std::optional<engine::SignatureGraphic> ink_picture(const InkRaster& ink) {
    int x0 = ink.width, y0 = ink.height, x1 = -1, y1 = -1;
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x) {
            if (ink.alpha[std::size_t(y) * ink.width + x] == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    // Typed text without outlines ends here, since its raster is fully transparent.
    if (x1 < x0) return std::nullopt;
    // Both limits are inclusive: ink in columns 10 to 14 is 5 pixels wide.
    const auto w = static_cast<std::uint32_t>(x1 - x0 + 1),
               h = static_cast<std::uint32_t>(y1 - y0 + 1);
    std::vector<render::Rgba> pixels(std::size_t{w} * h);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint8_t a = ink.alpha[std::size_t(y0 + y) * ink.width + (x0 + x)];
            pixels[std::size_t{y} * w + x] =
                render::Rgba{0, 0, 0, a};  // black: premultiplied as is
        }
    }
    auto png = engine::encode_png(w, h, pixels);
    if (!png) return std::nullopt;
    // The size is that of the cropped ink in pixels, so the stamp carries no blank margin.
    return engine::SignatureGraphic{std::make_shared<const cos::Bytes>(std::move(*png)), double(w),
                                    double(h)};
}

}  // namespace

// A picture keeps its full dimensions, as the crop to the ink applies to typed and drawn graphics
// alone.
std::optional<engine::SignatureGraphic> signature_stamp_picture(const SignGraphic& graphic) {
    if (const auto* image = std::get_if<ImageGraphic>(&graphic)) {
        const engine::SignatureImage& picture = image->picture;
        if (picture.width == 0 || picture.height == 0) return std::nullopt;
        return engine::SignatureGraphic{picture.png, double(picture.width), double(picture.height)};
    }
    if (const auto* typed = std::get_if<TypedGraphic>(&graphic))
        return ink_picture(typed_ink(typed->text));
    const auto ink = drawn_ink(std::get<DrawnGraphic>(graphic).strokes);
    if (!ink) return std::nullopt;
    return ink_picture(*ink);
}

}  // namespace ts::ui
