// The arrow keys moving the edit tool's selection, over real frames: one
// image over PDF (20, 120)–(60, 180) of a 200 × 200 page, selected as the
// image or as a page object, in a view zoomed in far enough to scroll.
#include "ui/editing/object_nudge.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <utility>
#include <vector>

#include "edit/testing/image_pages.hpp"
#include "engine/session_queries.hpp"
#include "engine/testing/session_files.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/object_selection.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/toolkit/keyboard_focus.hpp"

namespace ts::ui {
namespace {

// Selects which of the tab's two selection records select() fills, so that the same cases run
// against both.
enum class Target { Image, Objects };

using Presses = std::vector<std::pair<int, int>>;  // GLFW key, modifiers

// `app` refers into `frames`, so `frames` has to stay declared before it. The other helpers read
// through `app` and `id` on each call and keep no copies that an edit could leave stale.
struct NudgeFrames {
    AppFrames frames;
    App& app = frames.app;
    engine::DocumentId id = 0;

    explicit NudgeFrames(const std::string& file) {
        // The id has to be set before the tab is made, because session() looks the session up by
        // it and new_tab takes its page list from there.
        id = engine::testing::open_in(app.documents.engine, engine::testing::shared(file));
        app.documents.tabs.push_back(
            new_tab(id, session_pages(session()), app.documents.default_view));
        app.documents.active_tab = 0;
        app.workspace.page_tool = PageTool::EditText;
        // At this zoom the page overflows the view, so an arrow key that reached the view would
        // show up as a change in page_top().
        tab().view.zoom = 4.0f;
        tab().view.zoom_mode = ZoomMode::Custom;
        frames.start();
        frames.frame();
    }
    DocumentTab& tab() { return app.documents.tabs.at(0); }
    const engine::Session& session() { return *engine::find_session(app.documents.engine, id); }
    // Read from the engine each time, not from a selection record, so it tells where the image
    // lies after the edits applied so far.
    cos::Rect bounds() { return engine::page_images(session(), 0).at(0).bounds; }
    float page_top() { return tab().view.page_screen_rects.at(0).rect.min_y; }

