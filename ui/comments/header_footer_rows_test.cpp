/*
 * Checks the margin conversion and token insertion directly, and the two rows by drawing them in
 * test frames and driving them with a simulated pointer. For the margins row, the drawn widgets
 * are recorded, giving the displayed text and the positions to drag. For the insert row, click
 * positions are worked out from the style and text sizes, so they depend on the row's order,
 * widths and gaps.
 */
#include "ui/comments/header_footer_rows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ui/app/app.hpp"
#include "ui/app/handlers.hpp"
#include "ui/comments/header_footer_state.hpp"
#include "ui/testing/pointer_drag.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

TEST(HeaderFooterMargins, ShownInTheUnitAndStoredInPoints) {
    struct Case {
        std::uint8_t units;
        const char* label;
        double top_shown, left_shown, max_shown;
    };
    const Case cases[] = {
        {0, "in", 0.5, 1.0, 10.0},
        {1, "mm", 12.7, 25.4, 254.0},
        {2, "cm", 1.27, 2.54, 25.4},
        {3, "pt", 36.0, 72.0, 720.0},
    };
    // A fresh state has margins of 36 points at the top and 72 at the left: 36 × 25.4 / 72 gives
    // the 12.7 mm expected above.
    const HeaderFooterState fresh;
    for (const Case& c : cases) {
        const MarginUnit unit = margin_unit(c.units);
        EXPECT_EQ(unit.label, c.label);
        EXPECT_NEAR(fresh.margins[0] * unit.per_point, c.top_shown, 1e-9) << c.label;
        EXPECT_NEAR(fresh.margins[2] * unit.per_point, c.left_shown, 1e-9) << c.label;
        EXPECT_NEAR(kMaxMarginPoints * unit.per_point, c.max_shown, 1e-9) << c.label;
        EXPECT_NEAR(margin_points(c.max_shown, unit), 720.0, 1e-9) << c.label;
        // Exact equality is right here because clamping returns the limits themselves, unlike the
        // converted values above.
        EXPECT_EQ(margin_points(c.max_shown * 2, unit), 720.0) << "typed past the range";
        EXPECT_EQ(margin_points(-1, unit), 0.0);
    }
    EXPECT_EQ(margin_points(std::numeric_limits<double>::quiet_NaN(), margin_unit(1)), 0.0);
}

// The style and margins row drawn for `units`, and what its number fields
// show: the size, then Top, Bottom, Left, Right.
struct MarginFields {
    testing::WidgetFrame ui;
    HeaderFooterState state;
    std::uint8_t units = 3;
    testing::RecordedWidgets recorded;

    // Draws one frame and replaces the recording, which invalidates the pointers that fields()
    // returned earlier.
    void frame() {
        recorded = testing::recorded_widgets(ui.context(), [&] {
            ui.frame([&] {
                hf_text_style_and_margins(state.font_size, state.colour, state.underline,
                                          state.margins, units);
            });
        });
    }
    std::vector<const WidgetNode*> fields() const {
        std::vector<const WidgetNode*> out;
        for (const auto& [id, node] : recorded.tree.nodes)
            if (node.role == WidgetRole::Slider) out.push_back(&node);
        // Sorts by line and then from left to right, since the margins may wrap onto a second
        // line. The font size therefore comes first and the margins follow at 1 to 4.
        std::ranges::sort(out, {}, [](const WidgetNode* node) {
            return std::pair(node->bounds->y0, node->bounds->x0);
        });
        return out;
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> values;
        for (const WidgetNode* node : fields()) values.push_back(node->value.value_or(""));
        return values;
    }
};

TEST(HeaderFooterMargins, ShowAtMostTheUnitsDecimals) {
    using Shown = std::vector<std::string>;
    // The margin decimals are a maximum, not a fixed count: 10 points are 0.1389 inch and show as
    // "0.14", while 72 points show as "1". The font size has a fixed format and so stays "8.0".
    const struct {
        std::uint8_t units;
        std::array<double, 4> margins;  // top, bottom, left, right, in points
        Shown shown;
    } cases[] = {
        {3, {36, 36, 72, 72}, {"8.0", "36", "36", "72", "72"}},
        {0, {36, 36, 72, 10}, {"8.0", "0.5", "0.5", "1", "0.14"}},
        {1, {36, 0, 72, 12.3}, {"8.0", "12.7", "0", "25.4", "4.3"}},
        {2, {36, 36, 72, 72}, {"8.0", "1.27", "1.27", "2.54", "2.54"}},
    };
    for (const auto& c : cases) {
        MarginFields f;
        f.units = c.units;
        f.state.margins = c.margins;
        f.frame();
        EXPECT_EQ(f.shown(), c.shown) << "units " << int(c.units);
        // Drawing without input must not write the rounded display value back: 12.3 points show as
        // 4.3 mm, which would return as about 12.19 points.
        EXPECT_EQ(f.state.margins, c.margins) << "an untouched margin keeps its points";
    }
}

