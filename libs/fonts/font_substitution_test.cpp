/*
 * Runs choose_substitute_font over a table of queries and compares kind, reason and, where one
 * applies, the standard face. The rows follow the order of the decision: embedded, name, ordering,
 * flags. Another test pins down that the list of Japanese faces is empty.
 */
#include "fonts/font_substitution.hpp"

#include <gtest/gtest.h>

namespace ts::fonts {
namespace {

using SubstituteKind = SubstituteFont::Kind;

struct Case {
    SubstituteQuery query;
    SubstituteKind kind;
    StandardFont font;
    std::uint8_t reason;
};

TEST(FontSubstitution, ChoosesByNameThenOrderingThenFlags) {
    // MS-Mincho appears twice: with the ordering Japan1 it gets no face, without one its flags
    // decide. "Identity" is not a CJK ordering, so that row goes on to the flags, where 0 means
    // Helvetica.
    const Case cases[] = {
        {{"Arial-BoldMT", std::nullopt, 0, true}, SubstituteKind::None, StandardFont::Helvetica, 0},
        {{"Arial-BoldMT", std::nullopt, 0, false},
         SubstituteKind::Standard,
         StandardFont::HelveticaBold,
         1},
        {{"DejaVuSansMono", std::nullopt, 0, false},
         SubstituteKind::Standard,
         StandardFont::Courier,
         2},
        {{"MS-Mincho", "Japan1", 0, false}, SubstituteKind::NoFace, StandardFont::Helvetica, 5},
        {{"SimSun", "GB1", 0, false}, SubstituteKind::NoFace, StandardFont::Helvetica, 5},
        {{"Batang", "KR", 0, false}, SubstituteKind::NoFace, StandardFont::Helvetica, 5},
        {{"Foo", "Identity", 0, false}, SubstituteKind::Standard, StandardFont::Helvetica, 6},
        {{"MS-Mincho", std::nullopt, 0x40042, false},
         SubstituteKind::Standard,
         StandardFont::TimesBoldItalic,
         6},
        {{"Foo", std::nullopt, 0x40043, false},
         SubstituteKind::Standard,
         StandardFont::CourierBoldOblique,
         6},
        {{"Foo", std::nullopt, 0x40000, false},
         SubstituteKind::Standard,
         StandardFont::HelveticaBold,
         6},
        // A standard name wins over a CJK ordering.
        {{"Times-Roman", "Japan1", 0, false},
         SubstituteKind::Standard,
         StandardFont::TimesRoman,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.name);
        const SubstituteFont chosen = choose_substitute_font(c.query);
        EXPECT_EQ(chosen.kind, c.kind);
        EXPECT_EQ(chosen.reason, c.reason);
        // For other kinds the field merely holds its default, so comparing it would say nothing.
        if (c.kind == SubstituteKind::Standard) {
            EXPECT_EQ(chosen.standard, c.font);
        }
        EXPECT_EQ(chosen.asset, nullptr);
    }
}

TEST(FontSubstitution, NoBuiltInJapaneseFontsInThisBuild) {
    // Fails as soon as an asset listing the script "Jpan" is built in.
    EXPECT_TRUE(bundled_japanese_fonts().empty());
}

}  // namespace
}  // namespace ts::fonts
