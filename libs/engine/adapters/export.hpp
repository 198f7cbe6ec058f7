#pragma once
// Stand-in for exporting: writing a placed image as a file and writing a
// document as a word-processor, presentation, web or rich-text file are not
// available yet.
#include <cstdint>
#include <expected>
#include <string>

#include "cos/document.hpp"
#include "engine/engine_error.hpp"

namespace ts::engine {

struct Session;

// An image written as a file of its own.
struct ExportedImage {
    std::string extension;  // "png", "jpg", ...
    cos::SharedBytes bytes;
};

std::expected<ExportedImage, std::string> export_image_xobject(const cos::Document& document,
                                                               cos::Reference image);

// The document as a file of format 0 DOCX, 1 PPTX, 2 HTML or 3 RTF.
std::expected<cos::SharedBytes, EngineError> export_document(const Session& session,
                                                             std::uint8_t format);

}  // namespace ts::engine
