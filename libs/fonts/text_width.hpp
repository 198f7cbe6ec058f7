#pragma once
// Measuring and wrapping text set in a standard font with WinAnsi codes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/standard_fonts.hpp"

namespace ts::fonts {

// Widths in the unit of `size` (the text encoded with encode_win_ansi).
double standard_font_text_width(StandardFont font, std::string_view text, double size);
double helvetica_text_width(std::string_view text, double size);

// Like helvetica_text_width, but CJK and other wide characters count a full
// em and half-width forms half an em.
double estimate_text_width(std::string_view text, double size);

// Breaks the text into lines no wider than `max_width` in Helvetica: at LF
// and CR, between words, and between the characters of a word too wide for a
// line of its own. Spaces are kept as written; no hyphen is added.
std::vector<std::string> wrap_text_helvetica(std::string_view text, double size, double max_width);
// The same breaking with the widths of estimate_text_width.
std::vector<std::string> wrap_text_estimated(std::string_view text, double size, double max_width);

// The same breaking with each character's width given in thousandths of an em.
std::vector<std::string> wrap_text_measured(std::string_view text, double size, double max_width,
                                            const std::function<std::uint16_t(char32_t)>& units);

}  // namespace ts::fonts
