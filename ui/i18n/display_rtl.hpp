#pragma once
// Right-to-left catalog entries are stored in display order, converted once
// when the catalog is loaded.
#include <string>
#include <string_view>

namespace ts::ui {

// The display-order form of one right-to-left entry: line by line, leading
// and trailing white space and "·" stay at their ends, a short label's final
// colon stays at the right end, and placeholders and key-glyph runs
// (⌃ ⌘ ⌥ ⇧ with their keys) come out unreversed.
std::string display_rtl(std::string_view text);

}  // namespace ts::ui
