// The added items' frames over real frames: the selected item's frame and
// handles, following a drag live; the hover frame; none for the box open
// in its editor.
#include "ui/editing/added_item_frames.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "edit/added_items.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/testing/draw_colours.hpp"
#include "ui/editing/added_text.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// The colours repeat those of the painting code, which keeps them to itself. The tests find the
// frames by colour, so a change there has to be made here too.
constexpr Color32 kFrameRed{198, 40, 40, 255};
constexpr Color32 kHoverRed{139, 28, 28, 179};

// Touching edges count as enclosed, so a rectangle encloses itself.
bool encloses(const ViewRect& outer, const ViewRect& inner) {
    return outer.min_x <= inner.min_x && outer.min_y <= inner.min_y && outer.max_x >= inner.max_x &&
           outer.max_y >= inner.max_y;
}

// Finds the page's window by a part of its name, and gives null when no window has it.
ImDrawList* page_draw_list() {
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (std::string(w->Name).find("page-view-scope") != std::string::npos) return w->DrawList;
    return nullptr;
}

// An app with a one-page document, one added text box and the add-text tool active. Since app
// refers into frames, it has to be declared after it.
struct ItemFrames {
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;

    ItemFrames() {
        open_paths(area_scope(app), testing::write_pdf(folder.path() / "a.pdf", 1));
        edit::AddedText box;
        box.text = "box";
        box.rect = {20, 50, 120, 80};  // on a 200 x 100 point page
        EXPECT_TRUE(apply_edit(edit_scope(app), engine::edits::AddText{box, 0}));
        app.workspace.page_tool = PageTool::AddText;
        frames.start();
        // The page has to have been painted before item_on_screen can read where it lies on the
        // screen.
        frames.frame();
    }
    DocumentTab& tab() { return app.documents.tabs.at(0); }
    // Takes the same way from page to screen as the painting code, run_screen_rect, but leaves out
    // any drag, so it gives the item's place at rest. It expects exactly one item, and that item
    // to be a text box.
    ViewRect item_on_screen() {
        const PageScreenRect& shown = tab().view.page_screen_rects.at(0);
        const PageInfo& info = tab().pages[0];
        const PageGeometry geometry{shown.rect, {info.width, info.height}, 0};
        const std::vector<edit::AddedItem> items =
            edit::page_added_items(*session_of(app.documents, tab().document_id)->document, 0);
        EXPECT_EQ(items.size(), 1u);
        return run_screen_rect(geometry, info, std::get<edit::AddedText>(items.at(0).content).rect);
    }
    std::optional<ViewRect> painted(Color32 colour) {
        ImDrawList* draw = page_draw_list();
        // Without this check a missing window would look the same as a frame not painted, and the
        // tests that expect no frame would pass for the wrong reason.
        EXPECT_NE(draw, nullptr);
        return draw ? testing::colour_bounds(*draw, colour) : std::nullopt;
    }
};

// The frame 1 point out, 1.5 wide, with handles of radius 3.5 on its
// corners: the red reaches past 4 points out (a frame alone stops at 2.5)
// and at most 6.75 (the smoothing edge included).
void expect_selected_frame(const std::optional<ViewRect>& red, const ViewRect& item) {
    // The assertion leaves only this helper, not the test that called it, but it keeps the empty
    // value from being read below.
    ASSERT_TRUE(red);
    EXPECT_TRUE(encloses(*red, item.grown(4.0f)) && encloses(item.grown(6.75f), *red))
        << red->min_x - item.min_x << " " << red->max_y - item.max_y;
}

TEST(AddedItemFrames, TheSelectedItemHasItsFrameAndHandles) {
    ItemFrames f;
    const ViewRect item = f.item_on_screen();
    // Far beyond the 2 points within which an item counts as under the pointer.
    const ImVec2 away{item.max_x + 40, item.max_y + 20};
    f.frames.shell.move_pointer(away);
    f.frames.frame();
    EXPECT_FALSE(f.painted(kFrameRed)) << "nothing selected, the pointer away";
    EXPECT_FALSE(f.painted(kHoverRed));

    tool_record<EditingTabRecord>(f.tab()).selected_added_item = AddedItemRef{0, 0};
    f.frames.frame();
    expect_selected_frame(f.painted(kFrameRed), item);
    EXPECT_FALSE(f.painted(kHoverRed)) << "the selected item has no hover frame";

    // Open in its editor, the box is drawn by the editor alone.
    TextBoxDraft draft;
    // Index and page both have to match the item. It is still selected, so only the open draft can
    // be what removes the red frame.
    draft.existing = 0;
    draft.page = 0;
    tool_record<EditingTabRecord>(f.tab()).added_text.draft = draft;
    f.frames.frame();
    EXPECT_FALSE(f.painted(kFrameRed));
}

