// After applying marks and saving, a marked word is gone from every stream
// of the file, decoded as qpdf decodes them: the page, the cells of the
// tiling patterns it paints, the forms it draws and the revision before.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "cos/full_save.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "redact/apply_redactions.hpp"
#include "redact/testing/xfa_removal.hpp"

namespace ts::redact {
namespace {

constexpr const char* kFont = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

std::string tiling_pattern(std::string_view cell, double x_step, double y_step,
                           std::string_view content) {
    return fmt::format(
        "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox {} /XStep {} /YStep {} "
        "/Resources << /Font << /F1 10 0 R >> >>",
        cell, x_step, y_step, content);
}

// Marks: one over a rectangle painted with a pattern whose cell shows
// "Secret" (and under a comment whose appearance shows it), one over part
// of a wider painting whose tiles show it under the mark, one over a
// form's "Secret", one over the place where the first revision showed
// "Secret draft".
cos::Bytes marked_file() {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources "
               "<< /Font << /F1 10 0 R >> /Pattern << /P1 11 0 R /P2 12 0 R >> /XObject << /Fm1 "
               "13 0 R >> >> /Annots [20 0 R 21 0 R 22 0 R 23 0 R 24 0 R] >>");
    pdf.stream(4, "",
               "BT /F1 12 Tf 100 600 Td (Secret draft) Tj ET BT /F1 12 Tf 300 700 Td (Kept "
               "words) Tj ET");
    pdf.object(10, kFont);
    const std::string cell_text = "BT /F1 8 Tf 2 5 Td (Secret) Tj ET";
    pdf.stream(11, tiling_pattern("[0 0 50 25]", 50, 25, ""), cell_text);
    pdf.stream(12, tiling_pattern("[0 0 300 50]", 300, 50, ""),
               "BT /F1 8 Tf 160 20 Td (Secret) Tj ET BT /F1 8 Tf 10 20 Td (Tile) Tj ET");
    pdf.stream(13,
               "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /F1 "
               "10 0 R >> >>",
               "BT /F1 12 Tf 100 500 Td (Secret) Tj ET BT /F1 12 Tf 300 500 Td (Form kept) Tj ET");
    for (const auto& [number, rect] :
         {std::pair{20u, "[90 90 210 160]"}, std::pair{21u, "[150 290 250 360]"},
          std::pair{22u, "[90 490 200 520]"}, std::pair{23u, "[90 590 260 620]"}}) {
        pdf.object(number, fmt::format("<< /Type /Annot /Subtype /Redact /Rect {} >>", rect));
    }
    pdf.object(24,
               "<< /Type /Annot /Subtype /FreeText /Rect [120 120 260 150] /AP << /N 25 0 R >> >>");
    pdf.stream(25,
               "/Type /XObject /Subtype /Form /BBox [0 0 140 30] /Resources << /Font << /F1 "
               "10 0 R >> >>",
               "BT /F1 10 Tf 2 10 Td (Secret note) Tj ET");
    const std::uint64_t first = pdf.table(pdf.all_objects(), "/Size 26 /Root 1 0 R");
    pdf.startxref(first);
    // The update no longer shows the draft; the first revision still holds it.
    pdf.stream(4, "",
               "/Fm1 Do /Pattern cs /P1 scn 100 100 100 50 re f /Pattern cs /P2 scn 50 300 300 50 "
               "re f 0 g BT /F1 12 Tf 300 700 Td (Kept words) Tj ET");
    pdf.startxref(pdf.table(pdf.in_use({4}), fmt::format("/Size 26 /Root 1 0 R /Prev {}", first)));
    return cos::Bytes(pdf.str().begin(), pdf.str().end());
}

std::string qdf_text(const cos::Bytes& file) {
    const cos::Bytes qdf =
        cos::testing::qpdf_transform(file, "--qdf --object-streams=disable --decode-level=all");
    return std::string(qdf.begin(), qdf.end());
}

TEST(RedactedFileWords, NoMarkedWordSurvivesInAnyStreamOfTheSavedFile) {
    const cos::Bytes original = marked_file();
    ASSERT_NE(qdf_text(original).find("Secret"), std::string::npos);
    cos::Document document = cos::testing::open_pdf(original);
    const auto report = apply_redactions(document, std::nullopt, testing::xfa_removal());
    ASSERT_TRUE(report.has_value()) << redaction_error_text(report.error());
    EXPECT_EQ(report->paths_removed, 1u);
    EXPECT_EQ(report->forms_rewritten, 1u);
    const auto saved = cos::save_document(document, {});
    ASSERT_TRUE(saved.has_value());
    EXPECT_QPDF_ACCEPTS(*saved);
    const std::string text = qdf_text(*saved);
    EXPECT_EQ(text.find("Secret"), std::string::npos) << text;
    // What lay outside the marks is still there.
    for (const char* kept : {"(Kept words)", "(Form kept)", "(Tile)"}) {
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    }
}

}  // namespace
}  // namespace ts::redact
