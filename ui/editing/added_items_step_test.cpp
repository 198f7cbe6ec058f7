// The pointer over added items: which corner handle answers, the cursor
// over the page with each tool, and which clicks open a box.
#include "ui/editing/added_items_step.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "create/image_export.hpp"
#include "edit/added_items.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/added_text.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {
namespace {

// The rectangle is so small that several corners can be in reach at once, and the search order
// decides. At (106, 100) the top right corner is nearer, 2 points against 6, yet the top left one
// answers because it is tried first. At (106.5, 100) the top left is 6.5 away and drops out.
TEST(AddedItemHandles, CornersAreTriedTopLeftTopRightBottomLeftBottomRight) {
    const ViewRect tiny{100, 100, 104, 104};  // every corner within reach of its middle
    using Sides = std::optional<std::pair<bool, bool>>;
    const struct {
        ViewPoint at;
        Sides expected;
    } cases[] = {
        {{102, 102}, Sides{{true, true}}},
        {{106, 100}, Sides{{true, true}}},  // 6 points from the top left counts
        {{106.5f, 100}, Sides{{false, true}}},
        {{100, 107}, Sides{{true, false}}},
        {{107, 107}, Sides{{false, false}}},
        {{120, 120}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(item_handle_at(tiny, c.at), c.expected) << c.at.x << ", " << c.at.y;
}

// Runs the app on a one-page PDF that already holds one text box, item 0, so the pointer tests go
// through whole frames instead of calling the step directly. `folder` is declared before `frames`
// so that the file's folder outlives the app, and `app` must follow `frames`, which it refers
// into.
struct BoxOnPage {
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;

    // The tool is set before the first frame runs, and that frame gives the page the screen
    // rectangle item_on_screen reads.
    explicit BoxOnPage(PageTool tool) {
        open_paths(area_scope(app), testing::write_pdf(folder.path() / "a.pdf", 1));
        edit::AddedText box;
        box.text = "box";
        // Page units count up from the bottom edge: the box is 100 x 40, starts 20 below the top
        // and leaves 40 free beneath it for the clicks on empty space.
        box.rect = {20, 40, 120, 80};  // on a 200 x 100 point page
        EXPECT_TRUE(apply_edit(edit_scope(app), engine::edits::AddText{box, 0}));
        app.workspace.page_tool = tool;
        frames.start();
        frames.frame();
    }
    DocumentTab& tab() { return app.documents.tabs.at(0); }
    std::vector<edit::AddedItem> items() {
        return edit::page_added_items(*session_of(app.documents, tab().document_id)->document, 0);
    }
    // Item 1: a 40 x 40 point picture right of the box.
    void add_picture() {
        const cos::Bytes rgba(std::size_t{4} * 4 * 4, 200);
        EXPECT_TRUE(apply_edit(
            edit_scope(app), engine::edits::AddImage{
                                 cos::Rect{140, 20, 180, 60}, "p.png",
                                 cos::share_bytes(create::write_rgba_png(4, 4, rgba).value()), 0}));
        frames.frame();
    }
    // Maps the item with the page rectangle of the last painted frame, so a frame must have run
    // first. Index 0 will do for the rectangle and the page because the document has one page,
    // shown unrotated.
    ViewRect item_on_screen(std::size_t ordinal) {
        const PageScreenRect& shown = tab().view.page_screen_rects.at(0);
        const PageInfo& info = tab().pages[0];
        const PageGeometry geometry{shown.rect, {info.width, info.height}, 0};
        return run_screen_rect(
            geometry, info,
            std::visit([](const auto& c) { return c.rect; }, items().at(ordinal).content));
    }
    // For tests with the text box alone: after add_picture the count check fails.
    ViewRect box_on_screen() {
        EXPECT_EQ(items().size(), 1u);
        return item_on_screen(0);
    }
    PointerShape shape_at(ImVec2 at) {
        frames.shell.move_pointer(at);
        frames.frame();
        return frame_pointer_shape(ImGui::GetCurrentContext());
    }
    // The second frame, with the pointer resting on the same spot, lets anything carried over from
    // the click finish before a test reads the state.
    void click(ImVec2 at) {
        frames.shell.click(at);
        frames.frame();
        frames.shell.move_pointer(at);
        frames.frame();
    }
};

TEST(AddedItemPointer, CursorsOverEmptySpaceItemsAndHandles) {
    BoxOnPage f(PageTool::AddText);
    const ViewRect r = f.box_on_screen();
    const ImVec2 empty{r.min_x + 10, r.max_y + 30};
    EXPECT_EQ(f.shape_at(empty), PointerShape::Text);
    EXPECT_EQ(f.shape_at({r.min_x + 10, r.min_y + 10}), PointerShape::Move);
    EXPECT_EQ(f.shape_at({r.max_x, r.max_y}), PointerShape::Move) << "not selected: no handles";
    // Set directly, since a click on a text box would also open it for typing.
    tool_record<EditingTabRecord>(f.tab()).selected_added_item = AddedItemRef{0, 0};
    // Three points out on both axes is about 4.2 from the corner: within the 6 of a handle but
    // beyond the 2 of slack around the item, so the item itself can't answer here.
    EXPECT_EQ(f.shape_at({r.max_x + 3, r.max_y + 3}), PointerShape::ResizeNwSe);
    EXPECT_EQ(f.shape_at({r.min_x - 3, r.min_y - 3}), PointerShape::ResizeNwSe);
    EXPECT_EQ(f.shape_at({r.max_x + 3, r.min_y - 3}), PointerShape::ResizeNeSw);
    EXPECT_EQ(f.shape_at({r.min_x - 3, r.max_y + 3}), PointerShape::ResizeNeSw);
}

TEST(AddedItemPointer, TheEditToolOpensTextItemsButStartsNoBox) {
    BoxOnPage f(PageTool::EditText);
    const ViewRect r = f.box_on_screen();
    const ImVec2 empty{r.min_x + 10, r.max_y + 30};
    // Just the text shape is ruled out, because added_items_step sets no shape over empty space
    // with this tool.
    EXPECT_NE(f.shape_at(empty), PointerShape::Text);
    f.click(empty);
    EXPECT_FALSE(tool_record<EditingTabRecord>(f.tab()).added_text.draft)
        << "no new box with the edit tool";
    f.click({r.min_x + 10, r.min_y + 10});
    ASSERT_TRUE(tool_record<EditingTabRecord>(f.tab()).added_text.draft);
    EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).added_text.draft->existing,
              std::optional<std::uint64_t>(0));
    EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).added_text.draft->spec.text, "box");
}

