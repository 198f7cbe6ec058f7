#pragma once
// The geometry of a captured glyph: its corners worked out in doubles, the
// tests they pass, and their box, as text capture stores them; and whether
// its text shows a character. Shared by the capture of single glyphs and
// the merging of replacement spans.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "text/text_chars.hpp"
#include "text/text_glyph.hpp"

namespace ts::text::glyph_corners {

// Boxes of this size or more in page units are not glyphs anybody reads.
inline constexpr double kMaxGlyphExtent = 10000;

inline TextPoint to_point(Vec2 p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// A corner's x and y as the two lanes of one register.
using CornerLanes = double __attribute__((vector_size(16)));
static_assert(sizeof(Vec2) == sizeof(CornerLanes));

inline CornerLanes lanes_of(const Vec2& p) {
    CornerLanes v;
    std::memcpy(&v, &p, sizeof v);
    return v;
}

// A glyph's four corners, each in the two lanes of one register: worked out
// in lanes from the start and tested and bounded in them, they stay in
// registers. Corners written to memory a coordinate at a time and read back
// as pairs stalled every glyph's capture on the reload.
using Corners = std::array<CornerLanes, 4>;

// A finite value times 0 is a zero and an infinite or undefined one is NaN,
// which the sums keep: x and y summed at once in two lanes, where a test of
// each coordinate cost more than the rest of a glyph's geometry. Written out
// corner by corner, where a loop kept the corners in memory.
inline bool all_finite(const Corners& c) {
    const CornerLanes zero = (c[0] * 0.0 + c[1] * 0.0) + (c[2] * 0.0 + c[3] * 0.0);
    return zero[0] == 0 && zero[1] == 0;
}

// A box: its lowest x and y in the two lanes of one register, its highest
// in those of another.
struct Bounds {
    CornerLanes low, high;
};

// The box of finite corners: plain comparisons, where no operand can be
// undefined, give what the NaN-ignoring ones would at a fraction of the cost.
// x and y go through at once, two lanes, each as std::min and std::max:
// of equal values (zeros of either sign) the earlier corner's is kept.
inline Bounds bounds_of(const Corners& c) {
    const auto lower = [](CornerLanes p, CornerLanes q) { return q < p ? q : p; };
    const auto upper = [](CornerLanes p, CornerLanes q) { return p < q ? q : p; };
    return {lower(lower(c[0], c[1]), lower(c[2], c[3])),
            upper(upper(c[0], c[1]), upper(c[2], c[3]))};
}

// Whether the box of finite corners is wider or taller than `extent`: both
// sides measured at once, in the lanes the box is kept in, and the larger
// compared (no side is undefined, at most infinite).
inline bool exceeds(const Bounds& b, double extent) {
    const CornerLanes size = b.high - b.low;
    return std::max(size[0], size[1]) > extent;
}

// The box `b` and the corners as a glyph record stores them.
inline std::array<float, 4> stored_box(const Bounds& b) {
    return {static_cast<float>(b.low[0]), static_cast<float>(b.low[1]),
            static_cast<float>(b.high[0]), static_cast<float>(b.high[1])};
}
inline std::array<TextPoint, 4> stored_quad(const Corners& corners) {
    std::array<TextPoint, 4> quad;
    for (std::size_t i = 0; i < 4; ++i)
        quad[i] = {static_cast<float>(corners[i][0]), static_cast<float>(corners[i][1])};
    return quad;
}

// Stores the corners and their box `b`, both computed in doubles.
inline void set_geometry(TextGlyph& glyph, const Corners& corners, const Bounds& b) {
    glyph.bbox = stored_box(b);
    glyph.quad = stored_quad(corners);
}

// Whether a glyph's text holds a character other than a control
// character; one ASCII character, nearly every glyph, is told inline.
inline bool shows_char(std::string_view text) {
    // Of ASCII, the characters from the space to the tilde are no control
    // characters: one comparison, where the general test took two ranges.
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80)
        return static_cast<unsigned char>(text[0] - 0x20) < 0x5F;
    // So is one character of two bytes (Latin to Arabic), from its bytes:
    // the control characters among them, U+0080 to U+009F, are C2 80 to C2 9F.
    if (text.size() == 2) {
        const auto lead = static_cast<unsigned char>(text[0]);
        const auto next = static_cast<unsigned char>(text[1]);
        if (lead >= 0xC2 && lead <= 0xDF && (next & 0xC0) == 0x80)
            return lead != 0xC2 || next >= 0xA0;
    }
    return has_non_control_char(text);
}

}  // namespace ts::text::glyph_corners
