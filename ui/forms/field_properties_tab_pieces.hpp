#pragma once
// Pieces every page of the Field Properties dialog draws with: its
// label-and-editor grids, a line of text in a palette colour and a
// multi-line edit with a hint.
#include <imgui.h>

#include <string>
#include <string_view>

#include "ui/toolkit/color.hpp"

namespace ts::ui {

// A grid of `columns`, cells 12 by `row_gap` points apart; end it with
// end_field_grid when this returns true.
bool begin_field_grid(const char* id, int columns, float row_gap);
void end_field_grid();

// One line of text in the colour.
void tab_note(std::string_view text, Color32 colour);

// A multi-line edit of `size` showing `hint` while it is empty and idle,
// in the monospaced face when asked.
void hinted_multiline_box(const char* id, std::string& text, ImVec2 size, std::string_view hint,
                          bool monospace);

}  // namespace ts::ui
