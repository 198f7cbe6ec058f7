#pragma once
// Images that MuPDF cannot even load stop the content stream that shows
// them. These helpers find such images among a page's resources and set
// them aside in the parsed document for one drawing of the page, which the
// caller makes while it has the document to itself; putting them back after
// it keeps the document as every other job sees it, and the next drawing
// finds (and reports) the images again.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace ts::render::mupdf {

// Looks through the page's resources, its forms, patterns, soft masks,
// Type 3 fonts and annotation appearances; returns the images set aside, as
// a new array (empty when none) for restore_quarantined_images.
pdf_obj* quarantine_undecodable_images(fz_context* ctx, pdf_obj* page);

// Puts the images back as images and drops the array. Never throws.
void restore_quarantined_images(fz_context* ctx, pdf_obj* set_aside);

}  // namespace ts::render::mupdf
