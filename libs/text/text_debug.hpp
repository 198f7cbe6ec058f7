#pragma once
// The glyph lines that TESSOLAN_TEXT_DEBUG writes to standard error.
#include <string>
#include <string_view>

#include "text/text_glyph.hpp"

namespace ts::text {

// The shortest text that reads back to the same double, with at least one
// digit after the point ("1.0") and exponent form ("1e16", "1.5e-5") for
// magnitudes of 1e16 or more and non-zero magnitudes below 1e-4.
std::string format_debug_number(double v);

// "[a, b, c, d, e, f]".
std::string format_debug_matrix(const Matrix& m);

// Characters the debug quoting shows as escapes: controls, format
// characters, separators other than the space, private and unassigned ones.
bool shown_as_escape(char32_t c);

// The text in double quotes with backslash escapes; control and other
// invisible characters as \u{hex}.
std::string quote_debug_text(std::string_view text);

}  // namespace ts::text
