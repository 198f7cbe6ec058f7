// The add-text tool over real frames: a drag on an added text box moves it.
#include "ui/editing/added_text_overlay.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "edit/added_items.hpp"
#include "edit/testing/object_pages.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// The whole scenario runs once per tool, with a new folder, app and file, so nothing from the
// first drag can reach the second. The box goes in as an edit, is dragged over real frames, then
// is read back and compared with where it stood before.
TEST(AddedTextOverlay, ADragOnABoxMovesItAndKeepsItsSize) {
    for (const PageTool tool : {PageTool::AddText, PageTool::EditText}) {
        SCOPED_TRACE(tool == PageTool::AddText ? "the add-text tool" : "the edit tool");
        TestFolder folder;
        AppFrames frames;
        App& app = frames.app;
        open_paths(area_scope(app), testing::write_pdf(folder.path() / "a.pdf", 1));
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        edit::AddedText box;
        box.text = "box";
        box.rect = {20, 50, 120, 80};  // on a 200 x 100 point page
        ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::AddText{box, 0}));
        const DocumentId document = app.documents.tabs[0].document_id;
        // Lists the items at the time of the call, so the same lambda serves before and after the
        // drag. On an empty list it fails the expectation and returns a blank box instead of
        // reading items[0].
        const auto listed = [&] {
            const std::vector<edit::AddedItem> items =
                edit::page_added_items(*session_of(app.documents, document)->document, 0);
            EXPECT_EQ(items.size(), 1u);
            return items.empty() ? edit::AddedText{} : std::get<edit::AddedText>(items[0].content);
        };
        // The engine fits the box's height to its text.
        const edit::AddedText placed = listed();
        app.workspace.page_tool = tool;
        frames.start();
        frames.frame();
        const DocumentTab& tab = app.documents.tabs[0];
        // The page's place on screen is read after a frame has run, and front() on an empty list
        // would be undefined, so the test stops here if there is none.
        ASSERT_FALSE(tab.view.page_screen_rects.empty());
        const PageScreenRect& shown = tab.view.page_screen_rects.front();
        const PageInfo& info = tab.pages[0];
        const PageGeometry geometry{shown.rect, {info.width, info.height}, tab.view.view_rotation};
        const ViewRect on_screen = run_screen_rect(geometry, info, placed.rect);
        // Twenty pixels in from the left edge and halfway down keeps the press off the corners,
        // where a drag would resize the box instead of moving it.
        const ImVec2 from(on_screen.min_x + 20, (on_screen.min_y + on_screen.max_y) / 2);
        const float scale = shown.rect.width() / info.width;  // screen points per page point

        // Held down while the pointer goes 40 right and 20 down, then let go.
        const std::uint64_t edits = session_of(app.documents, document)->edit_count;
        // Step 8 ends 8 * 5 = 40 right and 8 * 2.5 = 20 down. A frame runs after each step, so the
        // overlay sees the button stay down between positions.
        for (int step = 0; step <= 8; ++step) {
            frames.shell.click(ImVec2(from.x + 5.0f * step, from.y + 2.5f * step));
            frames.frame();
            // Step 1 is about 5.6 pixels from the press and step 2 about 11.2. The first two steps
            // are left unchecked, as a press that has barely moved need not count as a drag yet.
            if (step > 1) {
                EXPECT_TRUE(tool_record<EditingTabRecord>(tab).added_text.item_drag)
                    << "the drag follows the pointer";
            }
        }
        // The release happens at the point the last step reached, so it adds no distance of its
        // own.
        frames.shell.move_pointer(ImVec2(from.x + 40, from.y + 20));
        frames.frame();
        frames.frame();
        // The counter was read before the press, so this also rules out an edit for each frame of
        // the drag.
        EXPECT_EQ(session_of(app.documents, document)->edit_count, edits + 1) << "one edit";

        const edit::AddedText moved = listed();
        EXPECT_NEAR(moved.rect[0] - placed.rect[0], 40 / scale, 0.5);
        // Screen y grows downwards and page y upwards, so 20 pixels down lowers the top edge,
        // hence the minus sign.
        EXPECT_NEAR(moved.rect[3] - placed.rect[3], -20 / scale, 0.5);
        // The height is compared with the box as first listed, not with the 30 points asked for,
        // because the engine had already refitted it.
        EXPECT_DOUBLE_EQ(moved.rect[3] - moved.rect[1], placed.rect[3] - placed.rect[1])
            << "a moved box keeps its height";
        EXPECT_EQ(moved.text, "box");
        EXPECT_EQ(tool_record<EditingTabRecord>(tab).selected_added_item, (AddedItemRef{0, 0}));
        EXPECT_FALSE(tool_record<EditingTabRecord>(tab).added_text.item_drag);
        EXPECT_FALSE(tool_record<EditingTabRecord>(tab).added_text.draft)
            << "a drag opens no editor";
        EXPECT_FALSE(tool_record<EditingTabRecord>(tab).added_item_edit)
            << "no page without the item is held";
    }
}

