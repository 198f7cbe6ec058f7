#pragma once
// The capture of one shown glyph by the text device, a template over the
// glyph's type so that an interpreter's own glyph type is read without a
// virtual call per glyph. Included by text_device.hpp.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "text/glyph_corners.hpp"

namespace ts::text {

// A glyph's text, made into the record's string where the record is built:
// a string made first and moved in was copied again, by a call, and nearly
// every text is one byte, set without one.
struct GlyphText {
    std::string_view text;
    operator std::string() const {
        return text.size() == 1 ? std::string(1, text[0]) : std::string(text);
    }
};

template <typename Glyph>
void TextDevice::capture_glyph(const GlyphTarget& target, const Glyph& glyph,
                               const GlyphFrame& frame, const Matrix& transform,
                               const Matrix& glyph_transform) {
    using namespace glyph_corners;
    const bool span_open = target.in_replacement;
    if (!target.glyphs) {
        if (span_open) span_saw_excluded_ = true;
        return;
    }
    const bool debug = target.debug;
    const auto type3 = [&] { return glyph.kind() == GlyphKind::Type3; };
    // The translation of concat(glyph_transform, transform), its linear part
    // being the frame's: e in the first lane, f in the second.
    const double ge = glyph_transform.e, gf = glyph_transform.f;
    const CornerLanes origin = CornerLanes{ge, ge} * CornerLanes{transform.a, transform.b} +
                               CornerLanes{gf, gf} * CornerLanes{transform.c, transform.d} +
                               CornerLanes{transform.e, transform.f};
    const auto glyph_matrix = [&] {
        return Matrix{frame.linear.a, frame.linear.b, frame.linear.c,
                      frame.linear.d, origin[0],      origin[1]};
    };

    // Read in place and copied once, into the glyph record.
    const std::optional<std::string_view> unicode = glyph.unicode();
    if (!unicode) {
        if (!span_open) {
            if (debug) debug_no_unicode(type3(), glyph_matrix());
            return;
        }
    } else if (!span_open && !shows_char(*unicode)) {
        return;
    }
    const std::string_view text = unicode.value_or(std::string_view());
    if (debug) debug_glyph(type3(), text, transform, glyph_transform);

    const double a = glyph.advance();
    // Each corner is the glyph matrix applied to (0 or a, -200 or 800): its
    // linear part times x plus times y, then the translation, with the
    // products of the frame at hand and the sums in that order, x and y in
    // two lanes: the same corners as multiplying out in full.
    const CornerLanes across = CornerLanes{frame.linear.a, frame.linear.b} * CornerLanes{a, a};
    const auto at_start = [&](std::size_t k) { return lanes_of(frame.start[k]) + origin; };
    const auto at_end = [&](std::size_t k) { return across + lanes_of(frame.rise[k]) + origin; };
    Corners corners;
    if (frame.vertical) {
        corners = {at_start(1), at_start(0), at_end(0), at_end(1)};
    } else {
        corners = {at_start(0), at_end(0), at_end(1), at_start(1)};
    }
    if (!all_finite(corners)) return;
    const Bounds b = bounds_of(corners);
    if (exceeds(b, kMaxGlyphExtent)) return;

    // Built where it is kept, from its fields: a glyph record is large, and
    // moving a whole one in cost as much as working out its geometry, while
    // a record made empty first was cleared in full before it was written.
    target.glyphs->emplace_back(frame.direction, frame.orientation, GlyphText{text}, stored_box(b),
                                stored_quad(corners), frame.direction32);
}

}  // namespace ts::text
