#pragma once
// Stand-ins for the file actions that later features finish: text
// recognition of files, the text-edit session's use of
// a loaded font. Each takes what it is given and says in the log that
// nothing is made of it yet.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "ui/requests/file_lists.hpp"
#include "ui/requests/read_file.hpp"

namespace ts::ui {

struct App;

void start_ocr_files(App& app, std::vector<ReadFile> files);
// After "Load document font": the open text edit of that page takes the font.
void continue_text_edit_with_font(App& app, std::uint64_t page, const cos::Bytes& font);

}  // namespace ts::ui
