// The pieces other windows draw inside themselves, in real frames.
#include "ui/editing/dialog_footer_cells.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "ui/i18n/translate.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/widgets/buttons.hpp"

namespace ts::ui {
namespace {

// Draws one piece in a window of a real shell frame and clicks it by position. The pieces report
// clicks only while they are drawn, so a click needs a frame to find the rectangle and later
// frames to see the answer.
struct Pieces : ::testing::Test {
    AppFrames frames;
    Pieces() { frames.start(); }
    // Draws `body` in a window at the top left; the item rectangle after it
    // is what the body drew last.
    ImRect draw(const std::function<void()>& body) {
        ImRect last;
        frames.shell.frame([&](ShellContext&) {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(600, 800));
            ImGui::Begin("pieces");
            body();
            // Read before End, while the last item is still one the body drew.
            last = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
            ImGui::End();
        });
        return last;
    }
    // Clicks the middle of what `body` draws; true when it reported the click.
    bool click(const std::function<bool()>& body) {
        bool clicked = false;
        // body() stands first so that it is drawn on each frame; with the operands swapped, a
        // recorded click would stop the drawing.
        const auto run = [&] { clicked = body() || clicked; };
        const ImRect rect = draw(run);
        frames.shell.click(rect.GetCenter());
        // The click shows up in a later draw of the piece, and `clicked` gathers it from either of
        // these two frames.
        draw(run);
        draw(run);
        return clicked;
    }
};

TEST_F(Pieces, AnIncompleteDialogsOkIsGreyAndNeverClicks) {
    EXPECT_FALSE(click([] { return ok_footer_button(false).clicked; }));
    EXPECT_TRUE(click([] { return ok_footer_button(true).clicked; }));
}

TEST_F(Pieces, AFooterOfOkAndCancelGreysOnlyTheOk) {
    for (const bool complete : {false, true}) {
        for (const std::size_t target : {std::size_t{0}, std::size_t{1}}) {
            std::optional<std::size_t> answer;
            ImVec2 start;
            float right = 0, ok_width = 0;
            const auto footer = [&] {
                start = ImGui::GetCursorScreenPos();
                right = start.x + ImGui::GetContentRegionAvail().x;
                ok_width = dialog_button_width(tr("OK"));
                // Only a click overwrites the answer, so a later frame that returns none does not
                // erase it.
                if (const auto clicked = ok_cancel_footer(complete)) answer = clicked;
            };
            draw(footer);
            // With the right edge at 600 and an OK 80 wide, the clicks land at x 560, the middle
            // of OK, and at x 500, which is 20 points left of OK's own left edge and so on Cancel.
            const float x = target == 0 ? right - ok_width / 2 : right - ok_width - 8 - 12;
            frames.shell.click(ImVec2(x, start.y + 14));
            draw(footer);
            draw(footer);
            // Only the OK of an incomplete dialog expects no answer; Cancel gives 1 in both
            // states.
            const std::optional<std::size_t> expected =
                target == 0 && !complete ? std::nullopt : std::optional(target);
            EXPECT_EQ(answer, expected) << complete << " " << target;
        }
    }
}

TEST_F(Pieces, AComparisonRowReportsAClickOnItsCard) {
    compare::TextChange change;
    change.kind = compare::ChangeKind::Replaced;
    change.old_side.page = 4;
    change.new_side.page = 2;
    const ThemePalette palette = light_palette();
    const std::string text = "\"the old words of the page\" \u2192 \"the new words\"";
    // The row ends with its group, so click() aims at the middle of the whole card. That point
    // falls on the button because the button is taller than the label above it.
    EXPECT_TRUE(click([&] { return compare_change_row(text, change, palette, false); }));
    EXPECT_EQ(change_kind_colour(compare::ChangeKind::Inserted), rgb_color(0x33bf4c));
    EXPECT_EQ(change_kind_colour(compare::ChangeKind::Deleted), rgb_color(0xe53f3f));
    EXPECT_EQ(change_kind_colour(compare::ChangeKind::Replaced), rgb_color(0x3372f2));
}

TEST(PropertyValueColumn, StandsWhereTheRowAlignsItOn32ndsOfAPoint) {
    // The odd inputs show the rounding. On the left 10.01 goes down to 10. On the right 500.02 -
    // 420 = 80.02, and 80.02 * 32 = 2560.64 rounds up to 2561, which is 80.03125.
    const struct {
        CellAlign align;
        float left, right;
        std::array<float, 2> column;
    } cases[] = {
        {CellAlign::Left, 10.01f, 900, {10.0f, 430.0f}},
        {CellAlign::Centre, 0, 1000, {290.0f, 710.0f}},
        {CellAlign::Right, 0, 500.02f, {80.03125f, 500.03125f}},
    };
    for (const auto& c : cases) {
        const std::array<float, 2> got = property_value_column(c.left, c.right, c.align);
        EXPECT_FLOAT_EQ(got[0], c.column[0]);
        EXPECT_FLOAT_EQ(got[1], c.column[1]);
    }
}

TEST(DifferenceCardLabel, NamesTheKindAndCountsPagesFromOne) {
    EXPECT_EQ(difference_card_label(0, 0), "Inserted \u00b7 page 1");
    EXPECT_EQ(difference_card_label(1, 9), "Deleted \u00b7 page 10");
    EXPECT_EQ(difference_card_label(2, 2), "Replaced \u00b7 page 3");
}

}  // namespace
}  // namespace ts::ui
