#pragma once
// The advance widths of the 14 standard fonts in thousandths of an em, by byte
// code (WinAnsi codes for the text fonts, the built-in encoding for Symbol and
// ZapfDingbats), in the order of StandardFont. Generated; see
// tools/gen_standard_font_widths.py.
#include <array>
#include <cstdint>

namespace ts::fonts {

extern const std::array<std::array<std::uint16_t, 256>, 14> kStandardFontWidths;

}  // namespace ts::fonts
