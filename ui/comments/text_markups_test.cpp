// The selection menu's markup entries and the Prepare Form arrangement
// entries, clicked in headless frames inside an open popup.
#include "ui/comments/text_markups.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "ui/canvas/arrange_entries.hpp"
#include "ui/canvas/page_caches.hpp"
#include "ui/canvas/page_overlays.hpp"
#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/headless_frame.hpp"
#include "ui/canvas/testing/overlay_frames.hpp"

namespace ts::ui {
namespace {

// A popup holding a column of buttons, clicked by the button's row.
struct MenuFrames {
    testing::HeadlessFrame gui;
    bool open = false;
    bool open_wanted = false;
    ImVec2 first_button{};

    void frame(const std::function<void()>& body, std::optional<ImVec2> pointer, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        io.MousePos = pointer.value_or(ImVec2{-FLT_MAX, -FLT_MAX});
        io.MouseDown[ImGuiMouseButton_Left] = down;
        gui.run([&](ImDrawList&) {
            if (open_wanted && !ImGui::IsPopupOpen("menu")) {
                ImGui::SetNextWindowPos({100, 100});
                ImGui::OpenPopup("menu");
            }
            open_wanted = false;
            open = ImGui::BeginPopup("menu");
            if (!open) return;
            first_button = ImGui::GetCursorScreenPos();
            body();
            ImGui::EndPopup();
        });
    }
    // The middle of the button in `row` (from 0), as laid out last frame.
    ImVec2 row(int row) const {
        const float step = ImGui::GetFrameHeight() + ImGui::GetStyle().ItemSpacing.y;
        return {first_button.x + 8,
                first_button.y + step * float(row) + ImGui::GetFrameHeight() / 2};
    }
    // Opens the popup (unless it is open), then presses and releases on the
    // row; true when the popup is gone afterwards.
    bool click_row(const std::function<void()>& body, int index) {
        open_wanted = true;
        frame(body, std::nullopt, false);
        frame(body, std::nullopt, false);
        const ImVec2 at = row(index);
        frame(body, at, false);
        frame(body, at, true);
        frame(body, at, false);
        frame(body, std::nullopt, false);
        return !open;
    }
};

struct MarkupMenu : ::testing::Test {
    MenuFrames menu;
    ViewState view;
    PageOverlayState overlays;
    PageCaches caches;
    std::vector<PageInfo> pages{testing::page_of(400, 300)};
    std::optional<engine::DocumentEdit> pending;
    CommentToolState tools;
    std::function<void()> body = [this] {
        text_markup_choice_menu({view, overlays, caches, pages, pending, tools});
    };

    void SetUp() override {
        tools.author = "Ann";
        caches.page_texts[0] = testing::extracted_text(testing::column_pdf(), 0);
    }
};

TEST_F(MarkupMenu, EachEntryMarksTheSelectionInTheFirstStyleOfItsTool) {
    // Two saved looks for the underline tool: the first one counts.
    tools.comment_styles = {{3, {0.0, 0.0, 1.0}, 0.5, 2.0, std::nullopt},
                            {3, {1.0, 0.0, 0.0}, 1.0, 1.0, std::nullopt}};
    const annot::MarkupStyle styles[] = {
        annot::MarkupStyle::Highlight, annot::MarkupStyle::Underline, annot::MarkupStyle::StrikeOut,
        annot::MarkupStyle::Squiggly};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        view.text_selection = TextSelection{0, RunSelection{0, 3}};
        overlays.menu_selection = view.text_selection;
        pending = engine::DocumentEdit{engine::edits::RotatePages{{0}, 90}};  // replaced
        EXPECT_TRUE(menu.click_row(body, row));
        ASSERT_TRUE(pending);
        const auto* add = std::get_if<engine::edits::AddComment>(&pending->kind);
        ASSERT_NE(add, nullptr);
        const auto& markup = std::get<annot::kinds::TextMarkup>(add->comment.kind);
        EXPECT_EQ(markup.style, styles[row]);
        EXPECT_EQ(markup.quads.size(), 1u);
        EXPECT_EQ(add->comment.author, "Ann");
        if (row == 1) {
            EXPECT_EQ(add->comment.colour, (std::array<double, 3>{0.0, 0.0, 1.0}));
        }
        EXPECT_FALSE(view.text_selection);
        EXPECT_FALSE(overlays.menu_selection);
    }
}

TEST_F(MarkupMenu, UnderlineWithoutASelectionClosesTheMenuAndQueuesNothing) {
    EXPECT_TRUE(menu.click_row(body, 1));
    EXPECT_FALSE(pending);
}

TEST(ArrangeEntries, TheTablesKeepMenuOrderAndCodes) {
    EXPECT_EQ(kAlignEntries[4].label, "Center vertically");
    EXPECT_EQ(kAlignEntries[4].operation, 5);
    EXPECT_EQ(kAlignEntries[5].operation, 4);
    EXPECT_EQ(kSameSizeEntries[0].label, "Height");
    EXPECT_EQ(kSameSizeEntries[0].operation, 9);
    EXPECT_EQ(kDistributeEntries[1].operation, 7);
}

TEST(ArrangeEntries, ADisabledEntryCannotBeClickedAnEnabledOneReplacesTheEdit) {
    MenuFrames menu;
    std::optional<engine::DocumentEdit> pending =
        engine::DocumentEdit{engine::edits::RotatePages{{0}, 90}};
    const std::vector<SelectedWidget> selection{{"a", 0}, {"b", 0}};
    ArrangeEntryContext context{false, pending, nullptr, selection};
    const auto body = [&] { translated_check_menu_item(context, 0, "Left"); };
    EXPECT_FALSE(menu.click_row(body, 0)) << "the menu stays open";
    EXPECT_TRUE(pending) << "nothing was done";

    context.enabled = true;
    EXPECT_TRUE(menu.click_row(body, 0));
    EXPECT_FALSE(pending) << "no arrangement: the slot is emptied";
}

}  // namespace
}  // namespace ts::ui
