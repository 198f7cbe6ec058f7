#pragma once
// The records of text capture: one captured glyph, one merged replacement
// span, and what a caller asks to leave out of a page's text.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "cos/geometry.hpp"
#include "text/page_text.hpp"

namespace ts::text {

struct Vec2 {
    double x = 0;
    double y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

// One captured glyph, or one glyph standing for a whole replacement span. The
// geometry is in page space.
struct TextGlyph {
    Vec2 direction{1, 0};             // unit writing direction
    std::uint64_t orientation = 0;    // 0 right, 1 down, 2 left, 3 up
    std::string text;                 // UTF-8
    std::array<float, 4> bbox{};      // x0, y0, x1, y1 of the quad's corners
    std::array<TextPoint, 4> quad{};  // corner 1 follows corner 0 along the direction
    TextPoint direction32{1, 0};
    friend bool operator==(const TextGlyph&, const TextGlyph&) = default;
};

struct SourceGlyph {
    std::string text;
    std::array<float, 4> bbox{};
    friend bool operator==(const SourceGlyph&, const SourceGlyph&) = default;
};

// One closed replacement-text (ActualText) span that was merged into a glyph.
struct TextReplacement {
    bool included = false;                   // the merged glyph went into the glyph list
    std::uint64_t glyph_index = 0;           // its index there, when included
    std::string text;                        // the decoded replacement text
    std::vector<SourceGlyph> source_glyphs;  // the span's visible glyphs, in order
    friend bool operator==(const TextReplacement&, const TextReplacement&) = default;
};

struct TextExclusions {
    std::unordered_set<std::uint32_t> excluded_mcids;
    bool exclude_tables = false;      // TD, TH, TR, THead, TBody, TFoot, Table
    bool exclude_code = false;        // Code
    bool exclude_image_text = false;  // Figure, and invisible (OCR) text
};

using cos::Matrix;

// `first` applied before `then`.
inline Matrix concat(const Matrix& first, const Matrix& then) {
    return {
        first.a * then.a + first.b * then.c,          first.a * then.b + first.b * then.d,
        first.c * then.a + first.d * then.c,          first.c * then.b + first.d * then.d,
        first.e * then.a + first.f * then.c + then.e, first.e * then.b + first.f * then.d + then.f};
}

}  // namespace ts::text
