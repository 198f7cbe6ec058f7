#pragma once
// Stand-in for exporting: writing a placed image as a file is not available
// yet.
#include <expected>
#include <string>

#include "cos/document.hpp"

namespace ts::engine {

// An image written as a file of its own.
struct ExportedImage {
    std::string extension;  // "png", "jpg", ...
    cos::SharedBytes bytes;
};

std::expected<ExportedImage, std::string> export_image_xobject(const cos::Document& document,
                                                               cos::Reference image);

}  // namespace ts::engine
