#pragma once
// The title line at the top of a dialog's body.
#include <string_view>

#include "ui/theme/palette.hpp"

namespace ts::ui {

// The English title, translated, in the dialog's heading face, with the gap
// below it.
void dialog_title(std::string_view english, const ThemePalette& palette);

}  // namespace ts::ui
