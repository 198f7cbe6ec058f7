#include "ui/comments/header_footer_rows.hpp"

#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/commands/handlers.hpp"
#include "ui/comments/header_footer_state.hpp"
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
    const HeaderFooterState fresh;
    for (const Case& c : cases) {
        const MarginUnit unit = margin_unit(c.units);
        EXPECT_EQ(unit.label, c.label);
        EXPECT_NEAR(fresh.margins[0] * unit.per_point, c.top_shown, 1e-9) << c.label;
        EXPECT_NEAR(fresh.margins[2] * unit.per_point, c.left_shown, 1e-9) << c.label;
        EXPECT_NEAR(kMaxMarginPoints * unit.per_point, c.max_shown, 1e-9) << c.label;
        EXPECT_NEAR(margin_points(c.max_shown, unit), 720.0, 1e-9) << c.label;
        EXPECT_EQ(margin_points(c.max_shown * 2, unit), 720.0) << "typed past the range";
        EXPECT_EQ(margin_points(-1, unit), 0.0);
    }
    EXPECT_EQ(margin_points(std::numeric_limits<double>::quiet_NaN(), margin_unit(1)), 0.0);
}

TEST(HeaderFooterTokens, InsertAppendsToTheTargetBoxEveryTime) {
    HeaderFooterState state;
    state.texts[1] = "Title ";
    insert_hf_token(state.texts, state.target_box, kHfDateTokens[3]);
    insert_hf_token(state.texts, state.target_box, kHfDateTokens[3]);
    EXPECT_EQ(state.texts[1], "Title <<yyyy-mm-dd>><<yyyy-mm-dd>>");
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
    HeaderFooterState& state = app.dialogs.tool_dialogs.marks.header_footer;

    void frame() {
        ui.frame([&] {
            hf_insert_row(state.texts, state.start_page_number, state.target_box, state.page_token,
                          state.date_token);
        });
    }
    float button_width(const char* label) const {
        return ImGui::CalcTextSize(label).x + ImGui::GetStyle().FramePadding.x * 2;
    }
    // 130-point drop-downs, item spacing, the buttons, 12-point gaps.
    ImVec2 insert_date() const {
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

TEST_F(InsertRow, AFreshStartPutsThePageTokenIntoTheCenterHeader) {
    frame();
    click(insert_page());
    EXPECT_EQ(state.texts[1], "<<1>>");
}

TEST_F(InsertRow, BatesNumberingThenInsertDateWritesAfterTheBatesToken) {
    ASSERT_TRUE(run_handler(app, "edit.bates", {}));
    state.date_token = 3;
    frame();
    click(insert_date());
    click(insert_date());
    EXPECT_EQ(state.texts[kRightFooterBox], "<<Bates Number#6#1##>><<yyyy-mm-dd>><<yyyy-mm-dd>>");
    EXPECT_EQ(state.texts[1], "");
}

}  // namespace
}  // namespace ts::ui
