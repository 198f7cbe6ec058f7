#pragma once
// A device in front of MuPDF's display-list recorder and in front of its draw
// device. Recording, it passes every fill and stroke colour through the
// reading-mode recolouring; rasterising, it lets a page go on drawing when one
// of its images cannot be decoded. Both ways it passes on an abandonment.
extern "C" {
#include <mupdf/fitz.h>
}

#include <atomic>

#include "render/mupdf_engine.hpp"
#include "render/reading_mode.hpp"

namespace ts::render::mupdf {

// `reading` (may be null), `sink`, `abandon` (may be null) and `cookie` must
// outlive the device. Every call looks at `abandon` and, once it is set,
// sets the cookie's abort field, which stops the interpreter or the display
// list player that drives the device.
fz_device* new_page_device(fz_context* ctx, fz_device* target, const ReadingParams* reading,
                           const WarningSink* sink, const std::atomic<bool>* abandon,
                           fz_cookie* cookie);

// Recolouring applies only while enabled (page content, not annotations).
void page_device_set_recolour(fz_device* device, bool enabled);

// Whether the target failed while this device drew on it: MuPDF then
// disables it, and whatever is drawn on it after is lost.
bool page_device_target_failed(const fz_device* device);

}  // namespace ts::render::mupdf