TEST(HeaderFooterMargins, ADragFromAWholeNumberGoesByTheUnitsStep) {
    MarginFields f;
    f.units = 0;  // inches: the left margin, 72 points, shows "1"
    f.frame();
    // Field 3 is the left margin, stored at margins[2], because the font size takes field 0. Its
    // position is known only after a frame has been drawn.
    const ImVec2 at = testing::centre_of(*f.fields().at(3));
    testing::drag_by(at, 10, 0, [&] { f.frame(); });
    // The drag starts from a value shown without decimals. Rounding to that format would allow
    // whole inches only and never reach 1.1.
    EXPECT_NEAR(f.state.margins[2] / 72.0, 1.1, 1e-6) << "ten points of 0.01 inch";
    EXPECT_EQ(f.shown().at(3), "1.1");
}

TEST(HeaderFooterTokens, InsertAppendsToTheTargetBoxEveryTime) {
    HeaderFooterState state;
    state.texts[1] = "Title ";
    // The target box of a fresh state is 1, and each insert goes after the text already there.
    insert_hf_token(state.texts, state.target_box, kHfDateTokens[3]);
    insert_hf_token(state.texts, state.target_box, kHfDateTokens[3]);
    EXPECT_EQ(state.texts[1], "Title <<yyyy-mm-dd>><<yyyy-mm-dd>>");
    // The boxes are numbered 0 to 5, so 6 is the first target past the end.
    insert_hf_token(state.texts, 6, "<<1>>");  // no such box
    for (std::size_t i = 0; i < state.texts.size(); ++i)
        if (i != 1) {
            EXPECT_EQ(state.texts[i], "");
        }
}

// The insert row drawn over the App's header-and-footer state, with its
// buttons clicked where the row lays them out.
struct InsertRow : ::testing::Test {
    testing::WidgetFrame ui;
    App app = default_app();
    // Refers into app, so app has to be declared, and thereby constructed, before it.
    HeaderFooterState& state = app.dialogs.tool_dialogs.marks.header_footer;

    void frame() {
        ui.frame([&] {
            hf_insert_row(state.texts, state.start_page_number, state.target_box, state.page_token,
                          state.date_token);
        });
    }
    // Repeats the button's width rule, text plus padding on both sides, and needs the label
    // exactly as drawn.
    float button_width(const char* label) const {
        return ImGui::CalcTextSize(label).x + ImGui::GetStyle().FramePadding.x * 2;
    }
    // 130-point drop-downs, item spacing, the buttons, 12-point gaps.
    ImVec2 insert_date() const {
        // Adds up the first drop-down, the first button, the 12-point gap and the second
        // drop-down, then half of the date button to reach its middle.
        const ImGuiStyle& style = ImGui::GetStyle();
        const float x = style.WindowPadding.x + 130 + style.ItemSpacing.x +
                        button_width("Insert Page Number") + 12 + 130 + style.ItemSpacing.x +
                        button_width("Insert Date") / 2;
        return {x, style.WindowPadding.y + ImGui::GetFrameHeight() / 2};
    }
    ImVec2 insert_page() const {
        const ImGuiStyle& style = ImGui::GetStyle();
        return {style.WindowPadding.x + 130 + style.ItemSpacing.x +
                    button_width("Insert Page Number") / 2,
                style.WindowPadding.y + ImGui::GetFrameHeight() / 2};
    }
    void click(ImVec2 at) {
        testing::click_in_frames(at, [&] { frame(); });
    }
};

// Nothing is chosen beforehand, so this also fixes the starting values: page format 0 and target
// box 1.
TEST_F(InsertRow, AFreshStartPutsThePageTokenIntoTheCenterHeader) {
    frame();
    click(insert_page());
    EXPECT_EQ(state.texts[1], "<<1>>");
}

TEST_F(InsertRow, BatesNumberingThenInsertDateWritesAfterTheBatesToken) {
    // The handler fills in the numbering token and makes the right footer the target box, which is
    // why the dates follow it there and box 1 stays empty.
    ASSERT_TRUE(run_handler(app, "edit.bates", {}));
    // Entry 3 of the date list is "<<yyyy-mm-dd>>".
    state.date_token = 3;
    frame();
    click(insert_date());
    click(insert_date());
    EXPECT_EQ(state.texts[kRightFooterBox], "<<Bates Number#6#1##>><<yyyy-mm-dd>><<yyyy-mm-dd>>");
    EXPECT_EQ(state.texts[1], "");
}

}  // namespace
}  // namespace ts::ui
