#pragma once
// A three-page file of known words for the word count: page 1 holds two
// lines of plain text, page 2 a tagged paragraph and a table cell whose
// marked content only the structure tree names, page 3 no text at all. The
// table's structure type may be a custom one that the RoleMap maps.
#include <cstdint>
#include <string>
#include <vector>

#include "render/testing/pdf_builder.hpp"

namespace ts::ui::testing {

// Words, characters and characters without spaces of each page.
struct KnownCounts {
    std::uint64_t words, characters, characters_without_spaces;
};
inline constexpr KnownCounts kPageOne{6, 30, 25};              // "The quick brown fox\njumps over"
inline constexpr KnownCounts kPageTwo{5, 24, 20};              // "Table below\ncell one two"
inline constexpr KnownCounts kPageTwoWithoutTable{2, 11, 10};  // "Table below"

inline std::vector<std::uint8_t> known_words_pdf(const std::string& table_type = "Table",
                                                 const std::string& role_map = "") {
    const std::string font =
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int root = pdf.reserve();
    const int first = pdf.reserve();
    const int second = pdf.reserve();
    const int third = pdf.reserve();
    const auto page = [&](int number, const std::string& content) {
        const int stream = pdf.add_stream("", content);
        pdf.set(number, "<< /Type /Page /Parent " + std::to_string(tree) +
                            " 0 R /MediaBox [0 0 300 200] /Resources " + font + " /Contents " +
                            std::to_string(stream) + " 0 R >>");
    };
    page(first, "BT /F1 12 Tf 20 150 Td (The quick brown fox) Tj 0 -20 Td (jumps over) Tj ET");
    page(second,
         "BT /F1 12 Tf 20 150 Td /P <</MCID 0>> BDC (Table below) Tj EMC 0 -20 Td /Span <</MCID "
         "1>> BDC (cell one two) Tj EMC ET");
    page(third, "0 0 1 rg 20 20 100 50 re f");
    const std::string on_two = " /Pg " + std::to_string(second) + " 0 R";
    pdf.set(root, "<< /Type /StructTreeRoot /K [<< /S /P" + on_two + " /K 0 >> << /S /" +
                      table_type + on_two + " /K << /S /TR /K << /S /TD /K 1 >> >> >>] " +
                      role_map + " >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(first) + " 0 R " +
                      std::to_string(second) + " 0 R " + std::to_string(third) +
                      " 0 R] /Count 3 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R /StructTreeRoot " +
                         std::to_string(root) + " 0 R /MarkInfo << /Marked true >> >>");
    return pdf.finish(catalog);
}

}  // namespace ts::ui::testing
