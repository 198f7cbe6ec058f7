#pragma once
// A multi-line text box as wide as the dialog and `rows` text lines high,
// showing `hint` in the secondary text colour while it is empty.
#include <string>
#include <string_view>

#include "ui/theme/palette.hpp"

namespace ts::ui {

struct MultilineBox {
    bool focused = false;     // had keyboard focus this frame
    bool ctrl_enter = false;  // Enter with the command modifier while focused
};

MultilineBox multiline_box(const char* id, std::string& text, int rows, std::string_view hint,
                           const ThemePalette& palette);

}  // namespace ts::ui
