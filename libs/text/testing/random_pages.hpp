#pragma once
// Seeded pages of glyphs for telling whether two builds of line assembly read
// pages alike: lines set in order, shuffled or word by word, columns,
// scattered glyphs, turned, tilted and curved lines, right-to-left letters,
// glyphs and lines drawn twice, mixed sizes, raised glyphs, accents without
// width and now and then an undefined edge. A seed gives the same glyphs with
// any standard library.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "render/testing/lcg.hpp"
#include "text/page_assembly.hpp"
#include "text/testing/glyph_fixtures.hpp"

namespace ts::text::fixtures {

using render::fixtures::Lcg;

struct RandomPage {
    std::vector<TextGlyph> glyphs;
    PageSize size;
};

namespace random_pages {

inline Vec2 turned(double degrees) {
    const double a = degrees * 3.14159265358979 / 180;
    return {std::cos(a), std::sin(a)};
}

inline std::string some_text(Lcg& rng, bool right_to_left) {
    static const char* kLatin[] = {"a",      "b",  "e",      "o",      "t",      "W", "l",
                                   "1",      "7",  ".",      ",",      "-",      " ", "\u00e9",
                                   "\u00df", "fi", "\u4e2d", "\u2026", "\u0301", ""};
    static const char* kRtl[] = {"\u05d0", "\u05d1", "\u05e9", "\u0645", "\u0627", "\u0644",
                                 "\u0628", " ",      "3",      "4",      ".",      "\u064e"};
    if (right_to_left) return kRtl[rng.below(std::size(kRtl))];
    return kLatin[rng.below(std::size(kLatin) - (rng.chance(95) ? 3 : 0))];
}

inline Vec2 some_direction(Lcg& rng) {
    const int pick = static_cast<int>(rng.below(100));
    if (pick < 70) return {1, 0};
    if (pick < 80) {
        const Vec2 axes[] = {{0, 1}, {-1, 0}, {0, -1}};
        return axes[rng.below(3)];
    }
    if (pick < 90) return turned(rng.between(0, 360));
    return turned(rng.between(-1.5, 1.5));
}

// One line of `count` glyphs from `origin` along `d`, in drawing order.
inline std::vector<TextGlyph> line_glyphs(Lcg& rng, Vec2 origin, Vec2 d, double size, int count) {
    const bool rtl = rng.chance(15);
    std::vector<TextGlyph> line;
    double along = 0;
    for (int i = 0; i < count; ++i) {
        const bool raised = rng.chance(3);
        const double height = raised ? 0.6 * size : size;
        const double across = raised ? -0.35 * size : 0;
        const double advance = rng.chance(4) ? 0 : height * rng.between(0.3, 0.75);
        const Vec2 at{origin.x + along * d.x - across * d.y, origin.y + along * d.y + across * d.x};
        line.push_back(placed_glyph(some_text(rng, rtl), at, d, advance, height));
        if (rng.chance(3)) {  // drawn twice, as a fake bold, in place or nearly
            TextGlyph again = line.back();
            if (rng.chance(50)) {
                const auto dx = static_cast<float>(rng.between(-0.25, 0.25) * height);
                const auto dy = static_cast<float>(rng.between(-0.25, 0.25) * height);
                for (TextPoint& q : again.quad) q = {q.x + dx, q.y + dy};
                again.bbox = {again.bbox[0] + dx, again.bbox[1] + dy, again.bbox[2] + dx,
                              again.bbox[3] + dy};
            }
            line.push_back(again);
        }
        along += advance;
        if (rng.chance(15)) along += size * rng.between(0.2, 0.6);
        if (rng.chance(2)) along += size * rng.between(1.5, 4);
    }
    return line;
}

inline void append(std::vector<TextGlyph>& out, const std::vector<TextGlyph>& glyphs) {
    out.insert(out.end(), glyphs.begin(), glyphs.end());
}

}  // namespace random_pages

// The page of seed `seed`: a few dozen pieces of text of the kinds above, in
// drawing order, sometimes shuffled as a whole.
inline RandomPage random_page(std::uint64_t seed) {
    using namespace random_pages;
    Lcg rng{seed * 0x9E3779B97F4A7C15ull + 1};
    RandomPage page;
    page.size = {static_cast<float>(rng.between(100, 2000)),
                 static_cast<float>(rng.between(100, 2000))};
    const double w = page.size.width, h = page.size.height;
    std::vector<TextGlyph>& out = page.glyphs;
    std::vector<TextGlyph> last;
    const int pieces = 1 + static_cast<int>(rng.below(30));
    for (int p = 0; p < pieces; ++p) {
        const double size = rng.chance(70) ? rng.between(6, 12) : rng.between(2, 40);
        const Vec2 origin{rng.between(0, w), rng.between(0, h)};
        const int count = 1 + static_cast<int>(rng.below(rng.chance(20) ? 200 : 40));
        std::vector<TextGlyph> piece;
        switch (rng.below(8)) {
            case 0:  // a line in order
                piece = line_glyphs(rng, origin, some_direction(rng), size, count);
                break;
            case 1:  // a line drawn in any order, now and then a long one
                piece = line_glyphs(rng, origin, some_direction(rng), size,
                                    rng.chance(10) ? 4 * count : count);
                rng.shuffle(piece);
                break;
            case 2: {  // a line drawn word by word, the words in any order
                const auto line = line_glyphs(rng, origin, {1, 0}, size, count);
                std::vector<std::vector<TextGlyph>> words(1);
                for (const TextGlyph& g : line) {
                    if (rng.chance(20)) words.emplace_back();
                    words.back().push_back(g);
                }
                rng.shuffle(words);
                for (const auto& word : words) append(piece, word);
                break;
            }
            case 3: {  // a column of lines, top down or bottom up
                const Vec2 d = rng.chance(80) ? Vec2{1, 0} : some_direction(rng);
                const double leading = size * rng.between(0.9, 1.7);
                const int lines = 1 + static_cast<int>(rng.below(12));
                std::vector<std::vector<TextGlyph>> column;
                for (int l = 0; l < lines; ++l) {
                    const double indent = rng.chance(30) ? rng.between(0, 3 * size) : 0;
                    const Vec2 at{origin.x + indent * d.x - l * leading * d.y,
                                  origin.y + indent * d.y + l * leading * d.x};
                    column.push_back(
                        line_glyphs(rng, at, d, size, 1 + static_cast<int>(rng.below(30))));
                }
                if (rng.chance(30)) rng.shuffle(column);
                for (const auto& line : column) append(piece, line);
                break;
            }
            case 4:  // glyphs scattered over the page
                for (int i = 0; i < count; ++i)
                    piece.push_back(placed_glyph(some_text(rng, rng.chance(10)),
                                                 {rng.between(0, w), rng.between(0, h)}, {1, 0},
                                                 rng.between(0, 8), rng.between(3, 14)));
                break;
            case 5:  // the last piece again, in place or nearly (a shadow)
                piece = last;
                if (rng.chance(50))
                    for (TextGlyph& g : piece) {
                        for (TextPoint& q : g.quad) q.x += 0.3f;
                        g.bbox[0] += 0.3f;
                        g.bbox[2] += 0.3f;
                    }
                break;
            case 6: {  // glyphs along a curve, each turned its own way
                const double radius = rng.between(20, 200);
                for (int i = 0; i < count; ++i) {
                    const double a = 0.15 * i;
                    piece.push_back(placed_glyph(
                        some_text(rng, false),
                        {origin.x + radius * std::sin(a), origin.y - radius * std::cos(a)},
                        turned(a * 180 / 3.14159265358979), 6, size));
                }
                break;
            }
            default: {  // a glyph with an undefined or endless edge, or no size
                TextGlyph g = placed_glyph(some_text(rng, false), origin, {1, 0}, 6, size);
                const int odd = static_cast<int>(rng.below(3));
                if (odd == 0) {
                    g.bbox[2] = std::numeric_limits<float>::quiet_NaN();
                    g.quad[1].x = g.quad[2].x = std::numeric_limits<float>::quiet_NaN();
                } else if (odd == 1) {
                    g.bbox[3] = std::numeric_limits<float>::infinity();
                } else {
                    g.bbox = {g.bbox[0], g.bbox[1], g.bbox[0], g.bbox[1]};
                }
                piece.push_back(g);
                break;
            }
        }
        append(out, piece);
        last = std::move(piece);
    }
    if (rng.chance(20)) rng.shuffle(out);
    return page;
}

}  // namespace ts::text::fixtures
