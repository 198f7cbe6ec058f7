// An image file made into a one-page-per-image PDF: every reader (JPEG
// header, PNG, TIFF, GIF, BMP, JPEG 2000) and the XObject writer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cos/page_tree.hpp"
#include "create/images_to_pdf.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ts::create::ImageInput input{"fuzz.img", {data, size}};
    auto made = ts::create::create_pdf_from_images(std::span(&input, 1), false, 72);
    if (made && ts::cos::collect_pages(*made).empty()) std::abort();
    if (!made && !made.error().file) std::abort();  // every reader's error names the file
    return 0;
}
