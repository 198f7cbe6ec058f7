#pragma once
// One-page documents of a given content, with resources for our content
// reader's tests and fuzzing to name: two standard fonts, a calibrated and a
// named colour space, and a graphics state, which the reader leaves to
// MuPDF.
#include <cstdint>
#include <string>
#include <vector>

#include "render/testing/pdf_builder.hpp"

namespace ts::text::fixtures {

inline const std::string kContentResources =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
    " /F2 << /Type /Font /Subtype /Type1 /BaseFont /Times-Bold /Encoding /WinAnsiEncoding >> >>"
    " /ColorSpace << /CS0 [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] /CS1 /DeviceGray >>"
    " /ExtGState << /GS1 << /CA 0.5 /LW 2 >> >> >>";

inline std::vector<std::uint8_t> content_page(const std::string& content) {
    return render::fixtures::make_pdf({{"/MediaBox [0 0 400 300]", kContentResources, content}});
}

}  // namespace ts::text::fixtures
