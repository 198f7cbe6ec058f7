#pragma once
// A multi-line text box as wide as the dialog and `rows` text lines high,
// showing `hint` in the secondary text colour while it is empty.
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/theme/palette.hpp"

namespace ts::ui {

// What Enter alone does: start a new line, or, in a box that takes one
// input to run, report it (Shift+Enter then starts the new line).
enum class EnterKey : std::uint8_t { NewLine, Runs };

struct MultilineBox {
    bool focused = false;     // had keyboard focus this frame
    bool ctrl_enter = false;  // Enter with the command modifier while focused
    bool enter = false;       // Enter alone while focused, in a box whose Enter runs
};

MultilineBox multiline_box(const char* id, std::string& text, int rows, std::string_view hint,
                           const ThemePalette& palette, EnterKey enter_key = EnterKey::NewLine);

}  // namespace ts::ui
