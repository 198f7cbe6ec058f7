#pragma once
// A TrueType or OpenType program cut down to the glyphs a document shows.
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "fonts/sfnt_tables.hpp"
#include "fonts/type0_tables.hpp"

namespace ts::fonts {

// The program with only the glyphs' outlines (and those of the glyphs they
// are built from), each glyph keeping its index so that codes, widths and
// glyph maps made for the whole program still hold, and a character map of
// the glyphs' characters; glyph 0 is always kept, the tables of glyph
// substitution and positioning go. Fails when the program cannot be read
// or cut.
std::expected<std::vector<std::uint8_t>, std::string> subset_program(
    FontProgram program, std::span<const ShapedGlyph> glyphs);

}  // namespace ts::fonts
