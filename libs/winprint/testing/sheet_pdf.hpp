/*
 * Writes a small PDF by hand, object by object. Numbers 1 to 3 are the catalog, the page tree and
 * the font; sheet i, counted from 0, takes 4 + 2i for its page and 5 + 2i for its content.
 */
#pragma once
// Print-ready PDFs for the print library's tests: one page per sheet, each
// showing "S{n}" so a reader can tell the sheets apart.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "cos/object.hpp"
#include "cos/testing/pdf_builder.hpp"

namespace ts::winprint::testing {

// Width and height are in points; rotation becomes the page's /Rotate.
struct TestSheet {
    double width = 612;
    double height = 792;
    int rotation = 0;
};

inline cos::Bytes sheets_pdf(const std::vector<TestSheet>& sheets) {
    cos::testing::PdfBuilder pdf;
    const auto count = static_cast<std::uint32_t>(sheets.size());
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // Three sheets give "4 0 R 6 0 R 8 0 R ".
    for (std::uint32_t i = 0; i < count; ++i) kids += fmt::format("{} 0 R ", 4 + 2 * i);
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, count));
    pdf.object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (std::uint32_t i = 0; i < count; ++i) {
        const TestSheet& sheet = sheets[i];
        pdf.object(4 + 2 * i,
                   fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {} {}] /Rotate {} "
                               "/Resources << /Font << /F1 3 0 R >> >> /Contents {} 0 R >>",
                               sheet.width, sheet.height, sheet.rotation, 5 + 2 * i));
        // Labels count from 1. The stream's /Length is the size of this text alone, without the
        // line break before endstream.
        const std::string text = fmt::format("BT /F1 36 Tf 72 72 Td (S{}) Tj ET", i + 1);
        pdf.object(5 + 2 * i,
                   fmt::format("<< /Length {} >>\nstream\n{}\nendstream", text.size(), text));
    }
    // /Size is one more than the highest object number: three sheets end at object 9, and 4 + 2 ×
    // 3 is 10.
    pdf.startxref(pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", 4 + 2 * count)));
    const std::string& text = pdf.str();
    return cos::Bytes(text.begin(), text.end());
}

}  // namespace ts::winprint::testing
