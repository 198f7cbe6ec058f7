#include "ui/widgets/formatting.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

TEST(FormatLength, UnitsAndDecimals) {
    struct Case {
        std::uint8_t unit;
        double width, height;
        const char* expected;
    };
    const Case cases[] = {
        {0, 612, 792, "8.50 \u00d7 11.00 in"},
        {1, 612, 792, "215.9 \u00d7 279.4 mm"},
        {2, 612, 792, "21.59 \u00d7 27.94 cm"},
        {3, 595.276, 841.89, "595.3 \u00d7 841.9 pt"},
        {1, 595.276, 841.89, "210.0 \u00d7 297.0 mm"},
        {0, 0, 0, "0.00 \u00d7 0.00 in"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_length(c.unit, c.width, c.height), c.expected) << int(c.unit);
    }
}

TEST(DateFormatPreview, EndsWithThreeSpacesAndThePatternAsPassed) {
    for (const char* pattern : {"dd.mm.yyyy", "", "  odd {pattern} "}) {
        for (const auto language :
             {std::optional<std::string_view>(), std::optional<std::string_view>("de")}) {
            const std::string preview = date_format_preview(language, pattern);
            EXPECT_TRUE(preview.ends_with(std::string("   ") + pattern)) << preview;
        }
    }
}

}  // namespace
}  // namespace ts::ui
