/*
 * Flattens glyph outlines into polygons in em units. For a character, the glyph index comes from
 * the character map and the advance from the FreeType face; the glyph is then loaded unscaled and
 * decomposed by FreeType into callbacks, which forward to an OutlinePen. The pen transforms and
 * flattens each command, collects points into the current contour and counts them against its
 * budget. Exceeding the budget only sets a flag, so whoever uses the pen has to check it after
 * drawing.
 */
#include "fonts/glyph_outline.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

#include "fonts/char_map.hpp"

namespace ts::fonts {

namespace {

constexpr std::uint64_t kGlyphPointBudget = 4096;
constexpr std::size_t kMaxGlyphContours = 256;
constexpr int kCurveSegments = 8;
constexpr double kMaxCharAdvance = 2.0;

// Feeds FreeType's decomposition into the pen. FreeType ends every contour
// whose last point is on the curve with a straight segment back to its start;
// the pen's close() already implies that segment, so it must not cost a point.
// A line to the contour's start is therefore held back and only drawn when
// more of the same contour follows.
struct Decomposer {
    OutlinePen& pen;
    FT_Vector start{};
    bool held_line = false;

    void flush() {
        // The pen is still at the point before the held line, so this must run before any further
        // segment of the contour is drawn.
        if (held_line) pen.line_to(static_cast<float>(start.x), static_cast<float>(start.y));
        held_line = false;
    }

    static Decomposer& of(void* user) { return *static_cast<Decomposer*>(user); }

    static int move_to(const FT_Vector* to, void* user) {
        Decomposer& self = of(user);
        // A line still held here was the closing one of the previous contour, and is dropped. For
        // a square from (0, 0), the fourth line back to (0, 0) ends this way and four points
        // remain.
        self.held_line = false;
        self.start = *to;
        self.pen.move_to(static_cast<float>(to->x), static_cast<float>(to->y));
        return 0;
    }
    static int line_to(const FT_Vector* to, void* user) {
        Decomposer& self = of(user);
        self.flush();
        if (to->x == self.start.x && to->y == self.start.y) {
            self.held_line = true;
        } else {
            self.pen.line_to(static_cast<float>(to->x), static_cast<float>(to->y));
        }
        return 0;
    }
    static int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
        Decomposer& self = of(user);
        // Only straight lines are held back. A curve that ends at the start keeps all its points,
        // the last one repeating the start.
        self.flush();
        self.pen.quad_to(static_cast<float>(control->x), static_cast<float>(control->y),
                         static_cast<float>(to->x), static_cast<float>(to->y));
        return 0;
    }
    static int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        Decomposer& self = of(user);
        self.flush();
        self.pen.curve_to(static_cast<float>(c1->x), static_cast<float>(c1->y),
                          static_cast<float>(c2->x), static_cast<float>(c2->y),
                          static_cast<float>(to->x), static_cast<float>(to->y));
        return 0;
    }
};

double em_per_unit(std::uint32_t units_per_em) {
    // Keeps a value of 0 from causing a division by zero.
    return units_per_em < 2 ? 1.0 : 1.0 / units_per_em;
}

}  // namespace

OutlinePoint OutlinePen::transform(float x, float y) const {
    // The skew uses the unscaled y, and the origin is added after scaling, so it is in em and not
    // in font units.
    return {x * scale + skew * y * scale + origin, y * scale};
}

void OutlinePen::append(OutlinePoint point) {
    // The count runs across all contours of the pen and is not reduced when close() drops a short
    // one.
    if (used < budget) {
        current.push_back(point);
        ++used;
    } else {
        overflow = true;
    }
}

OutlinePoint OutlinePen::pen_position() const {
    // A curve without a preceding move_to starts at the glyph's origin on the baseline. That start
    // point is used for the calculation but not stored.
    return current.empty() ? OutlinePoint{origin, 0} : current.back();
}

void OutlinePen::move_to(float x, float y) {
    close();
    append(transform(x, y));
}

void OutlinePen::line_to(float x, float y) { append(transform(x, y)); }

