/*
 * Generates a PDF with a chosen number of pages in memory, together with the sample data for its
 * images. Objects below 100 exist once per file, while page_object gives each page a block of
 * three numbers from 100 on, and many_page_pdf relies on that numbering for kids, destinations and
 * the cross-reference size.
 */
#pragma once
// A test-built file with much for the optimizer to do on every page:
// thumbnails, an image with an alternate, an unused image entry, a link that
// leads nowhere beside one that is kept, unused named destinations, a
// bookmark without a valid destination, and unencoded content.
#include <fmt/format.h>

#include <cstdint>
#include <string>

#include "cos/testing/pdf_builder.hpp"

namespace ts::optimize::testing {

// Pages are objects 100 + 3i, their content 101 + 3i, their thumbnail
// 102 + 3i (i from 0).
inline std::uint32_t page_object(int index) { return 100 + 3 * static_cast<std::uint32_t>(index); }

// A ramp that rises from 60 to the right and downwards; in a 64-pixel square the last sample is 60
// + 98 + 49 = 207, so the values fit in a byte.
inline std::string smooth_gray_samples(unsigned size) {
    std::string out(std::size_t{size} * size, '\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char>(60 + (i % size) * 100 / size + (i / size) * 50 / size);
    }
    return out;
}

// Expects at least one page, as the name tree and the table size are derived from the last page's
// number.
inline cos::SharedBytes many_page_pdf(int pages) {
    cos::testing::PdfBuilder pdf;
    std::string kids;
    for (int i = 0; i < pages; ++i) kids += fmt::format("{} 0 R ", page_object(i));
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R /Names << /Dests 6 0 R >> >>");
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages));
    pdf.object(5, "<< /Type /Outlines /First 7 0 R /Last 7 0 R /Count 1 >>");
    // A name tree needs its keys sorted, hence (unused) before (used).
    pdf.object(6, fmt::format("<< /Names [(unused) [{} 0 R /Fit] (used) [{} 0 R /Fit]] >>",
                              page_object(pages - 1), page_object(0)));
    pdf.object(7, "<< /Title (Nowhere) /Parent 5 0 R /Dest [99999 /Fit] >>");
    const std::string image =
        "/Type /XObject /Subtype /Image /Width 64 /Height 64 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8";
    pdf.stream(10, image + " /Alternates [<< /Image 11 0 R >>]", smooth_gray_samples(64));
    pdf.stream(11, image, smooth_gray_samples(64));
    pdf.stream(12, image, smooth_gray_samples(64));
    pdf.object(13, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < pages; ++i) {
        const std::uint32_t page = page_object(i);
        // Only the first page names image 12, and its content paints /Im1 alone.
        const std::string unused = i == 0 ? " /Im2 12 0 R" : "";
        // The second link's pages + 5 is a page index past the end: with 3 pages it is 8, where 2
        // is the highest.
        pdf.object(page,
                   fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents {} "
                               "0 R /Thumb {} 0 R /Resources << /Font << /F1 13 0 R >> /XObject "
                               "<< /Im1 10 0 R{} >> >> /Annots [<< /Type /Annot /Subtype /Link "
                               "/Rect [72 700 200 720] /Border [0 0 0] /Dest (used) >> << /Type "
                               "/Annot /Subtype /Link /Rect [72 600 200 620] /Border [0 0 0] /Dest "
                               "[{} /Fit] >>] >>",
                               page + 1, page + 2, unused, pages + 5));
        std::string content = fmt::format(
            "q 200 0 0 200 100 300 cm /Im1 Do Q\nBT /F1 24 Tf 72 720 Td (Page {}) Tj ET\n", i + 1);
        for (int line = 0; line < 20; ++line) {
            content +=
                fmt::format("BT /F1 10 Tf 72 {} Td (Line {} of the text on this page) Tj ET\n",
                            560 - 12 * line, line + 1);
        }
        pdf.stream(page + 1, "", content);
        pdf.stream(page + 2, "/Width 4 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8",
                   std::string(16, '\x80'));
    }
    // /Size is one more than the highest object number: with 3 pages the last page is 106, its
    // thumbnail 108 and the size 109.
    const std::uint64_t xref = pdf.table(
        pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", page_object(pages - 1) + 3));
    pdf.startxref(xref);
    return pdf.bytes();
}

}  // namespace ts::optimize::testing
