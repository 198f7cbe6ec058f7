#pragma once
// Stand-ins for the services of the protect tools, tool panels, engine jobs,
// and the local assistant that the launch options, tool
// commands and mode bar call until those features land. Each says what it
// leaves undone in the notice or the log, and none leaves the window modal.
#include <array>
#include <cstdint>
#include <optional>

#include "ui/commands/camera_corners.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct App;

// Refreshes the digital IDs and opens the Sign dialog.
void refresh_digital_ids(App& app, std::uint64_t page, bool certify);
// Corners of the document in a camera photo of the page, in page space.
std::optional<CornerPoints> detect_camera_corners(App& app, std::uint64_t page);
// The local assistant's toggle button.
void toggle_local_ai_window(App& app);
// The Recognize Text dialog for the pages first to last (1-based).
void open_recognize_text_dialog(App& app, std::uint64_t first_page, std::uint64_t last_page);
// Tool operations of the side panels and tool panels.
void run_accessibility_check(App& app);
void find_untagged_content(App& app);
void open_accessibility_report(App& app);
void add_alternate_text(App& app);
void tag_form_fields_command(App& app);
void apply_trusted_certificates(App& app);

// The Sign dialog's digital-ID setup and the certificate viewer: each body
// says it is not built and offers Close; true when the dialog is to close.
bool digital_id_setup_dialog_ui(App& app, const ThemePalette& palette);
bool certificate_viewer_ui(App& app, const ThemePalette& palette);

}  // namespace ts::ui