    void select(Target target) {
        // The image record gets a mode and bounds, and its page and image index keep a new
        // record's defaults. The bounds have to be the current ones, since an image that no longer
        // lies there is dropped with a notice instead of moved.
        if (target == Target::Image) {
            ImageSelection& s = tool_record<EditingTabRecord>(tab()).image_selection;
            s = {};
            s.mode = ImageMode::Selected;
            s.bounds_at_selection = bounds();
            return;
        }
        ObjectSelection& s = tool_record<EditingTabRecord>(tab()).object_selection;
        const auto objects = engine::page_objects(session(), 0);
        // The ASSERT macros return from the enclosing function, which is why select() has to
        // return void.
        ASSERT_TRUE(objects.has_value());
        s.selected_boxes.clear();
        for (const PageObjectBox& box : *objects)
            if (box.source == edit::ObjectSource::Image) s.selected_boxes.push_back(box);
        ASSERT_EQ(s.selected_boxes.size(), 1u);
        // The page objects count as selected on a page when this flag is set and the page matches.
        // The document stamp is left alone: if it differs from the edit count,
        // keep_object_selection looks the box up again at the same place.
        s.selection_active = true;
        s.selection_page = 0;
    }
    // The presses in one frame, then one frame more for the selection to
    // follow the edit.
    void press(const Presses& presses) {
        // All presses are queued before the frame runs, so that one frame sees them together.
        for (const auto& [key, mods] : presses) frames.shell.press_shortcut(key, mods);
        frames.frame();
        frames.frame();
    }
};

struct Moved {
    double dx = 0, dy = 0;  // PDF space, y upward
};

// Compares the lower left corners, after checking that width and height stayed the same, so a
// resize cannot pass for a move.
Moved moved_between(const cos::Rect& before, const cos::Rect& after) {
    EXPECT_NEAR(after.x1 - after.x0, before.x1 - before.x0, 0.01) << "the size stays";
    EXPECT_NEAR(after.y1 - after.y0, before.y1 - before.y0, 0.01) << "the size stays";
    return {after.x0 - before.x0, after.y0 - before.y0};
}

TEST(ObjectNudge, ArrowKeysMoveTheSelectionByPointsInTheScreensDirections) {
    // Steps are 1 point, or 10 with Shift, and they add up within a frame: Left, Up and Shift+Up
    // give dx = -1 and dy = 1 + 10 = 11. Down is negative because PDF y points upward. In the view
    // turned by 90 the screen's right is the page's up, so Right gives (0, 1).
    const struct {
        const char* name;
        std::uint16_t view_rotation;
        Presses presses;
        Moved moved;
    } cases[] = {
        {"Right", 0, {{GLFW_KEY_RIGHT, 0}}, {1, 0}},
        {"Shift+Right", 0, {{GLFW_KEY_RIGHT, GLFW_MOD_SHIFT}}, {10, 0}},
        {"Right and Down in one frame", 0, {{GLFW_KEY_RIGHT, 0}, {GLFW_KEY_DOWN, 0}}, {1, -1}},
        {"Left, Up and Shift+Up in one frame",
         0,
         {{GLFW_KEY_LEFT, 0}, {GLFW_KEY_UP, 0}, {GLFW_KEY_UP, GLFW_MOD_SHIFT}},
         {-1, 11}},
        {"Right in a view turned a quarter", 90, {{GLFW_KEY_RIGHT, 0}}, {0, 1}},
    };
    for (const Target target : {Target::Image, Target::Objects}) {
        // The cases of one target share a document, so each starts where the last one left the
        // image. That is why the selection and `before` are taken anew in every case.
        NudgeFrames f(edit::testing::one_placed_image_pdf());
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << (target == Target::Image ? "image: " : "objects: ") << c.name);
            // The frame after the turn lets the page be laid out in its new direction before a key
            // is pressed.
            f.tab().view.view_rotation = c.view_rotation;
            f.frames.frame();
            f.select(target);
            f.frames.frame();
            const cos::Rect before = f.bounds();
            const float top = f.page_top();
            const std::uint64_t edits = f.session().edit_count;
            f.press(c.presses);
            // Several presses in a frame have to be summed into a single edit, not queued one by
            // one.
            EXPECT_EQ(f.session().edit_count, edits + 1) << "one step for the frame's presses";
            const Moved moved = moved_between(before, f.bounds());
            EXPECT_NEAR(moved.dx, c.moved.dx, 0.01);
            EXPECT_NEAR(moved.dy, c.moved.dy, 0.01);
            EXPECT_EQ(f.page_top(), top) << "the view did not scroll";
            EXPECT_FALSE(f.app.notice.notice) << f.app.notice.notice.value_or("");
        }
    }
}

TEST(ObjectNudge, TheSelectionFollowsEachStep) {
    // Both targets use this document, so the objects run begins 30 points to the right of where
    // the image run began.
    NudgeFrames f(edit::testing::one_placed_image_pdf());
    for (const Target target : {Target::Image, Target::Objects}) {
        SCOPED_TRACE(target == Target::Image ? "image" : "objects");
        f.select(target);
        f.frames.frame();
        const cos::Rect before = f.bounds();
        // As a held key repeats: a press in each frame.
        for (int i = 0; i < 3; ++i) {
            // With one frame per press, a step works only if the selection has already followed
            // the step before it. Three steps of 10 points give the 30 expected below, and the
            // frame after the loop leaves time for the last one.
            f.frames.shell.press_shortcut(GLFW_KEY_RIGHT, GLFW_MOD_SHIFT);
            f.frames.frame();
        }
        f.frames.frame();
        EXPECT_NEAR(moved_between(before, f.bounds()).dx, 30, 0.01);
        EXPECT_FALSE(f.app.notice.notice) << f.app.notice.notice.value_or("");
        if (target == Target::Image) {
            EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).image_selection.mode,
                      ImageMode::Selected);
            // Compared exactly, without a tolerance: the record has to hold the bounds the engine
            // now lists, not a sum worked out beside them.
            EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).image_selection.bounds_at_selection,
                      f.bounds());
        } else {
            ASSERT_EQ(tool_record<EditingTabRecord>(f.tab()).object_selection.selected_boxes.size(),
                      1u);
            EXPECT_EQ(
                tool_record<EditingTabRecord>(f.tab()).object_selection.selected_boxes[0].rect,
                f.bounds());
        }
        // Both records are emptied so that the next target is the only selection the keys can
        // move.
        tool_record<EditingTabRecord>(f.tab()).image_selection = {};
        clear_object_selection(tool_record<EditingTabRecord>(f.tab()).object_selection);
    }
}

