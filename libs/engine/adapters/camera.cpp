/*
 * Refuses each request with a fixed message; the parameters stay unnamed because neither the
 * engine, the corners nor the mode is looked at.
 */
#include "engine/adapters/camera.hpp"

namespace ts::engine {

std::expected<void, EngineError> enhance_camera_page(Engine&, DocumentId, std::uint64_t,
                                                     const CameraCorners&, std::uint8_t,
                                                     std::uint8_t) {
    return std::unexpected(EngineError::with_text(EngineError::Kind::Message,
                                                  "Enhance camera image is not available yet"));
}

}  // namespace ts::engine