void OutlinePen::quad_to(float cx, float cy, float x, float y) {
    if (used >= budget) {
        overflow = true;
        return;
    }
    // Taken once before the loop, because each append changes the last point that pen_position()
    // returns.
    const OutlinePoint p0 = pen_position();
    const OutlinePoint p1 = transform(cx, cy);
    const OutlinePoint p2 = transform(x, y);
    // Starts at 1 because t = 0 is the point the pen is already on. Eighths are exact in binary,
    // so t = 1 gives the end point without rounding error. If the budget runs out midway, the
    // points that fit stay in the contour.
    for (int i = 1; i <= kCurveSegments; ++i) {
        const double t = static_cast<double>(i) / kCurveSegments;
        const double u = 1 - t;
        append({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
                u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
}

void OutlinePen::curve_to(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    if (used >= budget) {
        overflow = true;
        return;
    }
    const OutlinePoint p0 = pen_position();
    const OutlinePoint p1 = transform(c1x, c1y);
    const OutlinePoint p2 = transform(c2x, c2y);
    const OutlinePoint p3 = transform(x, y);
    for (int i = 1; i <= kCurveSegments; ++i) {
        const double t = static_cast<double>(i) / kCurveSegments;
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        append(
            {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
}

void OutlinePen::close() {
    if (current.size() >= 3) contours.push_back(std::move(current));
    // A moved-from vector has an unspecified state, so it is cleared before the next contour uses
    // it.
    current.clear();
}

bool draw_glyph(const FreetypeFace& font, std::uint32_t glyph, OutlinePen& pen) {
    FT_Face face = font.get();
    if (glyph >= font.glyph_count()) return false;
    // Loading replaces the contents of the face's single glyph slot, although the font is passed
    // as const. Glyph data read from the slot earlier is no longer valid afterwards.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
            0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return false;
    }
    static const FT_Outline_Funcs kFuncs = {&Decomposer::move_to,
                                            &Decomposer::line_to,
                                            &Decomposer::conic_to,
                                            &Decomposer::cubic_to,
                                            0,
                                            0};
    // The callbacks return 0 even when the pen is full, so a true result does not mean that all
    // points were kept.
    Decomposer decomposer{pen};
    if (FT_Outline_Decompose(&face->glyph->outline, &kFuncs, &decomposer) != 0) return false;
    pen.close();
    return true;
}

std::expected<GlyphOutline, GlyphOutlineError> glyph_outline(const FreetypeFace& font,
                                                             std::uint32_t glyph, double advance) {
    OutlinePen pen;
    pen.scale = em_per_unit(font.units_per_em());
    pen.budget = kGlyphPointBudget;
    if (!draw_glyph(font, glyph, pen)) return std::unexpected(GlyphOutlineError::Missing);
    if (pen.overflow || pen.contours.size() > kMaxGlyphContours) {
        return std::unexpected(GlyphOutlineError::TooComplex);
    }
    // The box starts as the baseline span for glyphs without points. The first point replaces both
    // corners; merging it instead would wrongly stretch the box to (0, 0) and (advance, 0).
    GlyphOutline outline{std::move(pen.contours), advance, {0, 0}, {advance, 0}};
    bool first = true;
    for (const Contour& contour : outline.contours) {
        for (const OutlinePoint& p : contour) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                return std::unexpected(GlyphOutlineError::Missing);
            }
            outline.min =
                first ? p
                      : OutlinePoint{std::min(outline.min.x, p.x), std::min(outline.min.y, p.y)};
            outline.max =
                first ? p
                      : OutlinePoint{std::max(outline.max.x, p.x), std::max(outline.max.y, p.y)};
            first = false;
        }
    }
    return outline;
}

std::expected<GlyphOutline, GlyphOutlineError> char_glyph_outline(FontProgram program, char32_t c) {
    const auto missing = std::unexpected(GlyphOutlineError::Missing);
    if (sfnt_header_problem(program)) return missing;
    const auto char_map = CharMap::open(program);
    if (!char_map) return missing;
    const std::uint32_t glyph = char_map->glyph(c);
    // Glyph 0 is the font's "missing glyph" shape, so it counts as no mapping.
    if (glyph == 0) return missing;
    const auto font = FreetypeFace::open(program);
    if (!font) return missing;
    const double units = font->units_per_em() == 0 ? 1.0 : font->units_per_em();
    const double advance = static_cast<double>(font->advance(glyph).value_or(0)) / units;
    // An advance that could not be read became 0 and is refused here too. The negated comparison
    // also catches NaN. With 1000 units per em, 2000 units pass as exactly 2 em and 2001 do not.
    if (!(advance > 0) || !std::isfinite(advance) || advance > kMaxCharAdvance) return missing;
    return glyph_outline(*font, glyph, advance);
}

}  // namespace ts::fonts
