#include "engine/adapters/export.hpp"

namespace ts::engine {

std::expected<ExportedImage, std::string> export_image_xobject(const cos::Document&,
                                                               cos::Reference) {
    return std::unexpected("exporting images is not available yet");
}

}  // namespace ts::engine
