#pragma once
// "Load document font": a chosen font program becomes a font of the page as
// one edit, and the open text edit of that page goes on with it.
#include <cstdint>
#include <string>

#include "ui/requests/area_scope.hpp"
#include "ui/requests/read_file.hpp"

namespace ts::ui {

struct NoticeState;

void load_document_font(const AreaScope& scope, std::uint64_t page, ReadFile file);
// The same for a font file on disk, read as far as the engine's font limit
// allows; a file that cannot be read says so in `notice`.
void load_font_from_path(const AreaScope& scope, NoticeState& notice, std::uint64_t page,
                         const std::string& path);

}  // namespace ts::ui