TEST(AddedItemFrames, AnItemUnderThePointerHasAThinFrame) {
    ItemFrames f;
    const ViewRect item = f.item_on_screen();
    // The pointer lands on whole points: one left of the item's first
    // whole point is within 2 points of it, four left is not.
    const float left = std::floor(item.min_x);
    const struct {
        const char* what;
        ImVec2 at;
        bool framed;
    } cases[] = {
        {"inside", {item.min_x + 10, item.min_y + 5}, true},
        {"within 2 points left of it", {left - 1, item.min_y + 5}, true},
        {"over 4 points left of it", {left - 4, item.min_y + 5}, false},
    };
    for (const auto& c : cases) {
        f.frames.shell.move_pointer(c.at);
        f.frames.frame();
        const auto hover = f.painted(kHoverRed);
        ASSERT_EQ(hover.has_value(), c.framed) << c.what;
        if (hover) {
            // The hover frame starts 1 point out and is 1 wide, so it ends at 2; the limits of 1.5
            // and 3 leave room for the smoothed edge.
            EXPECT_TRUE(encloses(*hover, item.grown(1.5f)) && encloses(item.grown(3.0f), *hover))
                << c.what;
        }
    }
}

TEST(AddedItemFrames, TheFrameFollowsAMoveLive) {
    ItemFrames f;
    const ViewRect item = f.item_on_screen();
    // Halfway down the box and 20 points in from its left side, so the press lands on the box away
    // from its corners.
    const ImVec2 from{item.min_x + 20, (item.min_y + item.max_y) / 2};
    // Step 0 presses at the starting point and step 6 ends 30 right and 12 down. The pointer is
    // not released, so the drag is still running when the frame is checked.
    for (int step = 0; step <= 6; ++step) {
        f.frames.shell.hold_pointer(ImVec2(from.x + 5.0f * step, from.y + 2.0f * step));
        f.frames.frame();
    }
    ASSERT_TRUE(tool_record<EditingTabRecord>(f.tab()).added_text.item_drag)
        << "the press on the box began its move";
    // Built from the place measured before the press, since the item itself stays there until the
    // drag ends.
    const ViewRect moved{item.min_x + 30, item.min_y + 12, item.max_x + 30, item.max_y + 12};
    expect_selected_frame(f.painted(kFrameRed), moved);
}

TEST(AddedItemFrames, APictureFollowsItsCornerInProportion) {
    const ViewRect picture{100, 100, 140, 120};  // 40 x 20
    // The function is called directly, without frames. Only the drag's resize flag and its corner
    // flags matter to it, so the page, index and start stay zero.
    const struct {
        const char* what;
        ItemDrag drag;
        ViewPoint delta;
        ViewRect expected;
    } cases[] = {
        // (50 / 40, 50 / 20): the larger ratio, 2.5, on both sides.
        {"top left outwards by (-10, -30)",
         {0, 0, true, true, true, {}},
         {-10, -30},
         {40, 70, 140, 120}},
        {"bottom right past the opposite corner",
         {0, 0, true, false, false, {}},
         {-400, -400},
         {100, 100, 102, 101}},
        {"a move", {0, 0, false, false, false, {}}, {5, -5}, {105, 95, 145, 115}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dragged_item_screen_rect(picture, true, c.drag, c.delta), c.expected) << c.what;
    // The same drag as the first case, but the sides grow separately by 10 and 30: the left one
    // goes from 100 to 90 and the top one from 100 to 70.
    EXPECT_EQ(dragged_item_screen_rect(picture, false, cases[0].drag, cases[0].delta),
              (ViewRect{90, 70, 140, 120}))
        << "a text box's sides follow the pointer on their own";
}

}  // namespace
}  // namespace ts::ui
