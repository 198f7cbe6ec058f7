#pragma once
// The user's own stamps in the stamp palette: the "Custom" section with one
// button per stamp under its category, deletion from a button's menu, and
// making a stamp from a chosen PDF or image file through the Create Custom
// Stamp dialog.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cos/object.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

struct App;
struct ThemePalette;

inline constexpr std::string_view kStampDialogTitle = "Select a file for the stamp";
inline constexpr std::string_view kStampTooLarge =
    "{file} is too large for a stamp (at most {n} MB)";
inline constexpr std::string_view kDefaultStampCategory = "My stamps";

// The categories of the stamps, sorted by their bytes, each once.
std::vector<std::string> stamp_categories(const std::vector<CustomStamp>& stamps);

// The default name of a stamp made from the file: the name up to its last
// ".", or the whole name without one.
std::string default_stamp_name(std::string_view file);

// Draws the section; a stamp deleted ends the active tool, whatever it was.
void stamps_palette(App& app, const ThemePalette& palette);

// Removes the stamp (the later ones move up) and ends the active tool,
// whatever it was; nothing for an index past the end.
void delete_custom_stamp(App& app, std::size_t index);

// Starts the file dialog for a new stamp (one dialog at a time).
void pick_stamp_file(App& app);

// The dialog's answer: the first path, if any, is read.
void on_stamp_file_chosen(App& app, const std::vector<std::string>& paths);

// Reads the file and hands it to begin_custom_stamp; a failed read becomes
// the notice.
void read_stamp_file(App& app, const std::string& path);

// Opens the Create Custom Stamp dialog for the bytes, with the default
// category (the last stamp's, else "My stamps") and name; above 4 MiB the
// notice says the file is too large and nothing else changes.
void begin_custom_stamp(App& app, std::string file, cos::SharedBytes bytes);

// The dialog's Category row: a text input with the saved categories in a
// drop-down beside it (none without saved stamps); true when it changed.
bool stamp_category_field(std::string& category, const std::vector<std::string>& categories,
                          std::string_view label);

}  // namespace ts::ui
