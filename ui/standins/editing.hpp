#pragma once
// Stand-in for the editing commands until they land.
#include <optional>

#include "edit/text_format.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

// The Format text panel over `format`; the changed format, none while
// nothing changed (the panel is not built yet: it draws nothing).
std::optional<edit::TextFormat> format_text_panel(const edit::TextFormat& format,
                                                  Color32 hint_colour);

}  // namespace ts::ui
