/*
 * Checks the compiled-in fonts against the font files installed on the machine, which must
 * therefore be present when the test runs. Each program must also load and report the expected
 * names.
 */
#include "fonts/builtin_fonts.hpp"

#include <gtest/gtest.h>

#include "fonts/font_asset.hpp"
#include "fonts/font_test_support.hpp"

namespace ts::fonts {
namespace {

TEST(BuiltinFontsTest, AreThePackagedOpenFontsByteForByte) {
    const struct {
        FontProgram program;
        const char* file;
        FontNames names;
    } cases[] = {
        {signature_font_program(),
         "/usr/share/fonts/opentype/dancingscript/DancingScript-Regular.otf",
         {"Dancing Script", "DancingScript"}},
        {fallback_font_program(), testing::kInter, {"Inter", "Inter-Regular"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const testing::Bytes installed = testing::read_file(c.file);
        // Ranges of different lengths compare unequal, so an array that was cut short fails here
        // as well.
        EXPECT_TRUE(std::ranges::equal(c.program, installed));
        EXPECT_TRUE(load_font_file(c.program)) << load_font_file(c.program).error();
        EXPECT_EQ(*read_font_family_name(c.program), c.names);
    }
}

}  // namespace
}  // namespace ts::fonts
