// System fallback faces: found through fontconfig for a sample letter,
// refused when over the size limit or switched off, and lined up with Inter.
#include "ui/theme/system_fonts.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "fonts/builtin_fonts.hpp"

namespace ts::ui {
namespace {

constexpr std::uint64_t kLimit = std::uint64_t{32} << 20;

TEST(SystemFonts, InterMetricsAreThoseOfATextFace) {
    const fonts::FontProgram inter = fonts::fallback_font_program();
    const auto metrics = read_font_metrics({inter.data(), inter.size()}, 0);
    ASSERT_TRUE(metrics);
    EXPECT_GT(metrics->ascent, 0.7f);
    EXPECT_LT(metrics->ascent, 1.3f);
    EXPECT_LT(metrics->descent, -0.1f);
    EXPECT_GE(metrics->line_gap, 0.0f);
    EXPECT_FALSE(read_font_metrics({inter.data(), inter.size()}, 1)) << "one face only";
    const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(read_font_metrics(junk, 0));
}

TEST(SystemFonts, OffsetCentresTheFallbackOnThePrimaryLine) {
    const FontMetrics inter{0.97f, -0.24f, 0.0f};
    EXPECT_FLOAT_EQ(fallback_offset_factor(inter, inter), 0.0f);
    // A face sitting 0.2 em higher is moved down by half of that.
    EXPECT_NEAR(fallback_offset_factor(inter, {1.17f, -0.24f, 0.0f}), -0.1f, 1e-6);
    EXPECT_NEAR(fallback_offset_factor(inter, {0.97f, -0.24f, 0.2f}), 0.1f, 1e-6);
}

TEST(SystemFonts, AFaceWithTheSampleOrNothing) {
    // Devanagari KA: present wherever a Devanagari face is installed.
    if (const auto found = load_system_fallback_font(U'\u0915', "hi", kLimit)) {
        ASSERT_NE(found->bytes, nullptr);
        EXPECT_TRUE(read_font_metrics({found->bytes, found->size}, found->face_index));
        EXPECT_TRUE(std::isfinite(found->offset_factor));
        EXPECT_LT(std::abs(found->offset_factor), 0.5f);
        EXPECT_FALSE(load_system_fallback_font(U'\u0915', "hi", 16)) << "over the size limit";
    }
    // A private-use code point no face has.
    EXPECT_FALSE(load_system_fallback_font(U'\U0010FFFD', nullptr, kLimit));
}

TEST(SystemFonts, SwitchedOffByTheEnvironment) {
    ::setenv("TESSOLAN_SYSTEM_FONTS", "0", 1);
    EXPECT_FALSE(load_system_fallback_font(U'A', nullptr, kLimit));
    ::setenv("TESSOLAN_SYSTEM_FONTS", "00", 1);
    EXPECT_TRUE(load_system_fallback_font(U'A', nullptr, kLimit)) << "only \"0\" turns them off";
    ::unsetenv("TESSOLAN_SYSTEM_FONTS");
}

}  // namespace
}  // namespace ts::ui
