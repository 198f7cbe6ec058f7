#include "fonts/program_subset.hpp"

#include <gtest/gtest.h>

#include "fonts/builtin_fonts.hpp"
#include "fonts/char_map.hpp"
#include "fonts/font_asset.hpp"
#include "fonts/glyph_outline.hpp"
#include "fonts/truetype_glyphs.hpp"

namespace ts::fonts {
namespace {

// The glyphs asked for keep their index, outline and advance, and the
// character map names them; others lose their outlines; what is left is a
// program an embedding takes.
TEST(SubsetProgram, KeepsTheGlyphsAskedForAtTheirIndices) {
    const FontProgram whole = fallback_font_program();
    const std::optional<CharMap> map = CharMap::open(whole);
    ASSERT_TRUE(map);
    const std::uint32_t kappa = map->glyph(U'\u03ba');
    const std::uint32_t a = map->glyph(U'a');
    const std::uint32_t z = map->glyph(U'z');
    ASSERT_NE(kappa, 0u);
    const std::vector<ShapedGlyph> shown = {{"\u03ba", kappa}, {"a", a}};
    const auto cut = subset_program(whole, shown);
    ASSERT_TRUE(cut) << cut.error();
    EXPECT_LT(cut->size() * 5, whole.size());
    EXPECT_TRUE(validate_font_program(*cut)) << validate_font_program(*cut).error();
    const SfntTables before(whole), after(*cut);
    const auto face = FreetypeFace::open(*cut);
    ASSERT_TRUE(face);
    const auto contours = [&](std::uint32_t glyph) {
        const auto outline = glyph_outline(*face, glyph, 0);
        return outline ? outline->contours.size() : 0;
    };
    for (const std::uint32_t glyph : {kappa, a}) {
        EXPECT_GT(contours(glyph), 0u) << glyph;
        EXPECT_EQ(hmtx_advance(after, glyph), hmtx_advance(before, glyph)) << glyph;
    }
    EXPECT_EQ(contours(z), 0u);
    const std::optional<CharMap> cut_map = CharMap::open(*cut);
    ASSERT_TRUE(cut_map);
    EXPECT_EQ(cut_map->glyph(U'\u03ba'), kappa);
    EXPECT_EQ(cut_map->glyph(U'z'), 0u);
    // Not a font program: refused, never read past its end.
    const std::vector<std::uint8_t> junk(64, 0xAB);
    EXPECT_FALSE(subset_program(junk, shown));
}

}  // namespace
}  // namespace ts::fonts
