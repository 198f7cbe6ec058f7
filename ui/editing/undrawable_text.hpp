#pragma once
// The notice for a character the standard PDF text fonts cannot draw.
#include <string>

namespace ts::ui {

// "U+" and at least four upper-case hexadecimal digits.
std::string code_point_text(char32_t c);

// "The PDF text fonts can't draw “{c}” ({code}). Choose supported text."
std::string undrawable_char_notice(char32_t c);

}  // namespace ts::ui
