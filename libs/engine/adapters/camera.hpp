#pragma once
// Stand-in for the camera-photo clean-up: straightening and cleaning a
// photographed page is not built yet, so every request is refused and the
// document stays as it was.
#include <array>
#include <cstdint>
#include <expected>

#include "engine/engine.hpp"
#include "engine/engine_error.hpp"

namespace ts::engine {

// Four corners in page space (x, y pairs).
using CameraCorners = std::array<std::array<double, 2>, 4>;

// Replaces the page by its cleaned picture as one "Enhance camera image"
// step. Mode: 0 original, 1 colour, 2 greyscale, 3 black and white.
std::expected<void, EngineError> enhance_camera_page(Engine& engine, DocumentId id,
                                                     std::uint64_t page,
                                                     const CameraCorners& corners,
                                                     std::uint8_t mode, std::uint8_t strength);

}  // namespace ts::engine
