#pragma once
// Creation and export: reading a picture file into a document and making
// PDFs from pictures and from text are stand-ins, not available yet;
// decoding text files is real.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The creation library's failure: where it happened and what went wrong.
struct CreateError {
    std::optional<std::string> context;
    std::string message;
};

// One page per picture (name, file bytes), sized from its own resolution.
std::expected<cos::Document, CreateError> create_pdf_from_images(
    const std::vector<std::pair<std::string, cos::Bytes>>& images);

// A text file's bytes as UTF-8 text: a UTF-8 or UTF-16 byte-order mark
// decides, else valid UTF-8 is kept, else windows-1254 when the bytes look
// Turkish and windows-1252 otherwise. Malformed input is repaired with
// U+FFFD, never refused.
std::string decode_text_file(std::span<const std::uint8_t> bytes);

// The text laid out under its title on pages of the given size in points.
std::expected<cos::Document, CreateError> text_file_to_pdf(std::string_view title,
                                                           std::string_view text, double width,
                                                           double height, double font_size);
std::expected<cos::Document, CreateError> text_to_pdf(std::string_view title, std::string_view text,
                                                      double width, double height,
                                                      double font_size);

}  // namespace ts::engine
