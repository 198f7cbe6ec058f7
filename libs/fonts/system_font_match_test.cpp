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

}  // namespace
}  // namespace ts::fonts