TEST(ObjectNudge, NothingMovesWithAnotherToolWhileTheKeyboardIsElsewhereOrOnALockedDocument) {
    // A copy whose permissions deny modification, for the case where the arrow key must leave the
    // objects alone.
    const std::string locked =
        engine::testing::qpdf_copy(edit::testing::one_placed_image_pdf(), "--encrypt '' owner 256 --modify=none --");
    char typed[32] = "typed";
    const auto field = [&] {
        ImGui::Begin("field");
        // Focus is asked for only while no item is active, so a field that already has the
        // keyboard is not disturbed on later frames.
        if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
        ImGui::InputText("##field", typed, sizeof typed);
        ImGui::End();
    };
    const struct {
        const char* name;
        std::string file;
        PageTool tool;
        bool typing;
        bool focus_on_a_control;  // moved there by Tab
        // With the select tool or a locked document the Down key scrolls the view. While a field
        // or a control holds the keyboard it does neither.
        bool view_scrolls;        // the press stays the view's
    } cases[] = {
        {"the select tool", edit::testing::one_placed_image_pdf(), PageTool::Select, false, false, true},
        {"typing in a field", edit::testing::one_placed_image_pdf(), PageTool::EditText, true, false, false},
        {"a control holding the keyboard", edit::testing::one_placed_image_pdf(), PageTool::EditText, false, true,
         false},
        {"a document that may not be changed", locked, PageTool::EditText, false, false, true},
    };
    for (const Target target : {Target::Image, Target::Objects}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << (target == Target::Image ? "image, " : "objects, ") << c.name);
            NudgeFrames f(c.file);
            f.app.workspace.page_tool = c.tool;
            f.select(target);
            // The frame is put together here so that the extra field is drawn in the same ImGui
            // frame as the application.
            const auto frame = [&] {
                f.frames.shell.frame([&](ShellContext& context) {
                    frame_logic(f.app, context);
                    frame_ui(f.app, context);
                    if (c.typing) field();
                });
            };
            // A focus request takes effect on a later frame, so a few frames pass before the state
            // is checked.
            for (int i = 0; i < 4; ++i) frame();
            if (c.focus_on_a_control) {
                f.frames.shell.press_shortcut(GLFW_KEY_TAB, 0);
                frame();
                frame();
            }
            // Checks the setup itself. If the keyboard were not where the case says, an unmoved
            // image would prove nothing.
            ASSERT_EQ(ImGui::GetIO().WantTextInput, c.typing);
            ASSERT_EQ(keyboard_focus_shown(), c.focus_on_a_control);
            const cos::Rect before = f.bounds();
            const float top = f.page_top();
            f.frames.shell.press_shortcut(GLFW_KEY_DOWN, 0);
            frame();
            frame();
            const Moved moved = moved_between(before, f.bounds());
            EXPECT_EQ(moved.dx, 0);
            EXPECT_EQ(moved.dy, 0);
            // Scrolling down moves the page up on the screen, so its top gets a smaller y.
            EXPECT_EQ(f.page_top() < top, c.view_scrolls);
        }
    }
}

}  // namespace
}  // namespace ts::ui
