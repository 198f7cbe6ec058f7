#pragma once
// Pages holding every kind of selectable object, for the group selection
// and move tests.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

#include "edit/testing/edit_fixtures.hpp"

namespace ts::edit::testing {

// Page 3 draws content 4 (text "Hello" at (20, 100), image /Im1 on
// 50 x 40 at (100, 300)), then the added text box 5 placed by `placement`
// with `description`; object 6 is the image, 7 the font.
inline std::string object_page(
    std::string_view content = "",
    std::string_view description = "/Kind /Text /Text (box) /Rect [0 0 100 20]",
    std::string_view item = "q 1 0 0 1 50 50 cm Q") {
    const std::string drawn =
        content.empty() ? std::string(
                              "BT /F1 10 Tf 1 0 0 1 20 100 Tm (Hello) Tj ET q 50 0 0 40 100 300 cm "
                              "/Im1 Do Q")
                        : std::string(content);
    return pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 7 0 R "
        ">> /XObject << /Im1 6 0 R >> >> /Contents [4 0 R 5 0 R] >>",
        stream_body("", drawn),
        stream_body(fmt::format("/TSMark /Added /TSAdded << {} >>", description), item),
        stream_body("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                    "/BitsPerComponent 8",
                    "\x80"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    });
}

}  // namespace ts::edit::testing
