/*
 * Tests the colour helpers directly, then draws colour_picker in test frames and clicks at
 * positions computed from the layout or read from the widget tree. The Picker fixture keeps what
 * the latest frame produced: where the widget began, what it returned and the rectangle of its
 * last item. Tests draw one frame before they click, because cell positions count from that start.
 * Recent colours are kept per ImGui context, so tests fill and read them through the context the
 * widget draws in.
 */
#include "ui/colour_choice/colour_picker.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/colour_choice/colour_values.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// The size and pitch restate the picker's layout and aren't read from it, so a change there must
// be repeated here or the computed clicks miss.
constexpr float kCell = 22.0f;
constexpr float kPitch = 28.0f;  // a cell and the 6-point gap

TEST(ColourValues, EightBitFormHexAndMatching) {
    EXPECT_EQ(colour_bytes({0.2, 0.4, 0.6}), (std::array<std::uint8_t, 3>{51, 102, 153}));
    // Out-of-range channels go to the nearer end, while NaN has no nearer end and becomes 0.
    EXPECT_EQ(colour_bytes({-1, 2, std::numeric_limits<double>::quiet_NaN()}),
              (std::array<std::uint8_t, 3>{0, 255, 0}));
    // 0.5 × 255 = 127.5 rounds up to 128, hexadecimal 80.
    EXPECT_EQ(colour_hex({1, 0.5, 0}), "#FF8000");
    EXPECT_EQ(colour_hex({0.89, 0.13, 0.13}), "#E32121");
    EXPECT_TRUE(colours_match({0.5, 0.5, 0.5}, {0.519, 0.481, 0.5}));
    // The limit is exclusive: 0.019 apart still matches, 0.02 doesn't.
    EXPECT_FALSE(colours_match({0.5, 0.5, 0.5}, {0.52, 0.5, 0.5}));
    EXPECT_FALSE(colours_match({std::nan(""), 0, 0}, {std::nan(""), 0, 0}));
}

TEST(ColourValues, RecentColoursKeepFiveNewestFirstWithoutSwatchesOrDuplicates) {
    testing::WidgetFrame ui;
    ImGuiContext* context = ui.context();
    EXPECT_TRUE(recent_custom_colours(context).empty());
    // The reds are 0.1 apart, so no two match; the sixth colour pushes out the first, leaving 0.6
    // down to 0.2.
    for (int i = 1; i <= 6; ++i) remember_custom_colour(context, {0.1 * i, 0.05, 0.3});
    std::vector<Rgb01> recent = recent_custom_colours(context);
    ASSERT_EQ(recent.size(), 5u);
    EXPECT_NEAR(recent[0][0], 0.6, 1e-9);
    EXPECT_NEAR(recent[4][0], 0.2, 1e-9);

    // 0.405 replaces the kept 0.4 and moves to the front, so the size stays five and 0.6 becomes
    // second.
    remember_custom_colour(context, {0.405, 0.05, 0.3});  // matches the fourth
    recent = recent_custom_colours(context);
    ASSERT_EQ(recent.size(), 5u);
    EXPECT_NEAR(recent[0][0], 0.405, 1e-9);
    EXPECT_NEAR(recent[1][0], 0.6, 1e-9);

    remember_custom_colour(context, {0.9, 0.14, 0.12});  // within 0.02 of Red
    remember_custom_colour(context, {std::numeric_limits<double>::infinity(), 0, 0});
    EXPECT_EQ(recent_custom_colours(context), recent);

    remember_custom_colour(context, {1.5, -0.5, 0.25});
    EXPECT_EQ(recent_custom_colours(context).front(), (Rgb01{1, 0, 0.25})) << "clamped";
}

struct Picker : ::testing::Test {
    testing::WidgetFrame ui;
    std::optional<Rgb01> current;
    std::optional<Rgb01> chosen;
    ImVec2 start;
    ImRect last_item;

    void frame() {
        ui.frame([&] {
            start = ImGui::GetCursorScreenPos();
            chosen = colour_picker(current);
            last_item = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        });
    }
    // The result is copied before the extra frame, which overwrites `chosen`. That frame runs with
    // the pointer moved away, so `last_item` afterwards describes the picker as the click left it.
    std::optional<Rgb01> click(ImVec2 at) {
        testing::click_in_frames(at, [&] { frame(); });
        const auto result = chosen;
        ImGui::GetIO().MousePos = ImVec2(-100, -100);
        frame();
        return result;
    }
    // The centre of the cell in grid row `row`, column `column`.
    ImVec2 cell(int row, int column) const {
        // For example, cell(0, 2) lies 2 × 28 + 11 = 67 points right of the start and 11 below it.
        return ImVec2(start.x + column * kPitch + kCell / 2, start.y + row * kPitch + kCell / 2);
    }
};

