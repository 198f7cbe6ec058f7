#pragma once
// The encoding a Type1 or CFF font program carries itself: the glyph name
// at each one-byte code. A simple font whose dictionary names no base
// encoding takes it as its base, as the fonts TeX embeds rely on.
#include <array>
#include <optional>
#include <string>

#include "cos/document.hpp"
#include "fonts/sfnt_tables.hpp"

namespace ts::fonts {

using GlyphNameTable = std::array<std::string, 256>;  // empty: no glyph at the code

// None when FreeType cannot open the program or it has no encoding of its
// own (a TrueType program, or one without glyph names).
std::optional<GlyphNameTable> program_builtin_encoding(FontProgram program);

// The built-in encoding of the Type1 (FontFile) or CFF (FontFile3)
// program that the simple font's descriptor embeds; none without one.
std::optional<GlyphNameTable> embedded_builtin_encoding(const cos::Document& document,
                                                        const cos::Dictionary& font);

}  // namespace ts::fonts
