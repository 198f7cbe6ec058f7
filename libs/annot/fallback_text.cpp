#include "annot/fallback_text.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "fonts/builtin_fonts.hpp"
#include "fonts/char_map.hpp"
#include "fonts/freetype_face.hpp"
#include "fonts/glyph_outline.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::annot {
namespace {

// The face opened once per thread: a FreeType face serves one thread.
struct FallbackFace {
    std::optional<fonts::FreetypeFace> face;
    std::optional<fonts::CharMap> char_map;
    double em = 1;  // font units per em
};

const FallbackFace& fallback_face() {
    thread_local const FallbackFace face = [] {
        FallbackFace f;
        const fonts::FontProgram program = fonts::fallback_font_program();
        f.face = fonts::FreetypeFace::open(program);
        f.char_map = fonts::CharMap::open(program);
        if (f.face && f.face->units_per_em() > 0) f.em = f.face->units_per_em();
        return f;
    }();
    return face;
}

std::uint32_t glyph_of(const FallbackFace& f, char32_t c) {
    return f.face && f.char_map ? f.char_map->glyph(c) : 0;
}

double advance_of(const FallbackFace& f, std::uint32_t glyph) {
    return glyph == 0 ? 0 : static_cast<double>(f.face->advance(glyph).value_or(0)) / f.em;
}

}  // namespace

std::optional<char32_t> first_char_without_face(std::string_view text) {
    const FallbackFace& f = fallback_face();
    for (const char32_t c : base::code_points(text)) {
        if (base::is_white_space(c)) continue;
        std::string one;
        base::append_utf8(one, c);
        if (fonts::first_unencodable_char(one) && glyph_of(f, c) == 0) return c;
    }
    return std::nullopt;
}

double fallback_text_width(std::string_view line, double size) {
    const FallbackFace& f = fallback_face();
    double width = 0;
    for (const char32_t c : base::code_points(line)) width += advance_of(f, glyph_of(f, c));
    return width * size;
}

void draw_fallback_line(Content& content, std::string_view line, double x, double y, double size,
                        double max_width) {
    const FallbackFace& f = fallback_face();
    const double natural = fallback_text_width(line, size);
    const double squeeze = natural > max_width && natural > 0 ? max_width / natural : 1;
    double pen = 0;  // em
    for (const char32_t c : base::code_points(line)) {
        if (content.full()) return;
        const std::uint32_t glyph = glyph_of(f, c);
        if (glyph == 0) continue;
        const double advance = advance_of(f, glyph);
        if (const auto outline = fonts::glyph_outline(*f.face, glyph, advance)) {
            for (const fonts::Contour& contour : outline->contours) {
                for (std::size_t i = 0; i < contour.size(); ++i) {
                    content.point(
                        {x + (pen + contour[i].x) * size * squeeze, y + contour[i].y * size});
                    content.text(i == 0 ? "m " : "l ");
                }
                content.text("h\n");
            }
            if (!outline->contours.empty()) content.text("f\n");
        }
        pen += advance;
    }
}

}  // namespace ts::annot
