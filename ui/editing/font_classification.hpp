#pragma once
// How the in-place editor shows a paragraph's font: a family class and the
// bold and italic switches, told from the font's name when the page's own
// flags are off.
#include <string_view>

#include "edit/added_content.hpp"

namespace ts::ui {

struct EditorFontStyle {
    // Times stands for a serif, Courier for a monospace, Helvetica for the rest.
    edit::StandardFamily family = edit::StandardFamily::Helvetica;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const EditorFontStyle&, const EditorFontStyle&) = default;
};

// By words in the lower-cased name: a monospace word first ("courier",
// "mono", "consolas", ...), then "sans", then a serif word ("times",
// "serif", "roman", ...); bold also for "bold", "black", "heavy",
// "semibold" or "demi", italic also for "italic", "oblique" or "slanted".
EditorFontStyle classify_font_family(std::string_view font_name, bool bold_flag, bool italic_flag);

}  // namespace ts::ui
