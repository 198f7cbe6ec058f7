#pragma once
// Glyphs of TrueType/OpenType fonts as flattened polygons in em units (font
// units divided by units per em), y up as in the font. Curves become 8
// straight segments each; every outline has a point budget.
#include <cstdint>
#include <expected>
#include <vector>

#include "fonts/freetype_face.hpp"
#include "fonts/sfnt_tables.hpp"

namespace ts::fonts {

struct OutlinePoint {
    double x = 0;
    double y = 0;
    bool operator==(const OutlinePoint&) const = default;
};

// A closed polygon of at least 3 points (the last connects to the first).
using Contour = std::vector<OutlinePoint>;

struct GlyphOutline {
    std::vector<Contour> contours;
    double advance = 0;  // em
    // Bounding box of all points; (0, 0) to (advance, 0) without points.
    OutlinePoint min;
    OutlinePoint max;
};

enum class GlyphOutlineError {
    Missing,     // no such glyph or character, unusable advance, non-finite point
    TooComplex,  // point budget exhausted, or more than 256 contours
};

// Receives a glyph's drawing commands in font units and flattens them.
struct OutlinePen {
    std::vector<Contour> contours;
    Contour current;
    double scale = 1;   // font units to em
    double skew = 0;    // x grows by skew * y
    double origin = 0;  // x offset of the glyph on its line
    std::uint64_t used = 0;
    std::uint64_t budget = 0;
    bool overflow = false;

    void move_to(float x, float y);
    void line_to(float x, float y);
    void quad_to(float cx, float cy, float x, float y);
    void curve_to(float c1x, float c1y, float c2x, float c2y, float x, float y);
    // Keeps the current contour when it has at least 3 points; adds no point.
    void close();

  private:
    OutlinePoint transform(float x, float y) const;
    void append(OutlinePoint point);
    OutlinePoint pen_position() const;
};

// Draws a glyph unhinted at the font's default instance into the pen and
// closes its last contour. False when the font has no such glyph.
bool draw_glyph(const FreetypeFace& font, std::uint32_t glyph, OutlinePen& pen);

// The outline of a glyph (4096 points and 256 contours at most); the advance
// is stored unchanged.
std::expected<GlyphOutline, GlyphOutlineError> glyph_outline(const FreetypeFace& font,
                                                             std::uint32_t glyph, double advance);

// The outline of the glyph of a character, with the glyph's advance; Missing
// for an advance that is not in (0, 2] em.
std::expected<GlyphOutline, GlyphOutlineError> char_glyph_outline(FontProgram program, char32_t c);

}  // namespace ts::fonts
