#include "forms/da_text.hpp"

#include <gtest/gtest.h>

namespace ts::forms {
namespace {

TEST(LookDaText, FontSizeClampedAndColour) {
    EXPECT_EQ(look_da_text(FieldFont::Courier, 150, {1, 0, 0}), "/Cour 100 Tf 1 0 0 rg");
    EXPECT_EQ(look_da_text(FieldFont::Helvetica, 0, {0, 0, 0}), "/Helv 0 Tf 0 0 0 rg");
    EXPECT_EQ(look_da_text(FieldFont::TimesRoman, -4, {0.25, 0.5, 0.0004}),
              "/TiRo 0 Tf 0.25 0.5 0 rg");
}

TEST(PatchDaText, TokensKeptTfAndColourReplacedInPlaceOrAppended) {
    struct Case {
        std::string da;
        std::optional<double> size;
        std::optional<FieldFont> font;
        std::optional<Rgb> colour;
        std::string expected;
    };
    const Rgb red{1, 0, 0};
    const Case cases[] = {
        {"/Helv  0 Tf\n0 g", std::nullopt, std::nullopt, std::nullopt, "/Helv  0 Tf\n0 g"},
        {"/Helv 0 Tf 0 g", std::nullopt, FieldFont::TimesRoman, std::nullopt, "/TiRo 0 Tf 0 g"},
        {"/Helv 12 Tf 0 g", std::nullopt, std::nullopt, Rgb{0.25, 0.5, 1},
         "/Helv 12 Tf 0.25 0.5 1 rg"},
        {"0 0 1 rg /Helv 9 Tf", std::nullopt, std::nullopt, red, "1 0 0 rg /Helv 9 Tf"},
        {"0.1 0.2 0.3 0.4 k /Helv 9 Tf", std::nullopt, std::nullopt, red, "1 0 0 rg /Helv 9 Tf"},
        {"1 g", 10, std::nullopt, std::nullopt, "1 g /Helv 10 Tf"},
        {"/Helv 12 Tf x g", std::nullopt, std::nullopt, red, "/Helv 12 Tf x g 1 0 0 rg"},
        {"0 g /Helv 12 Tf x g", std::nullopt, std::nullopt, red, "1 0 0 rg /Helv 12 Tf x g"},
        {"/Helv 12 Tf", 500, std::nullopt, std::nullopt, "/Helv 300 Tf"},
        {"/Helv 12 Tf", 12.34567, std::nullopt, std::nullopt, "/Helv 12.346 Tf"},
        {"/Helv 12 Tf", 0.0004, std::nullopt, std::nullopt, "/Helv 0 Tf"},
        {"", 8, std::nullopt, Rgb{0, 0, 1}, "/Helv 8 Tf 0 0 1 rg"},
        {"/Cour 7 Tf /F2 9 Tf 0 g", std::nullopt, FieldFont::Helvetica, std::nullopt,
         "/Cour 7 Tf /Helv 9 Tf 0 g"},
        {"/Ar 11 Tf q BT", std::nullopt, std::nullopt, red, "/Ar 11 Tf q BT 1 0 0 rg"},
        {"Tf 0 g", 5, std::nullopt, std::nullopt, "Tf 0 g /Helv 5 Tf"},
    };
    for (const Case& c : cases) {
        AppearancePatch patch;
        patch.font = c.font;
        patch.text_colour = c.colour;
        EXPECT_EQ(patch_da_text(c.da, c.size.has_value(), c.size.value_or(0), patch), c.expected)
            << c.da;
    }
}

}  // namespace
}  // namespace ts::forms
