#pragma once
// "Load document font": a chosen font program becomes a font of the page as
// one edit, and the open text edit of that page goes on with it.
#include <cstdint>
#include <string>

#include "ui/requests/read_file.hpp"

namespace ts::ui {

struct App;
struct NoticeState;

void load_document_font(App& app, std::uint64_t page, ReadFile file);
// The same for a font file on disk, read as far as the engine's font limit
// allows; a file that cannot be read says so in `notice`.
void load_font_from_path(App& app, NoticeState& notice, std::uint64_t page,
                         const std::string& path);

}  // namespace ts::ui
