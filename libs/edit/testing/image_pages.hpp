#pragma once
// One-page files that draw test images and forms: the page is object 3 with
// a 200 × 200 media box, its content object 4, and its /XObject entries and
// further objects given by each test.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "edit/testing/edit_fixtures.hpp"

namespace ts::edit::testing {

// A 2 × 2 red picture.
inline std::string red_image(std::string_view extra = "") {
    return stream_body(fmt::format("/Type /XObject /Subtype /Image /Width 2 /Height 2 "
                                   "/ColorSpace /DeviceRGB /BitsPerComponent 8 "
                                   "/Filter /ASCIIHexDecode {}",
                                   extra),
                       "ff0000ff0000ff0000ff0000>");
}

inline std::string form_body(std::string_view entries, std::string_view content) {
    return stream_body(fmt::format("/Type /XObject /Subtype /Form {}", entries), content);
}

// The page draws `contents` (one stream each) with /Resources << /XObject
// << xobjects >> >>; `objects` are numbered from 5 + contents - 1 on.
inline std::string image_page_pdf(const std::vector<std::string>& contents,
                                  std::string_view xobjects,
                                  const std::vector<std::string>& objects,
                                  std::string_view page_entries = "") {
    std::vector<std::string> bodies{"<< /Type /Catalog /Pages 2 0 R >>",
                                    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"};
    std::string refs;
    for (std::size_t i = 0; i < contents.size(); ++i) refs += fmt::format("{} 0 R ", 4 + i);
    bodies.push_back(fmt::format(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << {} >> "
        ">> /Contents [{}] {} >>",
        xobjects, refs, page_entries));
    for (const std::string& content : contents) bodies.push_back(stream_body("", content));
    bodies.insert(bodies.end(), objects.begin(), objects.end());
    return pdf_of(bodies);
}

// One content stream, the picture as object 5 named /Im1.
inline std::string one_image_pdf(std::string_view content, std::string_view image_extra = "") {
    return image_page_pdf({std::string(content)}, "/Im1 5 0 R", {red_image(image_extra)});
}

// One 40 × 60 picture over (20, 120)–(60, 180) of the page.
inline std::string one_placed_image_pdf() {
    return one_image_pdf("q 40 0 0 60 20 120 cm /Im1 Do Q");
}

}  // namespace ts::edit::testing
