#pragma once
// Glyphs made by hand for the tests of text capture and assembly.
#include <cmath>
#include <optional>
#include <string>

#include "text/text_device.hpp"

namespace ts::text::fixtures {

struct FakeGlyph final : ShownGlyph {
    std::optional<std::string> text;
    double adv = 500;
    bool vert = false;
    GlyphKind glyph_kind = GlyphKind::Outline;

    GlyphKind kind() const override { return glyph_kind; }
    std::optional<std::string_view> unicode() const override {
        if (!text) return std::nullopt;
        return std::string_view(*text);
    }
    double advance() const override { return adv; }
    bool vertical() const override { return vert; }
};

// A captured glyph whose baseline starts at `origin` (page space) and runs
// `advance` units along the unit direction `d`; `height` is its em size.
inline TextGlyph placed_glyph(std::string text, Vec2 origin, Vec2 d, double advance = 6,
                              double height = 10) {
    const Vec2 n{-d.y, d.x};  // towards the descent
    const auto at = [&](double along, double across) {
        return TextPoint{static_cast<float>(origin.x + along * d.x + across * n.x),
                         static_cast<float>(origin.y + along * d.y + across * n.y)};
    };
    TextGlyph g;
    g.text = std::move(text);
    g.direction = d;
    g.direction32 = {static_cast<float>(d.x), static_cast<float>(d.y)};
    if (std::fabs(d.x) >= std::fabs(d.y))
        g.orientation = d.x < 0 ? 2 : 0;
    else
        g.orientation = d.y > 0 ? 1 : 3;
    g.quad = {at(0, 0.2 * height), at(advance, 0.2 * height), at(advance, -0.8 * height),
              at(0, -0.8 * height)};
    g.bbox = {g.quad[0].x, g.quad[0].y, g.quad[0].x, g.quad[0].y};
    for (const TextPoint& p : g.quad) {
        g.bbox[0] = std::fmin(g.bbox[0], p.x);
        g.bbox[1] = std::fmin(g.bbox[1], p.y);
        g.bbox[2] = std::fmax(g.bbox[2], p.x);
        g.bbox[3] = std::fmax(g.bbox[3], p.y);
    }
    return g;
}

}  // namespace ts::text::fixtures
