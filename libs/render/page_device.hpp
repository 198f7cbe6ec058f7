#pragma once
// A device between MuPDF's interpreter and its draw device. It passes every
// fill and stroke colour through the reading-mode recolouring, and lets a
// page go on drawing when one of its images cannot be decoded.
extern "C" {
#include <mupdf/fitz.h>
}

#include "render/mupdf_engine.hpp"
#include "render/reading_mode.hpp"

namespace ts::render::mupdf {

// `reading` (may be null) and `sink` must outlive the device.
fz_device* new_page_device(fz_context* ctx, fz_device* target, const ReadingParams* reading,
                           const WarningSink* sink);

// Recolouring applies only while enabled (page content, not annotations).
void page_device_set_recolour(fz_device* device, bool enabled);

}  // namespace ts::render::mupdf
