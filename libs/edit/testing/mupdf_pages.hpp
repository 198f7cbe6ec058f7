#pragma once
// What MuPDF shows of a saved file: a page's pixels and its text.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <string>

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

}  // namespace ts::edit::testing
