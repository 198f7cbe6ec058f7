#pragma once
// Stand-ins for the services of the protect tools, tool panels, engine jobs,
// and the local assistant that the launch options, tool
// commands and mode bar call until those features land. Each says what it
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
// The local assistant's toggle button.
void toggle_local_ai_window(NoticeState& notice);
// The Signatures tab's trust of a certificate.
void apply_trusted_certificates(Documents& documents);

// The certificate viewer: the body says it is not built and offers Close;
// true when the dialog is to close.
bool certificate_viewer_ui(const ThemePalette& palette);

}  // namespace ts::ui
