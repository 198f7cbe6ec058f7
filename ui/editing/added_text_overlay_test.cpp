// The add-text tool over real frames: a drag on an added text box moves it.
#include "ui/editing/added_text_overlay.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "edit/added_items.hpp"
#include "edit/testing/object_pages.hpp"
#include "ui/app/opening.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/documents.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

TEST(AddedTextOverlay, ADragOnABoxMovesItAndKeepsItsSize) {
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;
    open_paths(app, testing::write_pdf(folder.path() / "a.pdf", 1));
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    edit::AddedText box;
    box.text = "box";
    box.rect = {20, 50, 120, 80};  // on a 200 x 100 point page
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::AddText{box, 0}));
    const DocumentId document = app.documents.tabs[0].document_id;
    const auto listed = [&] {
        const std::vector<edit::AddedItem> items =
            edit::page_added_items(*session_of(app.documents, document)->document, 0);
        EXPECT_EQ(items.size(), 1u);
        return items.empty() ? edit::AddedText{} : std::get<edit::AddedText>(items[0].content);
    };
    // The engine fits the box's height to its text.
    const edit::AddedText placed = listed();
    app.workspace.page_tool = PageTool::AddText;
    frames.start();
    frames.frame();
    const DocumentTab& tab = app.documents.tabs[0];
    ASSERT_FALSE(tab.view.page_screen_rects.empty());
    const PageScreenRect& shown = tab.view.page_screen_rects.front();
    const PageInfo& info = tab.pages[0];
    const PageGeometry geometry{shown.rect, {info.width, info.height}, tab.view.view_rotation};
    const ViewRect on_screen = run_screen_rect(geometry, info, placed.rect);
    const ImVec2 from(on_screen.min_x + 20, (on_screen.min_y + on_screen.max_y) / 2);
    const float scale = shown.rect.width() / info.width;  // screen points per page point

    // Held down while the pointer goes 40 right and 20 down, then let go.
    for (int step = 0; step <= 8; ++step) {
        frames.shell.click(ImVec2(from.x + 5.0f * step, from.y + 2.5f * step));
        frames.frame();
    }
    frames.shell.move_pointer(ImVec2(from.x + 40, from.y + 20));
    frames.frame();
    frames.frame();

    const edit::AddedText moved = listed();
    EXPECT_NEAR(moved.rect[0] - placed.rect[0], 40 / scale, 0.5);
    EXPECT_NEAR(moved.rect[3] - placed.rect[3], -20 / scale, 0.5);
    EXPECT_DOUBLE_EQ(moved.rect[3] - moved.rect[1], placed.rect[3] - placed.rect[1])
        << "a moved box keeps its height";
    EXPECT_EQ(moved.text, "box");
    EXPECT_EQ(tab.selected_added_item, (AddedItemRef{0, 0}));
    EXPECT_FALSE(tab.added_text.item_drag);
    EXPECT_FALSE(tab.added_text.draft) << "a drag opens no editor";
    EXPECT_FALSE(tab.added_item_edit) << "no page without the item is held";
}

TEST(AddedTextOverlay, ANewBoxIsOneLineHighAndStopsAtThePageEdge) {
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;
    const auto path = folder.path() / "letter.pdf";  // 612 x 792 points
    std::ofstream(path, std::ios::binary) << edit::testing::object_page();
    open_paths(app, path.string());
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    app.workspace.page_tool = PageTool::AddText;
    app.panels.new_text_format.size = 10;
    frames.start();
    frames.frame();
    const DocumentTab& tab = app.documents.tabs[0];
    ASSERT_FALSE(tab.view.page_screen_rects.empty());
    const PageScreenRect& shown = tab.view.page_screen_rects.front();
    const PageInfo& info = tab.pages[0];
    const float scale = shown.rect.width() / info.width;  // screen points per page point
    struct Case {
        const char* name;
        float x;  // page units from the left
        double right;
    };
    for (const Case& c :
         {Case{"room for 200 points", 150, 350}, Case{"near the right edge", 500, 612}}) {
        SCOPED_TRACE(c.name);
        app.documents.tabs[0].added_text.draft.reset();
        const ImVec2 at(shown.rect.min_x + c.x * scale, shown.rect.min_y + 300 * scale);
        frames.shell.click(at);
        frames.frame();
        frames.shell.move_pointer(at);
        frames.frame();
        ASSERT_TRUE(tab.added_text.draft);
        const auto& rect = tab.added_text.draft->spec.rect;
        // The page lies on whole pixels: the click is within half a point.
        EXPECT_NEAR(rect[0], c.x, 0.5);
        EXPECT_NEAR(rect[2], c.right, 0.5);
        EXPECT_NEAR(rect[3] - rect[1], 12.0, 0.01) << "1.2 times the 10 point size";
        EXPECT_NEAR(rect[3], info.height - 300, 0.5);
    }
}

}  // namespace
}  // namespace ts::ui