TEST_F(Picker, ASwatchClickReturnsItsColour) {
    frame();
    EXPECT_EQ(click(cell(0, 2)), (Rgb01{0.89, 0.13, 0.13}));
    EXPECT_EQ(click(cell(1, 4)), (Rgb01{0, 0, 0})) << "Black ends the second row";
    EXPECT_EQ(click(cell(1, 1)), (Rgb01{0.36, 0.75, 0.98}));
    EXPECT_TRUE(recent_custom_colours(ui.context()).empty()) << "swatches are not remembered";
}

TEST_F(Picker, OtherColourIsSeededFromTheCurrentColourAndApplied) {
    current = Rgb01{0.2, 0.4, 0.6};
    frame();
    // Column 5, after the five swatches of the first row, opens the editor and chooses nothing.
    // The last item is then the Apply button.
    EXPECT_FALSE(click(cell(0, 5)));
    const ImVec2 apply = last_item.GetCenter();
    ASSERT_GT(apply.y, cell(1, 0).y) << "the editor and its Apply button are below the grid";
    const auto applied = click(apply);
    ASSERT_TRUE(applied);
    EXPECT_NEAR((*applied)[0], 0.2, 1e-12);
    EXPECT_NEAR((*applied)[1], 0.4, 1e-12);
    EXPECT_NEAR((*applied)[2], 0.6, 1e-12);
    ASSERT_EQ(recent_custom_colours(ui.context()).size(), 1u);
    frame();
    EXPECT_LT(last_item.Max.y, apply.y) << "the editor closed with the choice";
}

TEST_F(Picker, ASwatchChosenWhileTheEditorIsOpenClosesIt) {
    frame();
    click(cell(0, 5));
    // Taken while the editor is open, to compare with the bottom once it has closed.
    const float open_bottom = last_item.Max.y;
    EXPECT_EQ(click(cell(0, 0)), (Rgb01{1, 0.94, 0}));
    frame();
    // The recent row is still empty, so the grid's last swatch is the last item.
    EXPECT_LT(last_item.Max.y, open_bottom);
    EXPECT_TRUE(recent_custom_colours(ui.context()).empty());
}

TEST_F(Picker, RecentColoursFollowTheGrid) {
    // This is 0.04 from Orange in green, too far to match, so it is kept as a recent colour.
    remember_custom_colour(ui.context(), {1, 0.5, 0});
    frame();
    // Row of recent colours under the "Recent colours" label.
    const ImVec2 recent = last_item.GetCenter();
    EXPECT_GT(recent.y, cell(1, 0).y + kCell);
    EXPECT_EQ(click(recent), (Rgb01{1, 0.5, 0}));
}

// Each cell is a button named by its hover text, the current colour's
// selected, the other-colour cell on while its editor is open; a click
// where the widget tree puts a swatch chooses its colour.
TEST_F(Picker, CellsTellTheWidgetTreeTheirNamesAndStates) {
    current = kColourSwatches[2].colour;
    remember_custom_colour(ui.context(), {1, 0.5, 0});
    frame();
    const auto shown = [&] { return testing::recorded_widgets(ui.context(), [&] { frame(); }); };
    const testing::RecordedWidgets closed = shown();
    for (const NamedColour& swatch : kColourSwatches) {
        const WidgetNode* node = closed.only(WidgetRole::Button, swatch.name);
        ASSERT_NE(node, nullptr) << swatch.name;
        EXPECT_EQ(node->selected, swatch.name == kColourSwatches[2].name) << swatch.name;
    }
    const WidgetNode* recent = closed.only(WidgetRole::Button, "#FF8000");
    const WidgetNode* other = closed.only(WidgetRole::Button, "Other colour…");
    ASSERT_TRUE(recent && other);
    EXPECT_EQ(recent->selected, false);
    EXPECT_EQ(other->toggled, WidgetToggle::False);

    const WidgetNode* light_blue = closed.only(WidgetRole::Button, kColourSwatches[6].name);
    EXPECT_EQ(click(testing::centre_of(*light_blue)), kColourSwatches[6].colour);
    EXPECT_EQ(click(testing::centre_of(*recent)), (Rgb01{1, 0.5, 0}));
    click(testing::centre_of(*other));
    // Recorded afresh, because the nodes in `closed` keep the state from before the clicks.
    const testing::RecordedWidgets open = shown();
    other = open.only(WidgetRole::Button, "Other colour…");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->toggled, WidgetToggle::True);
}

}  // namespace
}  // namespace ts::ui
