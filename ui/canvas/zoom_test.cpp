/*
 * Checks the zoom texts in both directions, then clamping and the render scale. The round trip
 * feeds what zoom_setting_text writes to parse_zoom_setting, so a change to the format of one has
 * to be matched in the other.
 */
#include "ui/canvas/zoom.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ts::ui {
namespace {

TEST(ParsePercent, ReadsPercentagesAsFactors) {
    // The refused texts fail for different reasons: "5 0" leaves text after the number, "1e40"
    // overflows a float, "inf" and "nan" are read but not finite, and "++5" has a second sign.
    struct Case {
        const char* text;
        std::optional<float> factor;
    } cases[] = {
        {"150", 1.5f},         {"150%", 1.5f},        {"  50 %  ", 0.5f},
        {"75%%", 0.75f},       {"+20", 0.2f},         {"12.5", 0.125f},
        {"%", std::nullopt},   {"0", std::nullopt},   {"-20%", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"", std::nullopt},
        {"5 0", std::nullopt}, {"abc", std::nullopt}, {"1e40", std::nullopt},
        {"++5", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = parse_percent(c.text);
        // Ends the test when only one side has a value, so neither optional is read while empty
        // below.
        ASSERT_EQ(got.has_value(), c.factor.has_value()) << c.text;
        if (got) {
            EXPECT_FLOAT_EQ(*got, *c.factor) << c.text;
        }
    }
}

TEST(ZoomSetting, ParsesFitKindsAndPercentagesInRange) {
    // The factor differs from the default 1, which shows that the fit kinds keep the current one.
    const ZoomSetting current{ZoomMode::Custom, 2.0f};
    EXPECT_EQ(parse_zoom_setting(current, "fit-width"), (ZoomSetting{ZoomMode::FitWidth, 2.0f}));
    EXPECT_EQ(parse_zoom_setting(current, " fit-page "), (ZoomSetting{ZoomMode::FitPage, 2.0f}));
    EXPECT_EQ(parse_zoom_setting(current, "125%"), (ZoomSetting{ZoomMode::Custom, 1.25f}));
    // Both ends of the range are accepted; 7 and 6401 just miss it.
    EXPECT_EQ(parse_zoom_setting(current, "8%"), (ZoomSetting{ZoomMode::Custom, 0.08f}));
    EXPECT_EQ(parse_zoom_setting(current, "6400"), (ZoomSetting{ZoomMode::Custom, 64.0f}));
    EXPECT_FALSE(parse_zoom_setting(current, "7%"));
    EXPECT_FALSE(parse_zoom_setting(current, "6401%"));
    // Fit height is a mode without a text of its own, so its name is not read.
    EXPECT_FALSE(parse_zoom_setting(current, "fit-height"));
    EXPECT_FALSE(parse_zoom_setting(current, "wide"));
}

TEST(ZoomSetting, WritesWhatTheParserReadsBack) {
    EXPECT_EQ(zoom_setting_text({ZoomMode::FitWidth, 1}), "fit-width");
    EXPECT_EQ(zoom_setting_text({ZoomMode::FitHeight, 1}), "fit-width");
    EXPECT_EQ(zoom_setting_text({ZoomMode::FitPage, 1}), "fit-page");
    // 1.255 is about 125.5 percent, and the half rounds up to 126.
    EXPECT_EQ(zoom_setting_text({ZoomMode::Custom, 1.255f}), "126%");
    EXPECT_EQ(zoom_setting_text({ZoomMode::Custom, NAN}), "100%");
    for (float f : {0.08f, 0.333f, 1.0f, 2.5f, 64.0f}) {
        const ZoomSetting s{ZoomMode::Custom, f};
        const auto back = parse_zoom_setting({}, zoom_setting_text(s));
        ASSERT_TRUE(back) << f;
        // Rounding to a whole percentage moves a factor by half a percent at most, hence the
        // tolerance.
        EXPECT_NEAR(back->factor, f, 0.005f);
    }
}

TEST(Zoom, ClampsAndScales) {
    EXPECT_EQ(clamp_zoom(0.01f), kMinZoom);
    EXPECT_EQ(clamp_zoom(INFINITY), kMaxZoom);
    EXPECT_FALSE(clamp_zoom(NAN));
    // A page point is 4/3 view points at zoom 1; at 2 pixels per point and
    // zoom 1.5 that is 4 pixels.
    EXPECT_FLOAT_EQ(render_scale(1.5f, 2.0f), 4.0f);
}

}  // namespace
}  // namespace ts::ui
