#pragma once
// A PDF whose pages carry text, for the find tests and benchmark: every page
// says "page N of the book"; every seventh page, starting with page index 3,
// also says "a needle in the hay".
#include <cstdint>
#include <string>
#include <vector>

#include "render/testing/pdf_builder.hpp"

namespace ts::ui::testing {

inline bool has_needle(std::size_t page) { return page % 7 == 3; }

inline std::vector<std::uint8_t> text_pdf_bytes(std::size_t pages) {
    std::vector<render::fixtures::TestPage> list;
    for (std::size_t i = 0; i < pages; ++i) {
        std::string content =
            "BT /F1 14 Tf 40 700 Td (page " + std::to_string(i) + " of the book) Tj ET";
        if (has_needle(i)) content += " BT /F1 14 Tf 40 400 Td (a needle in the hay) Tj ET";
        list.push_back(
            {"/MediaBox [0 0 400 800]",
             "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>",
             content});
    }
    return render::fixtures::make_pdf(list);
}

}  // namespace ts::ui::testing
