#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/page_assembly.hpp"
#include "text/testing/glyph_fixtures.hpp"

namespace ts::text {
namespace {

using fixtures::placed_glyph;

constexpr PageSize kWidePage{40000, 40000};
const Vec2 kAlongX{1, 0};

// Large glyphs, each alone, down a grid of columns: the usual size, so the
// block grid's cells are a few hundred units wide. Then a pile of tiny
// glyphs inside one such cell, rows 0.035 apart and each row's glyphs 0.4
// apart, shifted a little row by row: no two of them merge, and nearly each
// one is a fragment of its own that the grid offers every block of the cell.
std::vector<TextGlyph> large_glyphs_and_a_tiny_pile(std::size_t large, std::size_t tiny) {
    std::vector<TextGlyph> glyphs;
    glyphs.reserve(large + tiny);
    for (std::size_t i = 0; i < large; ++i)
        glyphs.push_back(placed_glyph("o",
                                      {1000 + 1200.0 * static_cast<double>(i / 40),
                                       1000 + 800.0 * static_cast<double>(i % 40)},
                                      kAlongX, 240, 400));
    for (std::size_t i = 0; i < tiny; ++i) {
        const std::size_t row = i / 125;
        glyphs.push_back(placed_glyph(
            "o",
            {100 + 0.4 * static_cast<double>(i % 125) + 0.04 * static_cast<double>(row % 10),
             100 + 0.035 * static_cast<double>(row)},
            kAlongX, 0.005, 0.01));
    }
    return glyphs;
}

// Without a bound on block building the pile takes many seconds; with it,
// the page ends with the error soon, also where a turned word sends the
// page through the assembly of several groups.
TEST(CrowdedText, APileOfTinyGlyphsEndsTheAssemblyWithAnError) {
    for (const bool with_turned_word : {false, true}) {
        SCOPED_TRACE(with_turned_word ? "with a turned word" : "upright alone");
        std::vector<TextGlyph> glyphs = large_glyphs_and_a_tiny_pile(90'000, 60'000);
        if (with_turned_word)
            for (int k = 0; k < 4; ++k)
                glyphs.push_back(placed_glyph("w", {500, 500 + 6.0 * k}, {0, 1}));
        const auto text = assemble_page_text(glyphs, kWidePage);
        ASSERT_FALSE(text.has_value());
        EXPECT_EQ(text.error(), kCrowdedTextError);
    }
}

// The same large glyphs with a pile a fiftieth the size stay within the
// bound: every glyph is read.
TEST(CrowdedText, ASmallerPileIsAssembled) {
    const std::vector<TextGlyph> glyphs = large_glyphs_and_a_tiny_pile(1'800, 1'200);
    const auto text = assemble_page_text(glyphs, kWidePage);
    ASSERT_TRUE(text.has_value()) << text.error();
    EXPECT_EQ(text->size(), glyphs.size());
}

}  // namespace
}  // namespace ts::text
