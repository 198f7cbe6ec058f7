#include "engine/adapters/create.hpp"

namespace ts::engine {

std::expected<ImportedImage, std::string> image_file_to_pdf(cos::Document&, std::string_view,
                                                            const cos::Bytes&) {
    return std::unexpected("reading pictures is not available yet");
}

}  // namespace ts::engine
