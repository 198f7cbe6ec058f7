#pragma once
// The small PDF the side-panel tests open: one page with two layers, each
// drawing a square (red "Red" on the left, blue "Blue" on the right, both
// shown unless `blue_off`), and an embedded file "notes.txt".
#include <string>
#include <vector>

#include "render/testing/pdf_builder.hpp"

namespace ts::ui::testing {

inline constexpr const char* kNotesText = "Notes for the layered page.\n";

inline std::string layered_pdf(bool blue_off = false) {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int red = pdf.add("<< /Type /OCG /Name (Red) >>");
    const int blue = pdf.add("<< /Type /OCG /Name (Blue) >>");
    const int content = pdf.add_stream(
        "", "/OC /L1 BDC 1 0 0 rg 20 20 60 60 re f EMC /OC /L2 BDC 0 0 1 rg 120 20 60 60 re f EMC");
    const int page = pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                             " 0 R /MediaBox [0 0 200 100] /Resources << /Properties << /L1 " +
                             std::to_string(red) + " 0 R /L2 " + std::to_string(blue) +
                             " 0 R >> >> /Contents " + std::to_string(content) + " 0 R >>");
    const int notes = pdf.add_stream("/Type /EmbeddedFile", kNotesText);
    const std::string off = blue_off ? " /OFF [" + std::to_string(blue) + " 0 R]" : "";
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    pdf.set(catalog,
            "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R /OCProperties << /OCGs [" +
                std::to_string(red) + " 0 R " + std::to_string(blue) + " 0 R] /D <<" + off +
                " >> >> /Names << /EmbeddedFiles << /Names [(notes.txt) << /Type /Filespec "
                "/F (notes.txt) /UF (notes.txt) /EF << /F " +
                std::to_string(notes) + " 0 R >> >>] >> >> >>");
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    return {bytes.begin(), bytes.end()};
}

}  // namespace ts::ui::testing
