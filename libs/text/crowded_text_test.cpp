#include <gtest/gtest.h>

#include <random>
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

// Glyphs of four sizes piled at random along one line: each piece of the
// pile is near every other, and merging them took time growing with the
// square of the pile (some 15 s at 50,000 glyphs) before it was bounded.
std::vector<TextGlyph> glyphs_piled_on_a_line(std::size_t count) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> along(0, 10000);
    constexpr double kSizes[] = {6, 9, 14, 21};
    std::vector<TextGlyph> glyphs;
    glyphs.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double size = kSizes[i % 4];
        glyphs.push_back(placed_glyph(std::string(1, static_cast<char>('a' + i % 26)),
                                      {along(rng), 100}, kAlongX, 0.5 * size, size));
    }
    return glyphs;
}

TEST(CrowdedText, GlyphsPiledOnALineEndTheAssemblyWithAnError) {
    const auto text = assemble_page_text(glyphs_piled_on_a_line(50'000), {10000, 400});
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error(), kCrowdedTextError);
}

// A pile a twenty-fifth the size is merged within the bound.
TEST(CrowdedText, ASmallerPileOnALineIsAssembled) {
    const std::vector<TextGlyph> glyphs = glyphs_piled_on_a_line(2'000);
    const auto text = assemble_page_text(glyphs, {10000, 400});
    ASSERT_TRUE(text.has_value()) << text.error();
    EXPECT_EQ(text->size(), glyphs.size());
}

}  // namespace
}  // namespace ts::text