// An app with one open page that carries one added item, with the add-text tool chosen and a frame
// already drawn. Member order matters: app refers into frames, so frames must be constructed
// first, and folder is destroyed last, after the app that opened a file in it.
struct OnePageAddText {
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;
    explicit OnePageAddText(
        std::string_view box = "/Kind /Text /Text (box) /Rect [0 0 100 20]") {
        const auto path = folder.path() / "letter.pdf";  // 612 x 792 points
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before open_paths reads it.
        std::ofstream(path, std::ios::binary) << edit::testing::object_page("", box);
        open_paths(area_scope(app), path.string());
        app.workspace.page_tool = PageTool::AddText;
        // Set before the first frame. A new box takes its line height from this size: 10 points
        // gives a box 12 high.
        app.panels.new_text_format.size = 10;
        frames.start();
        frames.frame();
    }
    DocumentTab& tab() { return app.documents.tabs.at(0); }
    const engine::Session& session() { return *session_of(app.documents, tab().document_id); }
    // Page units from the top left to the screen.
    ImVec2 at(float x, float y_down) {
        const PageScreenRect& shown = tab().view.page_screen_rects.at(0);
        // One scale serves both axes, and the view is taken to be unrotated. On a page drawn at
        // twice its size, (150, 400) lands 300 right of and 800 below the page's top left corner
        // on screen.
        const float scale = shown.rect.width() / tab().pages[0].width;
        return {shown.rect.min_x + x * scale, shown.rect.min_y + y_down * scale};
    }
    void click(ImVec2 p) {
        // A press in one frame and its release in the next, at the same point, make a click. The
        // last frame lets what the release started show up in the state.
        frames.shell.click(p);
        frames.frame();
        frames.shell.move_pointer(p);
        frames.frame();
        frames.frame();
    }
    // A box being typed whose field no longer has the keyboard.
    void open_box(const char* text) {
        TextBoxDraft draft;
        draft.page = 0;
        // Matching the current counter makes the draft look freshly opened, so finishing it is not
        // held back as a box that changed underneath. Leaving existing empty makes it a new box.
        draft.opened_at_edit = session().edit_count;
        draft.spec.text = text;
        draft.spec.size = 10;
        // One line of 10 point text, 12 high, with its top 792 - 692 = 100 below the page top.
        // That is well clear of the tests' click at 400 down and of the default box in the bottom
        // left corner.
        draft.spec.rect = {100, 680, 300, 692};
        draft.focus_request = false;
        tool_record<EditingTabRecord>(tab()).added_text.draft = draft;
    }
    std::vector<std::string> item_texts() {
        std::vector<std::string> texts;
        // Pictures fail the get_if and are skipped, so positions in the result match item ordinals
        // only on a page without pictures.
        for (const edit::AddedItem& item : edit::page_added_items(*session().document, 0))
            if (const auto* text = std::get_if<edit::AddedText>(&item.content))
                texts.push_back(text->text);
        return texts;
    }
};

TEST(AddedTextOverlay, AClickOnEmptySpaceFinishesTheTypedBoxAndOpensANewOne) {
    OnePageAddText f;
    ASSERT_EQ(f.tab().pages.size(), 1u);
    f.open_box("first note");
    // Read after open_box, since putting a draft in the tab's record is not an edit. The one edit
    // counted below is then the click finishing that draft.
    const std::uint64_t edits = f.session().edit_count;
    f.click(f.at(150, 400));
    EXPECT_EQ(f.session().edit_count, edits + 1);
    EXPECT_EQ(f.item_texts(), (std::vector<std::string>{"box", "first note"}));
    ASSERT_TRUE(tool_record<EditingTabRecord>(f.tab()).added_text.draft)
        << "a new box opens where the click was";
    const TextBoxDraft& next = *tool_record<EditingTabRecord>(f.tab()).added_text.draft;
    EXPECT_FALSE(next.existing);
    EXPECT_EQ(next.spec.text, "");
    EXPECT_NEAR(next.spec.rect[0], 150, 0.5);
    // The click sets the top edge, and page y counts from the bottom: 792 - 400 = 392.
    EXPECT_NEAR(next.spec.rect[3], 792 - 400, 0.5);
    // A newly written box normally becomes the selected item, but here another box is already open
    // for typing, so nothing may be selected.
    EXPECT_FALSE(tool_record<EditingTabRecord>(f.tab()).selected_added_item);
}

