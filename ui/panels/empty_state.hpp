#pragma once
// What the Bookmarks, Layers and Attachments tabs show when their list is
// empty: a muted icon over a message, centred.
#include <string_view>

#include "ui/theme/palette.hpp"

namespace ts::ui {

// `message` is the English source text; it is translated here.
void empty_state_block(const ThemePalette& palette, std::string_view icon,
                       std::string_view message);

}  // namespace ts::ui
