#include "fonts/system_font_match.hpp"

#include <gtest/gtest.h>

namespace ts::fonts {
namespace {

// The installed DejaVu faces (fonts-dejavu-core) by family, weight and
// posture.
TEST(MatchSystemFont, FamilyWeightAndPosture) {
    const struct {
        const char* family;
        bool bold;
        bool italic;
        const char* postscript;
    } cases[] = {
        {"DejaVu Serif", false, false, "DejaVuSerif"},
        {"DejaVu Serif", true, false, "DejaVuSerif-Bold"},
        {"DejaVu Sans", false, true, "DejaVuSans-Oblique"},
        {"DejaVu Sans Mono", true, false, "DejaVuSansMono-Bold"},
    };
    for (const auto& c : cases) {
        const std::optional<SystemFace> face = match_system_font(c.family, c.bold, c.italic);
        ASSERT_TRUE(face) << c.family;
        EXPECT_EQ(face->postscript, c.postscript) << c.family;
        EXPECT_FALSE(face->program->empty());
    }
}

// For drawing on the screen, a CFF OpenType face the gate for embedding
// refuses is matched too (Times is one here).
TEST(MatchSystemFont, ForDrawingACffFaceIsMatchedToo) {
    const std::optional<SystemFace> face = match_system_font_for_drawing("DejaVu Serif", false, false);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->postscript, "DejaVuSerif");
    const std::optional<SystemFace> times = match_system_font_for_drawing("Times", false, false);
    if (!times || times->program->size() < 4 ||
        std::string(times->program->begin(), times->program->begin() + 4) != "OTTO")
        GTEST_SKIP() << "Times is no CFF OpenType face here";
    EXPECT_FALSE(match_system_font("Times", false, false)) << "no program to embed";
    EXPECT_FALSE(times->family.empty());
}

}  // namespace
}  // namespace ts::fonts
