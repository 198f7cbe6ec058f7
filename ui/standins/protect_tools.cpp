/*
 * Finds no corners, whatever documents and page are passed in.
 */
#include "ui/standins/protect_tools.hpp"

namespace ts::ui {

std::optional<CornerPoints> detect_camera_corners(const Documents&, std::uint64_t) {
    return std::nullopt;
}

}  // namespace ts::ui
