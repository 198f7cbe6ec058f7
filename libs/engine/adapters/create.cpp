/*
 * Refuses to make documents from pictures or text, each time with a fixed message and without
 * looking at the arguments. The picture import reports a bare string, while the creation functions
 * wrap theirs in a CreateError.
 */
#include "engine/adapters/create.hpp"

namespace ts::engine {

std::expected<ImportedImage, std::string> image_file_to_pdf(cos::Document&, std::string_view,
                                                            const cos::Bytes&) {
    return std::unexpected("reading pictures is not available yet");
}

std::expected<cos::Document, CreateError> create_pdf_from_images(
    const std::vector<std::pair<std::string, cos::Bytes>>&) {
    // The context stays empty because no picture was opened, so there is no place to report.
    return std::unexpected(
        CreateError{std::nullopt, "making PDFs from pictures is not available yet"});
}

std::expected<std::string, CreateError> decode_text_file(const cos::Bytes&) {
    return std::unexpected(CreateError{std::nullopt, "reading text files is not available yet"});
}

std::expected<cos::Document, CreateError> text_file_to_pdf(std::string_view, std::string_view,
                                                           double, double, double) {
    return std::unexpected(CreateError{std::nullopt, "making PDFs from text is not available yet"});
}

// Gives the same message as text_file_to_pdf, so the two refusals read alike.
std::expected<cos::Document, CreateError> text_to_pdf(std::string_view, std::string_view, double,
                                                      double, double) {
    return std::unexpected(CreateError{std::nullopt, "making PDFs from text is not available yet"});
}

}  // namespace ts::engine
