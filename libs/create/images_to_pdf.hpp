#pragma once
// New PDFs with one page per image, and one image file's picture added to an
// existing document.
#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

#include "cos/document.hpp"
#include "create/create_error.hpp"

namespace ts::create {

// One input file: its name (for errors and the title) and its bytes.
struct ImageInput {
    std::string_view name;
    std::span<const std::uint8_t> bytes;
};

// One page per image (a TIFF's pages in order), each as large as the image
// at its own resolution, or at `dpi` on both axes when `fixed_dpi`; a page
// whose longer side would pass 14400 points is shrunk to it. Images are
// read and written one at a time; the first failure is the result and no
// document is left. The title is the first input's name before its last
// full stop.
std::expected<cos::Document, CreateError> create_pdf_from_images(std::span<const ImageInput> inputs,
                                                                 bool fixed_dpi, double dpi);

struct ImportedImage {
    cos::Reference reference;
    double width = 0;  // points, at the image's own resolution
    double height = 0;
};

// The file's first image as a new image XObject of `document`; the document
// is unchanged on failure.
std::expected<ImportedImage, CreateError> import_image_xobject(cos::Document& document,
                                                               std::string_view name,
                                                               std::span<const std::uint8_t> bytes);

}  // namespace ts::create
