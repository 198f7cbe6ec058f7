/*
 * Checks the stamp table, the size of the preview box, the shortening of names, and the painting
 * and clicking of rows. The StampRows tests draw all 22 rows through frame(), which records each
 * row's rectangle; those rectangles then aim the clicks and pick the pixels to sample. A frame
 * therefore has to run before the rectangles are used.
 */
#include "ui/comments/stamp_list.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ui/app/app.hpp"
#include "ui/chrome/tool_choice.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

using testing::WidgetFrame;

TEST(StampList, PreviewBoxGrowsWithThePaneUpTo200) {
    // 150 less 16 is 134, still under the cap; 400 less 16 would be 384, so the cap of 200
    // applies.
    EXPECT_EQ(stamp_preview_box(ImRect(0, 0, 150, 38)).GetWidth(), 134.0f);
    EXPECT_EQ(stamp_preview_box(ImRect(0, 0, 400, 38)).GetWidth(), 200.0f);
    const ImRect box = stamp_preview_box(ImRect(10, 20, 400, 58));
    EXPECT_EQ(box.Min.x, 18.0f);
    EXPECT_EQ(box.Min.y, 25.0f);
    EXPECT_EQ(box.GetHeight(), 28.0f);
}

TEST(StampList, NamesAreShortenedAndVanishInATinyBox) {
    WidgetFrame ui;
    ui.frame([] {
        EXPECT_EQ(stamp_name_text(15, 150), "SIGN HERE");
        // A box of 60 leaves 50 for the text, too little for the longest names.
        const std::string cut = stamp_name_text(9, 60);
        EXPECT_TRUE(cut.ends_with("\u2026")) << cut;
        // The ellipsis takes three bytes in UTF-8, so dropping three bytes leaves just the kept
        // start of the name.
        EXPECT_TRUE(std::string_view("NOT FOR PUBLIC RELEASE").starts_with(cut.substr(0, cut.size() - 3)));
        // Boxes of 10 and 4 leave 0 and -6 for the text, so not even the ellipsis fits.
        EXPECT_EQ(stamp_name_text(15, 10), "");
        EXPECT_EQ(stamp_name_text(15, 4), "");
        // 22 is one past the last kind; the wide box rules out lack of room as the cause.
        EXPECT_EQ(stamp_name_text(22, 400), "");
    });
}

TEST(StampList, TableHasThreeGroupsAndTwoDistinctApprovedRows) {
    ASSERT_EQ(standard_stamps().size(), 22u);
    EXPECT_EQ(standard_stamps()[0].name, standard_stamps()[17].name);
    EXPECT_EQ(standard_stamps()[0].group, StampGroup::StandardBusiness);
    EXPECT_EQ(standard_stamps()[17].group, StampGroup::Dynamic);
    EXPECT_EQ(standard_stamps()[15].name, "SIGN HERE");
    EXPECT_EQ(standard_stamps()[15].color, (Color32{216, 89, 12, 255}));
}

class StampRows : public ::testing::Test {
  protected:
    // Tall enough for all 22 rows.
    WidgetFrame ui{false, ImVec2(400.0f, 1100.0f)};
    App app = default_app();
    // Empty rectangles until the first frame() fills them, indexed by kind.
    std::vector<ImRect> rows = std::vector<ImRect>(22);

    void frame() {
        ui.frame([&] {
            for (std::uint8_t kind = 0; kind < 22; ++kind)
                rows[kind] = stamp_row(app.workspace, kind).rect;
        });
    }
    // Press and release fall in separate frames, since ImGui notices a click by the change of the
    // button between frames. The last frame moves the pointer away so that no row stays hovered.
    void click(ImVec2 at) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
        io.MousePos = ImVec2(-100, -100);
        frame();
    }
};

TEST_F(StampRows, OnlyTheChosenKindIsDrawnSelected) {
    set_active_tool(app.workspace, ActiveTool::Stamp, 15);
    // Off the window, because a hovered row could have another background than the one compared
    // below.
    ImGui::GetIO().MousePos = ImVec2(-100, -100);
    frame();
    frame();
    const testing::Image picture = ui.picture();
    const Color32 selected = button_background(light_palette(), 0, 0, true);
    for (std::uint8_t kind = 0; kind < 22; ++kind) {
        // Left of the preview box: only the row's background shows there.
        const std::uint8_t* px = picture.at(static_cast<int>(rows[kind].Min.x + 4),
                                            static_cast<int>(rows[kind].GetCenter().y));
        const bool filled = px[0] == selected.r && px[1] == selected.g && px[2] == selected.b;
        EXPECT_EQ(filled, kind == 15) << int(kind);
    }
}

TEST_F(StampRows, AClickSelectsThatRowsKindOnly) {
    // Gives the rows their rectangles, which the clicks aim at.
    frame();
    click(rows[17].GetCenter());
    EXPECT_EQ(active_tool(app.workspace), ActiveTool::Stamp);
    EXPECT_EQ(active_tool_kind(app.workspace), 17);
    // A second click on another row shows that the new kind replaces the old one.
    click(rows[0].GetCenter());
    EXPECT_EQ(active_tool_kind(app.workspace), 0);
}

TEST_F(StampRows, ThePreviewIsPaintedInTheStampsColour) {
    ImGui::GetIO().MousePos = ImVec2(-100, -100);
    frame();
    frame();
    const testing::Image picture = ui.picture();
    // The tag of SIGN HERE is filled orange near its right end.
    const ImRect tag = stamp_preview_box(rows[15]);
    // The top right corner is square and clear of the centred name, so this pixel shows the plain
    // fill.
    const std::uint8_t* px = picture.at(static_cast<int>(tag.Max.x - 3), static_cast<int>(tag.Min.y + 3));
    EXPECT_EQ(px[0], 216);
    EXPECT_EQ(px[1], 89);
    EXPECT_EQ(px[2], 12);
    // VOID's box has a 1.5-wide red outline over a faint red fill.
    const ImRect box = stamp_preview_box(rows[11]);
    const std::uint8_t* inside = picture.at(static_cast<int>(box.Min.x + 6), static_cast<int>(box.Max.y - 4));
    // More red than green proves the tint, and green above 200 proves that it is faint. The
    // sampled point lies inside the outline and below the name.
    EXPECT_GT(inside[0], inside[1]);
    EXPECT_GT(inside[1], 200);
}

}  // namespace
}  // namespace ts::ui