TEST(AddedTextOverlay, AnUndrawableBoxStaysOpenWithTheKeyboardOnAClickElsewhere) {
    OnePageAddText f;
    f.open_box("\xE5\xAD\x97");  // not in the PDF text fonts
    const std::uint64_t edits = f.session().edit_count;
    f.click(f.at(150, 400));
    // The field takes the keyboard a frame after it asks for it.
    for (int i = 0; i < 2; ++i) f.frames.frame();
    EXPECT_EQ(f.session().edit_count, edits) << "nothing written";
    EXPECT_EQ(f.item_texts(), std::vector<std::string>{"box"});
    ASSERT_TRUE(tool_record<EditingTabRecord>(f.tab()).added_text.draft);
    EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).added_text.draft->spec.text, "\xE5\xAD\x97")
        << "the typed box stays";
    // A box started by the click would have its left edge near 150, so 100 shows that this is
    // still the old draft.
    EXPECT_NEAR(tool_record<EditingTabRecord>(f.tab()).added_text.draft->spec.rect[0], 100, 0.01)
        << "no new box";
    // open_box switched the focus request off, so the field can have the keyboard here only if the
    // refused finish asked for it.
    EXPECT_TRUE(ImGui::GetIO().WantTextInput) << "its field has the keyboard again";
}

TEST(AddedTextOverlay, AClickOnTheSelectedBoxsCornerHandleOnlySelectsIt) {
    // A box on [100 600 200 620]: its top right corner is 200 from the left
    // and 172 down.
    struct Case {
        const char* name;
        float x, y_down;  // page units
        int clicks;
        bool opens;
    };
    // From the top the box spans 172 to 192, so (150, 182) is its centre and (199, 173) lies one
    // unit inside the top right corner.
    for (const Case& c : {Case{"a click away from the corners", 150, 182, 1, true},
                          Case{"a click on the top right handle", 199, 173, 1, false},
                          Case{"a double click on that handle", 199, 173, 2, true}}) {
        SCOPED_TRACE(c.name);
        OnePageAddText f("/Kind /Text /Text (box) /Rect [100 600 200 620]");
        // Selected beforehand, because the handle cases are about a box that is already selected.
        tool_record<EditingTabRecord>(f.tab()).selected_added_item = AddedItemRef{0, 0};
        for (int i = 0; i < c.clicks; ++i) f.click(f.at(c.x, c.y_down));
        EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).added_text.draft.has_value(), c.opens);
        if (tool_record<EditingTabRecord>(f.tab()).added_text.draft) {
            // Ordinal 0 means that the listed box was opened, not a new one on top of it.
            EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).added_text.draft->existing, 0u);
        }
        EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).selected_added_item, (AddedItemRef{0, 0}))
            << "the box stays selected";
    }
}

TEST(AddedTextOverlay, ANewBoxIsOneLineHighAndStopsAtThePageEdge) {
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;
    const auto path = folder.path() / "letter.pdf";  // 612 x 792 points
    std::ofstream(path, std::ios::binary) << edit::testing::object_page();
    open_paths(area_scope(app), path.string());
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
        // The expected right edge is the smaller of x + 200 and the page width: 150 gives 350,
        // while 500 would give 700 and stops at 612.
        double right;
    };
    for (const Case& c :
         {Case{"room for 200 points", 150, 350}, Case{"near the right edge", 500, 612}}) {
        SCOPED_TRACE(c.name);
        // Without this the second click would also have to finish the box left open by the first
        // case.
        tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft.reset();
        const ImVec2 at(shown.rect.min_x + c.x * scale, shown.rect.min_y + 300 * scale);
        frames.shell.click(at);
        frames.frame();
        frames.shell.move_pointer(at);
        frames.frame();
        ASSERT_TRUE(tool_record<EditingTabRecord>(tab).added_text.draft);
        const auto& rect = tool_record<EditingTabRecord>(tab).added_text.draft->spec.rect;
        // The page lies on whole pixels: the click is within half a point.
        EXPECT_NEAR(rect[0], c.x, 0.5);
        EXPECT_NEAR(rect[2], c.right, 0.5);
        EXPECT_NEAR(rect[3] - rect[1], 12.0, 0.01) << "1.2 times the 10 point size";
        EXPECT_NEAR(rect[3], info.height - 300, 0.5);
    }
}

}  // namespace
}  // namespace ts::ui
