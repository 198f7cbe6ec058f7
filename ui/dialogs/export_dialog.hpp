#pragma once
// The Export to Image, Export to Text and Export All Images dialog: the
// options of the chosen export, what it writes, and the pages. OK only
// records the choice; the export area's entry asks for a folder and runs it.
#include <cstdint>
#include <string>

#include "ui/dialogs/dialog_settings.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// The line under the options of payload 0 (page pictures), 1 (text) or
// 2 (all images).
std::string export_description(std::uint8_t payload, std::uint8_t format);

// "No limit", "{n} pixel" or "{n} pixels".
std::string min_size_text(std::uint32_t pixels);

// A new format; JPEG chosen from another format starts at quality 85.
void choose_export_format(ExportDialogState& state, std::uint8_t format);

void export_body(ExportDialogState& state, std::uint8_t payload, std::uint64_t page_count,
                 DialogFrame& frame, const ThemePalette& palette);

// Export to Image (payload 0), to Text (1) and All Images (2), over the
// settings kept from one export to the next and its Export of the frame.
void draw_export_dialog(ExportDialogState& state, const AreaScope& scope, DialogFrame& frame,
                        ShellContext& context);

}  // namespace ts::ui
