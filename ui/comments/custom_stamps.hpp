#pragma once
// The user's own stamps in the stamp palette: the "Custom" section with one
// button per stamp under its category, deletion from a button's menu, and
// making a stamp from a chosen PDF or image file through the Create Custom
// Stamp dialog.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cos/object.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

struct FileTransfers;
struct NoticeState;
struct ThemePalette;
struct Workspace;
class ShellContext;

inline constexpr std::string_view kStampDialogTitle = "Select a file for the stamp";
inline constexpr std::string_view kStampTooLarge =
    "{file} is too large for a stamp (at most {n} MB)";
inline constexpr std::string_view kDefaultStampCategory = "My stamps";

// The categories of the stamps, sorted by their bytes, each once.
std::vector<std::string> stamp_categories(const std::vector<CustomStamp>& stamps);

// The default name of a stamp made from the file: the name up to its last
// ".", or the whole name without one.
std::string default_stamp_name(std::string_view file);

// What the section reads and changes: the page tool, the user's stamps, and
// what the file dialog for a new stamp goes through.
struct StampPaletteScope {
    Workspace& workspace;
    std::vector<CustomStamp>& stamps;
    FileTransfers& transfers;
    NoticeState& notice;
    std::weak_ptr<ShellContext> shell;
};

// Draws the section; a stamp deleted ends the active tool, whatever it was.
void stamps_palette(const StampPaletteScope& scope, const ThemePalette& palette);

// Removes the stamp (the later ones move up) and ends the active tool,
// whatever it was; nothing for an index past the end.
void delete_custom_stamp(std::vector<CustomStamp>& stamps, Workspace& workspace, std::size_t index);

// Starts the file dialog for a new stamp (one dialog at a time); its answer
// goes to the Create Custom Stamp dialog (on_stamp_file_chosen).
void pick_stamp_file(FileTransfers& transfers, NoticeState& notice,
                     std::weak_ptr<ShellContext> shell);

// The dialog's Category row: a text input with the saved categories in a
// drop-down beside it (none without saved stamps); true when it changed.
bool stamp_category_field(std::string& category, const std::vector<std::string>& categories,
                          std::string_view label);

}  // namespace ts::ui
