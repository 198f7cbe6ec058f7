#pragma once
// Export to office formats: the engine writes the active document as a
// Word, PowerPoint, HTML or RTF file before anything is asked, and the
// bytes wait in the save dialog's continuation until a path comes back.
// Here: the dialog and the writing of a made file; the export itself is
// ui/export_ui/export_actions.hpp.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/files/file_picker.hpp"

namespace ts::ui {

struct NoticeState;

// The extension of export format 0 docx, 1 pptx, 2 html, 3 rtf.
std::string_view office_extension(std::uint8_t format);

// The save dialog: titled "Export", one filter named by the extension, and
// the base name with that extension.
FileDialogRequest office_export_dialog(std::string_view base, std::uint8_t format);

// Writes a made file to the chosen path and says where it went, and what
// the export had to leave out, or why it was not written; every export ends
// here.
void write_exported_file(NoticeState& notice, std::span<const std::uint8_t> bytes,
                         const std::string& path, std::span<const std::string> left_out = {});

}  // namespace ts::ui
