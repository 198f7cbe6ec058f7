#pragma once
// Stand-in for creation and export: reading a picture file into a document is
// not available yet.
#include <expected>
#include <string>
#include <string_view>

#include "cos/document.hpp"

namespace ts::engine {

struct ImportedImage {
    cos::Reference reference;
    double width = 0;  // points
    double height = 0;
};

std::expected<ImportedImage, std::string> image_file_to_pdf(cos::Document& document,
                                                            std::string_view name,
                                                            const cos::Bytes& bytes);

}  // namespace ts::engine
