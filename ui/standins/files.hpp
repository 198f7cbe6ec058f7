#pragma once
// Stand-in for the file action that a later feature finishes: the text-edit
// session's use of a loaded font. It takes what it is given and says in the
// log that nothing is made of it yet.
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

// After "Load document font": the open text edit of that page takes the font.
void continue_text_edit_with_font(App& app, std::uint64_t page, const cos::Bytes& font);

}  // namespace ts::ui
