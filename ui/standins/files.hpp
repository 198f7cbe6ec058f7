#pragma once
// Stand-ins for the file actions that later features finish: the Combine
// files tool and text recognition of files, the text-edit session's use of
// a loaded font, converting opened files to new PDFs. Each takes what it is
// given and says in the log that nothing is made of it yet.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "ui/files/read_file.hpp"
#include "ui/requests/file_lists.hpp"

namespace ts::ui {

struct App;

// An image or text file turned into a new unsaved PDF in a tab of its own:
// true when opened, false when the bytes are neither, or the error text.
// No conversion is built yet: every such file gets the error.
std::expected<bool, std::string> open_file_converting_to_pdf(App& app, const std::string& name,
                                                             const cos::SharedBytes& bytes);

// A new entry of the Combine files tool.
struct CombineFileEntry {
    std::string name;
    cos::SharedBytes bytes;
    std::optional<std::string> password;
    std::optional<std::int64_t> modified;  // seconds since 1970
};
void add_combine_files(App& app, std::vector<CombineFileEntry> entries);
void start_ocr_files(App& app, std::vector<ReadFile> files);
// After "Load document font": the open text edit of that page takes the font.
void continue_text_edit_with_font(App& app, std::uint64_t page, const cos::Bytes& font);

}  // namespace ts::ui
