#pragma once
// Text capture over MuPDF: a device that hands every filled, stroked and
// invisible glyph to a TextDevice, and marked-content hooks in MuPDF's run
// processor. MuPDF 1.21's device interface has no marked-content calls, and
// its run processor runs form XObjects through itself, so the hooks sit in
// the run processor's own operator table: every BMC, BDC and EMC, at any
// depth, reaches the TextDevice in drawing order.
#include <cstdint>
#include <span>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include "render/mupdf_engine.hpp"
#include "text/text_device.hpp"

namespace ts::text::mupdf {

using render::mupdf::ErrorText;
using render::mupdf::kErrorCapacity;

struct TextCaptureSettings {
    int page_index = 0;
    fz_matrix page_ctm = fz_identity;  // default user space to page space
    bool draw_annotations = true;
    bool hide_comments = false;             // only Widget and Link appearances
    std::span<const std::uint32_t> silent;  // /Annots positions not read (is_silent)
    // MuPDF's interpreter reads the page content even where our reader
    // could: for comparing the two.
    bool mupdf_reads_content = false;
};

// Runs the page's content, then its annotations' appearances, into `device`.
// False when MuPDF failed, with its message in `error`; what was captured up
// to then stays in the device.
bool capture_page_text(fz_context* ctx, pdf_document* doc, const TextCaptureSettings* settings,
                       TextDevice* device, ErrorText* error);

// Runs the engine's page into the text device instead of drawing it: the
// same layers, annotations and page space as draw_page (its geometry,
// colours and warnings are not used). False when MuPDF failed, with its
// message in `error`.
bool capture_text(render::mupdf::Engine* engine, const render::mupdf::DrawSettings* settings,
                  TextDevice* device, ErrorText* error);

// Sends the marked content that `proc` (a run processor) interprets to the
// TextDevice of the capture under way on this thread, and follows its text
// rendering mode so that pattern-filled text is told from clip-only text.
void hook_marked_content(fz_context* ctx, pdf_processor* proc);

}  // namespace ts::text::mupdf
