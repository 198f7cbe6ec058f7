#pragma once
// A 4-page file whose first page holds 32,852 Link annotations, each its own
// object pointing at the second page, in a grid of small boxes; the other
// pages are plain. The benchmarks of a new comment on that page share it.
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::bench {

inline constexpr int kLinks = 32'852;
inline constexpr int kLinkedPages = 4;

inline const cos::SharedBytes& linked_page() {
    static const cos::SharedBytes bytes = [] {
        render::fixtures::PdfBuilder pdf;
        const int catalog = pdf.reserve();
        const int tree = pdf.reserve();
        std::vector<int> pages(kLinkedPages);
        for (int& page : pages) page = pdf.reserve();
        std::string annots;
        for (int i = 0; i < kLinks; ++i) {
            const int x = 10 + (i % 180) * 3;
            const int y = 10 + (i / 180) * 4;
            annots +=
                std::to_string(pdf.add("<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [" +
                                       std::to_string(x) + " " + std::to_string(y) + " " +
                                       std::to_string(x + 2) + " " + std::to_string(y + 3) +
                                       "] /Dest [" + std::to_string(pages[1]) + " 0 R /Fit] >>")) +
                " 0 R ";
        }
        std::string kids;
        for (int i = 0; i < kLinkedPages; ++i) {
            const int content = pdf.add_stream("", "0 0 1 rg 72 72 200 100 re f");
            pdf.set(pages[i], "<< /Type /Page /Parent " + std::to_string(tree) +
                                  " 0 R /MediaBox [0 0 612 792] /Contents " +
                                  std::to_string(content) + " 0 R" +
                                  (i == 0 ? " /Annots [" + annots + "]" : std::string()) + " >>");
            kids += std::to_string(pages[i]) + " 0 R ";
        }
        pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
        pdf.set(tree,
                "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kLinkedPages) + " >>");
        const std::vector<std::uint8_t> file = pdf.finish(catalog);
        return cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    }();
    return bytes;
}

}  // namespace ts::bench