TEST(AddedItemPointer, AClickSelectsTheItemUnderIt) {
    for (const PageTool tool : {PageTool::AddText, PageTool::EditText}) {
        SCOPED_TRACE(static_cast<int>(tool.kind));
        BoxOnPage f(tool);
        f.add_picture();
        ASSERT_EQ(f.items().size(), 2u);
        const ViewRect picture = f.item_on_screen(1);
        f.click({picture.min_x + 10, picture.min_y + 10});
        EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).selected_added_item, (AddedItemRef{0, 1}));
        EXPECT_FALSE(tool_record<EditingTabRecord>(f.tab()).added_text.draft)
            << "a picture opens no box";

        const ViewRect box = f.item_on_screen(0);
        f.click({box.min_x + 10, box.min_y + 10});
        ASSERT_TRUE(tool_record<EditingTabRecord>(f.tab()).added_text.draft);
        EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).added_text.draft->existing,
                  std::optional<std::uint64_t>(0));
        EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).selected_added_item, (AddedItemRef{0, 0}))
            << "the box opened is";

        // The box opened above is still a draft at this click, so the selection has to clear even
        // while a box is open.
        f.click({box.min_x + 10, box.max_y + 30});
        EXPECT_FALSE(tool_record<EditingTabRecord>(f.tab()).selected_added_item)
            << "empty space clears the selection";
    }
}

TEST(AddedItemPointer, TheEditToolMovesAnItemByADrag) {
    BoxOnPage f(PageTool::EditText);
    const ViewRect r = f.box_on_screen();
    // Nothing is selected yet, so no corner handle can answer and the press starts a move, not a
    // resize.
    const ImVec2 from{r.min_x + 20, r.min_y + 10};
    for (int step = 0; step <= 6; ++step) {
        f.frames.shell.hold_pointer(ImVec2(from.x + 5.0f * step, from.y));
        f.frames.frame();
    }
    // The change is made only once the button is up and then waits in the tab's pending edit, so
    // frames have to run before the new rectangle can be read.
    f.frames.shell.move_pointer(ImVec2(from.x + 30, from.y));
    f.frames.frame();
    f.frames.frame();
    const ViewRect moved = f.box_on_screen();
    EXPECT_NEAR(moved.min_x - r.min_x, 30, 1.0);
    EXPECT_NEAR(moved.min_y, r.min_y, 1.0);
    EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).selected_added_item, (AddedItemRef{0, 0}));
}

}  // namespace
}  // namespace ts::ui
