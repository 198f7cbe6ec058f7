#pragma once
// Several result files (split parts, pages extracted one per file) written
// into a folder the user chooses: every name checked before the dialog,
// each file written without replacing anything already there, one notice
// for the outcome, and for extracted pages the deletion that waits for the
// folder.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "engine/engine.hpp"

namespace ts::ui {

struct App;
struct NoticeState;

struct ResultFile {
    std::string name;
    cos::SharedBytes bytes;
};

// Extracted pages waiting for their folder, and what is deleted after.
struct ExtractedFiles {
    std::vector<ResultFile> files;
    engine::DocumentId source = 0;
    std::optional<std::uint64_t> edit_count;  // the source's when the dialog opened
    std::vector<std::uint64_t> pages;         // 0-based
    bool delete_pages = false;
};

inline constexpr std::size_t kMaxFileNameBytes = 255;

// `base` cut on a character boundary so that `base` + `suffix`, with room
// for two " (9999)" that numbering may add, fits kMaxFileNameBytes.
std::string fitted_file_name(std::string_view base, std::string_view suffix);

// Checks every name, then asks for the folder under `title` (shown as
// given) and writes the files there; no files, nothing asked.
void save_files_to_folder(App& app, std::vector<ResultFile> files, const std::string& title);

// The first name that is not a plain file name, with its notice shown.
bool names_are_plain(NoticeState& notice, const std::vector<ResultFile>& files);

// Each file under its name, or the first free "{stem} ({k}).pdf" for
// k = 2 … 9999 when that is taken; true when every file was written.
bool write_files_to_folder(App& app, const std::vector<ResultFile>& files,
                           const std::string& folder);

// The same, then the pages deleted when asked and the source unchanged.
void write_extracted_files_to_folder(App& app, const ExtractedFiles& extracted,
                                     const std::string& folder);

}  // namespace ts::ui
