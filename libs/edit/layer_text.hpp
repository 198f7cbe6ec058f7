#pragma once
// Text the decoration layers draw in Helvetica: lines, widths and the check
// for characters the standard fonts can't draw.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts::edit {

// Lines at line feeds, a carriage return before a line feed dropped.
std::vector<std::string_view> split_layer_lines(std::string_view text);

// The width of a line in em: its WinAnsi bytes' Helvetica widths / 1000.
double helvetica_width_em(std::string_view line);

// "the standard fonts can't draw "c" (U+XXXX); only Western European
// characters can be added as text for now"
std::string undrawable_char_message(char32_t c);

}  // namespace ts::edit
