// The selection menu's markup entries, clicked in headless frames inside an
// open popup.
#include "ui/comments/text_markups.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "ui/canvas/page_caches.hpp"
#include "ui/canvas/page_overlays.hpp"
#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/headless_frame.hpp"
#include "ui/canvas/testing/menu_frames.hpp"
#include "ui/canvas/testing/overlay_frames.hpp"

namespace ts::ui {
namespace {

// Clicks entries of the menu body and inspects what they leave behind. The body hands the menu
// references to the fixture's members, so an edit queued or a selection dropped by a click shows
// up directly in pending, view and overlays.
struct MarkupMenu : ::testing::Test {
    testing::MenuFrames menu;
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
        // Page 0's text is put in the cache beforehand, as the selection is turned into
        // quadrilaterals from the caches.
        caches.page_texts[0] = testing::extracted_text(testing::column_pdf(), 0);
    }
};

TEST_F(MarkupMenu, EachEntryMarksTheSelectionInTheFirstStyleOfItsTool) {
    // Two saved looks for the underline tool: the first one counts.
    tools.comment_styles = {{3, {0.0, 0.0, 1.0}, 0.5, 2.0, std::nullopt},
                            {3, {1.0, 0.0, 0.0}, 1.0, 1.0, std::nullopt}};
    // In the order of the menu's rows, so that the row number finds the expected style.
    const annot::MarkupStyle styles[] = {
        annot::MarkupStyle::Highlight, annot::MarkupStyle::Underline, annot::MarkupStyle::StrikeOut,
        annot::MarkupStyle::Squiggly};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        // Set again in each round, because the click before it dropped the selection.
        view.text_selection = TextSelection{0, RunSelection{0, 3}};
        overlays.menu_selection = view.text_selection;
        // An unrelated edit is already waiting; finding AddComment afterwards proves that the
        // click replaced it.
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
            // Blue is the colour of the first saved look; red would mean that the second one was
            // used.
            EXPECT_EQ(add->comment.colour, (std::array<double, 3>{0.0, 0.0, 1.0}));
        }
        EXPECT_FALSE(view.text_selection);
        EXPECT_FALSE(overlays.menu_selection);
    }
}

TEST_F(MarkupMenu, UnderlineWithoutASelectionClosesTheMenuAndQueuesNothing) {
    // Nothing was selected in this test, so the Underline row has no text to mark.
    EXPECT_TRUE(menu.click_row(body, 1));
    EXPECT_FALSE(pending);
}

}  // namespace
}  // namespace ts::ui
