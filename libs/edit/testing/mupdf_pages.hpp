#pragma once
// What MuPDF shows of a saved file: a page's pixels and its text.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <algorithm>
#include <span>
#include <string>

#include "cos/geometry.hpp"
#include "cos/object.hpp"
#include "render/testing/mupdf_reference.hpp"

namespace ts::edit::testing {

using render::fixtures::mupdf_page_text;
using render::fixtures::MupdfReference;
using render::fixtures::ReferenceRaster;

struct InkCentre {
    double x = 0;
    double y = 0;  // from the top of the raster
    std::size_t pixels = 0;
};

// The centre of the pixels darker than `threshold` in every channel.
inline InkCentre ink_centre(const ReferenceRaster& raster, int threshold = 100) {
    InkCentre out;
    double sx = 0, sy = 0;
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) {
            const std::uint8_t* p =
                &raster.rgb[(static_cast<std::size_t>(y) * raster.width + x) * 3];
            if (p[0] < threshold && p[1] < threshold && p[2] < threshold) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++out.pixels;
            }
        }
    }
    if (out.pixels) {
        out.x = sx / static_cast<double>(out.pixels);
        out.y = sy / static_cast<double>(out.pixels);
    }
    return out;
}

// Pixels (at one pixel a point) that differ between the renderings of page
// 1 and lie more than two pixels outside every box.
inline std::size_t pixels_changed_outside(const cos::Bytes& before, const cos::Bytes& after,
                                          std::span<const cos::Rect> boxes) {
    const auto old_raster = MupdfReference(before).render(0, 1);
    const auto new_raster = MupdfReference(after).render(0, 1);
    std::size_t outside = 0;
    for (int y = 0; y < old_raster.height; ++y) {
        for (int x = 0; x < old_raster.width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * old_raster.width + x) * 3;
            if (std::equal(&old_raster.rgb[at], &old_raster.rgb[at] + 3, &new_raster.rgb[at])) {
                continue;
            }
            const double px = x + 0.5, py = old_raster.height - y - 0.5;
            const bool inside = std::ranges::any_of(boxes, [&](const cos::Rect& b) {
                return px >= b.x0 - 2 && px <= b.x1 + 2 && py >= b.y0 - 2 && py <= b.y1 + 2;
            });
            if (!inside) ++outside;
        }
    }
    return outside;
}

}  // namespace ts::edit::testing
