#pragma once
// Stand-ins for the services of the protect tools, tool panels and engine
// jobs that the launch options and tool commands call until those features
// land. Each says what it
// leaves undone in the notice or the log, and none leaves the window modal.
#include <cstdint>
#include <optional>

#include "ui/canvas/camera_corners.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

// Corners of the document in a camera photo of the page, in page space.
std::optional<CornerPoints> detect_camera_corners(const Documents& documents, std::uint64_t page);

}  // namespace ts::ui
