#pragma once
// Images that MuPDF cannot even load stop the content stream that shows
// them. These helpers find such images among a page's resources and set
// them aside (in the parsed document only) so the page can be drawn without
// them.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace ts::render::mupdf {

// Looks through the page's resources, its forms, patterns, soft masks,
// Type 3 fonts and annotation appearances; returns how many images were set
// aside.
int quarantine_undecodable_images(fz_context* ctx, pdf_obj* page);

}  // namespace ts::render::mupdf
