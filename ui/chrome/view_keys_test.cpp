/*
 * Feeds key presses through headless ImGui frames and checks what they do to a tab, then tests the
 * key mapping and the typed page field by direct calls. The fixture's run records the presses,
 * starts the key frame and calls view_shortcuts inside an ImGui frame; a test then reads the
 * DocumentTab, or the events still unconsumed in keys. The big table builds a new tab for each
 * row, while the ImGui context and the key record are shared by its rows. Page numbers in tab
 * state count from zero, so page 4 is the fifth page.
 */
#include "ui/chrome/view_keys.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/key_events.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {
namespace {

constexpr int kCtrl = GLFW_MOD_CONTROL;
constexpr int kShift = GLFW_MOD_SHIFT;

// A US layout: the keys produce what is printed on them.
std::string_view us_layout(int key) {
    // Keys outside this list, such as the keypad's, give no character, so view_key has to tell
    // them by their key code.
    switch (key) {
        case GLFW_KEY_EQUAL:
            return "=";
        case GLFW_KEY_MINUS:
            return "-";
        case GLFW_KEY_0:
            return "0";
        case GLFW_KEY_1:
            return "1";
        case GLFW_KEY_2:
            return "2";
        case GLFW_KEY_LEFT_BRACKET:
            return "[";
        case GLFW_KEY_RIGHT_BRACKET:
            return "]";
        default:
            return "";
    }
}

// A German layout: "+" has its own key where the US "]" sits, "ß" where "-" is.
std::string_view german_layout(int key) {
    // The keys not listed fall through to the US table, so the digits and "=" stay where they were
    // while "]" and "-" move.
    switch (key) {
        case GLFW_KEY_RIGHT_BRACKET:
            return "+";
        case GLFW_KEY_MINUS:
            return "ß";
        case GLFW_KEY_SLASH:
            return "-";
        default:
            return us_layout(key);
    }
}

// One key going down, with the GLFW modifier bits that this press alone carries. Releases are not
// recorded.
struct Press {
    int key = 0;
    int mods = 0;
};

// A tab of ten pages at zoom 1.0, fitted to the width. The expected values below start from these
// defaults, so changing one changes many rows.
DocumentTab ten_pages(std::uint64_t current = 4, bool continuous = true) {
    DocumentTab tab = new_tab(1, testing::pages_of(10), {1.0f, ZoomMode::FitWidth, false, continuous});
    tab.view.current_page = current;
    // No canvas is drawn here, so the geometry the shortcuts read is filled in by hand. The 600
    // height gives the PageDown distance, and the middle of the 800 by 600 view gives the zoom
    // anchor.
    tab.view.visible_rect = {0, 0, 800, 600};
    tab.view.viewport_size = {800, 600};
    // The page's top lies 200 above the view's top and its bottom is not inside the view, so a
    // single arrow key scrolls and does not turn the page.
    tab.view.page_screen_rects = {{current, {0, -200, 800, 800}}};
    return tab;
}

// GoogleTest makes a new fixture for each test, so the flags start false. Within one test, focus,
// an open menu and key state carry over from one run to the next.
class ViewKeys : public ::testing::Test {
  protected:
    testing::HeadlessImGui imgui;
    // Still holds the frame's events after run returns, which lets tests count the ones the
    // shortcuts left unconsumed.
    FrameKeys keys;
    bool field_focused = false;
    bool menu_open = false;
    bool with_control = false;  // a button drawn, and the keyboard's focus keys taken

    // One frame with these presses; Ctrl is held when a press holds it.
    void run(DocumentTab& tab, const std::vector<Press>& presses, std::uint8_t speed = 1,
             KeyCharacter layout = us_layout) {
        // ImGui sees one modifier state for the whole frame, the union of all presses, while each
        // recorded event keeps its own modifiers. Ctrl+PageUp with a plain ArrowDown therefore
        // sets KeyCtrl, yet the arrow's event has no Ctrl.
        int held = 0;
        for (const Press& p : presses) {
            keys.record(p.key, GLFW_PRESS, p.mods);
            held |= p.mods;
        }
        // Comes after the recording, so that these presses belong to the frame about to run.
        keys.begin_frame();
        ImGuiIO& io = ImGui::GetIO();
        io.KeyCtrl = (held & kCtrl) != 0;
        io.KeyShift = (held & kShift) != 0;
        imgui.frame([&] {
            // Set inside the frame because ImGui works this flag out anew when a frame starts,
            // which would overwrite an earlier value.
            if (field_focused) io.WantTextInput = true;
            if (menu_open) ImGui::OpenPopup("menu");
            view_shortcuts(tab, keys, speed, layout);
            // ImGui closes a popup that is not submitted in a frame, so this runs each time.
            // EndPopup may only follow a BeginPopup that returned true.
            if (ImGui::BeginPopup("menu")) ImGui::EndPopup();
            if (with_control) {
                ImGui::Begin("controls");
                interact("control", ImVec2(40, 20));
                ImGui::End();
                // Runs after view_shortcuts, so the shortcuts see a frame's keys before the focus
                // handling does.
                take_focus_keys(keys);
            }
        });
    }
};

// A table row: setup changes the fresh tab, the presses run in one frame, and check reads the
// result. The speed comes last so that rows can leave it out; a line is 20 at speed 0, 40 at 1 and
// 80 at 2.
struct Case {
    const char* name;
    std::vector<Press> presses;
    std::function<void(DocumentTab&)> setup;
    std::function<void(const DocumentTab&)> check;
    std::uint8_t speed = 1;
};

// Rows without a setup need a real function, because the loop calls setup unchecked and an empty
// std::function would throw.
void no_setup(DocumentTab&) {}

TEST_F(ViewKeys, EachKeyChangesTheTabAsItShould) {
    // Declared outside the table because several checks capture it by reference and run later, in
    // the loop. The 0.0 stands for the page's top.
    const ScrollRequest top_of_4{4, 0.0f};
    const std::vector<Case> cases = {
        // Ctrl with "+" on a US keyboard, the shifted "=": Ctrl+Shift+"+".
        {"Ctrl+Shift+= only rotates", {{GLFW_KEY_EQUAL, kCtrl | kShift}}, no_setup,
         [&](const DocumentTab& t) {
             // The zoom staying at 1.0 shows that the press was not also taken as Ctrl+=, which
             // would have made it 1.25. The next row starts at 270 and ends at 0, so the angle
             // wraps at 360.
             EXPECT_EQ(t.view.view_rotation, 90);
             EXPECT_EQ(t.view.zoom, 1.0f);
             EXPECT_EQ(t.view.scroll_request, top_of_4);
         }},
        {"Ctrl+Shift+keypad plus rotates", {{GLFW_KEY_KP_ADD, kCtrl | kShift}},
         [](DocumentTab& t) { t.view.view_rotation = 270; },
         [](const DocumentTab& t) { EXPECT_EQ(t.view.view_rotation, 0); }},
        {"Ctrl+Shift+keypad plus only rotates", {{GLFW_KEY_KP_ADD, kCtrl | kShift}}, no_setup,
         [&](const DocumentTab& t) {
             EXPECT_EQ(t.view.view_rotation, 90);
             EXPECT_EQ(t.view.zoom, 1.0f);
             EXPECT_EQ(t.view.scroll_request, top_of_4);
         }},
        {"Ctrl+Shift+Minus turns back", {{GLFW_KEY_MINUS, kCtrl | kShift}}, no_setup,
         [](const DocumentTab& t) {
             // A turn back from 0 gives 270 and not -90, and rotating keeps the fit mode.
             EXPECT_EQ(t.view.view_rotation, 270);
             EXPECT_EQ(t.view.zoom_mode, ZoomMode::FitWidth);
         }},
        {"Ctrl+= zooms in", {{GLFW_KEY_EQUAL, kCtrl}}, no_setup,
         [](const DocumentTab& t) {
             // One step goes from 1.0 to 1.25 and leaves the fit mode for Custom. The step down
             // goes to 0.75, not to 1/1.25 = 0.8, so page zoom does not divide by the factor that
             // the organizer's grid uses.
             EXPECT_EQ(t.view.zoom, 1.25f);
             EXPECT_EQ(t.view.zoom_mode, ZoomMode::Custom);
         }},
        {"Ctrl+keypad plus zooms in", {{GLFW_KEY_KP_ADD, kCtrl}}, no_setup,
         [](const DocumentTab& t) { EXPECT_EQ(t.view.zoom, 1.25f); }},
        {"Ctrl+Alt+= still zooms", {{GLFW_KEY_EQUAL, kCtrl | GLFW_MOD_ALT}}, no_setup,
         [](const DocumentTab& t) { EXPECT_EQ(t.view.zoom, 1.25f); }},
        {"Ctrl+Super+= is not the view's", {{GLFW_KEY_EQUAL, kCtrl | GLFW_MOD_SUPER}}, no_setup,
         [](const DocumentTab& t) { EXPECT_EQ(t.view.zoom, 1.0f); }},
        {"two presses in a frame act once", {{GLFW_KEY_EQUAL, kCtrl}, {GLFW_KEY_EQUAL, kCtrl}},
         no_setup, [](const DocumentTab& t) { EXPECT_EQ(t.view.zoom, 1.25f); }},
        {"Ctrl+Minus zooms out", {{GLFW_KEY_MINUS, kCtrl}}, no_setup,
         [](const DocumentTab& t) { EXPECT_EQ(t.view.zoom, 0.75f); }},
        {"Ctrl+0 fits the page", {{GLFW_KEY_0, kCtrl}}, no_setup,
         [&](const DocumentTab& t) {
             // Fitting also asks for the top of the current page, unlike the plain zoom to 100 %
             // in the next row.
             EXPECT_EQ(t.view.zoom_mode, ZoomMode::FitPage);
             EXPECT_EQ(t.view.scroll_request, top_of_4);
         }},
        {"Ctrl+1 is 100 %", {{GLFW_KEY_1, kCtrl}},
         [](DocumentTab& t) { t.view.zoom = 2.5f; },
         [](const DocumentTab& t) {
             EXPECT_EQ(t.view.zoom, 1.0f);
             EXPECT_EQ(t.view.zoom_mode, ZoomMode::Custom);
             // A failed ASSERT leaves this lambda only, which guards the dereference below; the
             // remaining rows still run.
             ASSERT_TRUE(t.view.zoom_anchor.has_value());
             // The anchor is the middle of the view: half of 800 by 600.
             EXPECT_EQ(t.view.zoom_anchor->offset, (ViewPoint{400, 300}));
         }},
        {"Ctrl+2 fits the width", {{GLFW_KEY_2, kCtrl}},
         [](DocumentTab& t) { t.view.zoom_mode = ZoomMode::Custom; },
         [&](const DocumentTab& t) {
             EXPECT_EQ(t.view.zoom_mode, ZoomMode::FitWidth);
             EXPECT_EQ(t.view.scroll_request, top_of_4);
         }},
        {"organizer: Ctrl+= zooms the grid only", {{GLFW_KEY_EQUAL, kCtrl}},
         [](DocumentTab& t) {
             // With the organizer open the step multiplies the grid's zoom: 2.0 * 1.25 = 2.5. The
             // result goes to grid_zoom_pending, and the page zoom stays as it was.
             t.page_grid = true;
             t.grid_zoom = 2.0f;
         },
         [](const DocumentTab& t) {
             EXPECT_EQ(t.grid_zoom_pending, 2.5f);
             EXPECT_EQ(t.view.zoom, 1.0f);
         }},
        {"organizer: Ctrl+Minus", {{GLFW_KEY_MINUS, kCtrl}},
         [](DocumentTab& t) { t.page_grid = true; },
         [](const DocumentTab& t) { EXPECT_EQ(t.grid_zoom_pending, 1.0f / 1.25f); }},
        {"organizer: Ctrl+0 wins over Ctrl+= and leaves the page zoom",
         {{GLFW_KEY_EQUAL, kCtrl}, {GLFW_KEY_0, kCtrl}},
         [](DocumentTab& t) {
             t.page_grid = true;
             t.grid_zoom = 3.0f;
         },
         [](const DocumentTab& t) {
             // Ctrl+= alone would have asked for 3.75, so 1.0 shows that the reset wins, although
             // its press came second. The pages keep their fit mode and get no scroll request.
             EXPECT_EQ(t.grid_zoom_pending, 1.0f);
             EXPECT_EQ(t.view.zoom_mode, ZoomMode::FitWidth);
             EXPECT_FALSE(t.view.scroll_request.has_value());
         }},
        {"organizer: Ctrl+2 still acts on the pages", {{GLFW_KEY_2, kCtrl}},
         [](DocumentTab& t) {
             // The organizer takes over the zoom steps and the reset, but not the fit to width.
             // Starting from Custom makes the change visible.
             t.page_grid = true;
             t.view.zoom_mode = ZoomMode::Custom;
         },
         [](const DocumentTab& t) { EXPECT_EQ(t.view.zoom_mode, ZoomMode::FitWidth); }},
        {"Ctrl+[ goes back", {{GLFW_KEY_LEFT_BRACKET, kCtrl}},
         [](DocumentTab& t) { t.view.back_history = {1, 2}; },
         [](const DocumentTab& t) {
             // The newest entry is at the end: from {1, 2} page 2 is taken, 1 stays, and the page
             // left behind, 4, goes onto the forward list.
             EXPECT_EQ(t.view.current_page, 2u);
             EXPECT_EQ(t.view.back_history, (std::vector<std::uint64_t>{1}));
             EXPECT_EQ(t.view.forward_history, (std::vector<std::uint64_t>{4}));
             EXPECT_EQ(t.view.scroll_request, (ScrollRequest{2, 0.0f}));
         }},
        {"Ctrl+] goes forward, capped at the last page", {{GLFW_KEY_RIGHT_BRACKET, kCtrl}},
         [](DocumentTab& t) { t.view.forward_history = {40}; },
         [](const DocumentTab& t) {
             // Entry 40 lies beyond the ten pages, so the step lands on the last index, 9. The
             // entry is used up all the same.
             EXPECT_EQ(t.view.current_page, 9u);
             EXPECT_EQ(t.view.back_history, (std::vector<std::uint64_t>{4}));
             EXPECT_TRUE(t.view.forward_history.empty());
         }},
        {"Home records and goes to the first page", {{GLFW_KEY_HOME, 0}},
         [](DocumentTab& t) { t.view.forward_history = {7}; },
         [](const DocumentTab& t) {
             // A jump to another page records the page it left and drops the forward list, as a
             // new path begins there.
             EXPECT_EQ(t.view.current_page, 0u);
             EXPECT_EQ(t.view.back_history, (std::vector<std::uint64_t>{4}));
             EXPECT_TRUE(t.view.forward_history.empty());
         }},
        {"Home on the first page only scrolls", {{GLFW_KEY_HOME, 0}},
         [](DocumentTab& t) {
             t.view.current_page = 0;
             t.view.forward_history = {7};
         },
         [](const DocumentTab& t) {
             // Already being on page 0 means no jump: the back list stays empty, the forward list
             // survives, and only the scroll to the top is asked for.
             EXPECT_TRUE(t.view.back_history.empty());
             EXPECT_EQ(t.view.forward_history, (std::vector<std::uint64_t>{7}));
             EXPECT_EQ(t.view.scroll_request, (ScrollRequest{0, 0.0f}));
         }},
        {"End keeps at most 200 history entries", {{GLFW_KEY_END, 0}},
         [](DocumentTab& t) { t.view.back_history.assign(200, 1); t.view.back_history[0] = 3; },
         [](const DocumentTab& t) {
             // The setup fills 200 entries and marks the oldest with a 3. Recording page 4 would
             // make 201, so the oldest is dropped: the front becomes 1 and the back 4.
             EXPECT_EQ(t.view.current_page, 9u);
             ASSERT_EQ(t.view.back_history.size(), 200u);
             EXPECT_EQ(t.view.back_history.front(), 1u);
             EXPECT_EQ(t.view.back_history.back(), 4u);
         }},
        {"ArrowRight turns the page", {{GLFW_KEY_RIGHT, 0}}, no_setup,
         [](const DocumentTab& t) { EXPECT_EQ(t.view.current_page, 5u); }},
        {"ArrowLeft turns back", {{GLFW_KEY_LEFT, 0}}, no_setup,
         [](const DocumentTab& t) { EXPECT_EQ(t.view.current_page, 3u); }},
        {"PageDown in a continuous view scrolls by the view height less 40",
         {{GLFW_KEY_PAGE_DOWN, 0}}, no_setup,
         [](const DocumentTab& t) {
             // The distance is 600 - 40 = 560, and the page number is left alone. Presses within
             // one frame add up: three make 1680, and down, up, down comes to 560. A view only 50
             // high would leave 10, so the distance has a floor of 40.
             EXPECT_EQ(t.view.current_page, 4u);
             EXPECT_EQ(t.view.pending_scroll_y, 560.0f);
         }},
        {"Three PageDowns of one frame scroll three views' worth at once",
         {{GLFW_KEY_PAGE_DOWN, 0}, {GLFW_KEY_PAGE_DOWN, 0}, {GLFW_KEY_PAGE_DOWN, 0}}, no_setup,
         [](const DocumentTab& t) { EXPECT_EQ(t.view.pending_scroll_y, 3 * 560.0f); }},
        {"Two PageDowns and a PageUp of one frame scroll one view's worth",
         {{GLFW_KEY_PAGE_DOWN, 0}, {GLFW_KEY_PAGE_UP, 0}, {GLFW_KEY_PAGE_DOWN, 0}}, no_setup,
         [](const DocumentTab& t) { EXPECT_EQ(t.view.pending_scroll_y, 560.0f); }},
        {"Three ArrowRights of one frame turn three pages",
         {{GLFW_KEY_RIGHT, 0}, {GLFW_KEY_RIGHT, 0}, {GLFW_KEY_RIGHT, 0}}, no_setup,
         [](const DocumentTab& t) { EXPECT_EQ(t.view.current_page, 7u); }},
        {"Two ArrowDowns of one frame scroll two lines", {{GLFW_KEY_DOWN, 0}, {GLFW_KEY_DOWN, 0}},
         no_setup, [](const DocumentTab& t) { EXPECT_EQ(t.view.pending_scroll_y, 80.0f); }},
        {"PageUp in a short continuous view scrolls by 40", {{GLFW_KEY_PAGE_UP, 0}},
         [](DocumentTab& t) { t.view.viewport_size.height = 50; },
         [](const DocumentTab& t) { EXPECT_EQ(t.view.pending_scroll_y, -40.0f); }},
        {"Ctrl+PageDown turns the page instead", {{GLFW_KEY_PAGE_DOWN, kCtrl}}, no_setup,
         [](const DocumentTab& t) {
             EXPECT_EQ(t.view.current_page, 5u);
             EXPECT_EQ(t.view.pending_scroll_y, 0.0f);
         }},
        {"Ctrl+PageUp turns back and stops", {{GLFW_KEY_PAGE_UP, kCtrl}, {GLFW_KEY_DOWN, 0}},
         no_setup,
         [](const DocumentTab& t) {
             // Turning the page by Ctrl+PageUp ends the key handling for the frame. Otherwise the
             // ArrowDown beside it would have left 40 in pending_scroll_y.
             EXPECT_EQ(t.view.current_page, 3u);
             EXPECT_EQ(t.view.pending_scroll_y, 0.0f);
         }},
        {"PageDown in a paged view turns the page", {{GLFW_KEY_PAGE_DOWN, 0}},
         [](DocumentTab& t) { t.view.continuous = false; },
         [](const DocumentTab& t) {
             // Without continuous scrolling the key needs no Ctrl to turn the page, and nothing is
             // left to scroll.
             EXPECT_EQ(t.view.current_page, 5u);
             EXPECT_EQ(t.view.pending_scroll_y, 0.0f);
         }},
        {"ArrowDown scrolls a line at slow speed", {{GLFW_KEY_DOWN, 0}}, no_setup,
         [](const DocumentTab& t) { EXPECT_EQ(t.view.pending_scroll_y, 20.0f); }, 0},
        {"ArrowUp scrolls a line at fast speed", {{GLFW_KEY_UP, 0}}, no_setup,
         [](const DocumentTab& t) { EXPECT_EQ(t.view.pending_scroll_y, -80.0f); }, 2},
        {"ArrowDown at the bottom edge of a paged view turns the page", {{GLFW_KEY_DOWN, 0}},
         [](DocumentTab& t) {
             t.view.continuous = false;
             // The page's bottom now lies inside the 600 high view, so there is nothing more of
             // the page to reveal below.
             t.view.page_screen_rects = {{4, {0, -400, 800, 590}}};
         },
         [](const DocumentTab& t) {
             EXPECT_EQ(t.view.current_page, 5u);
             // The page turns and the line of 40 is still added.
             EXPECT_EQ(t.view.pending_scroll_y, 40.0f);
         }},
        {"ArrowDown above the bottom edge only scrolls", {{GLFW_KEY_DOWN, 0}},
         [](DocumentTab& t) { t.view.continuous = false; },
         [](const DocumentTab& t) {
             // The default rectangle does not end inside the view, so the same key in the same
             // paged view stays on page 4.
             EXPECT_EQ(t.view.current_page, 4u);
             EXPECT_EQ(t.view.pending_scroll_y, 40.0f);
         }},
        {"ArrowUp at the top edge shows the previous page's bottom", {{GLFW_KEY_UP, 0}},
         [](DocumentTab& t) {
             t.view.continuous = false;
             // The page's top is at 10, below the view's top at 0, which counts as being at the
             // top edge.
             t.view.page_screen_rects = {{4, {0, 10, 800, 1000}}};
         },
         [](const DocumentTab& t) {
             EXPECT_EQ(t.view.current_page, 3u);
             // The 1.0 asks for the bottom of page 3, so that reading upwards goes on from where
             // page 4 began. A 0.0 would skip to that page's top.
             EXPECT_EQ(t.view.scroll_request, (ScrollRequest{3, 1.0f}));
             EXPECT_EQ(t.view.pending_scroll_y, -40.0f);
         }},
        {"Escape ends a drag under way before anything else", {{GLFW_KEY_ESCAPE, 0}},
         [](DocumentTab& t) {
             // All three things that Escape can end are present, so the check shows the order: one
             // press ends the drag and leaves the selection and the find bar for later presses.
             t.view.find = FindState{};
             t.view.text_selection = TextSelection{4, RunSelection{0, 3}};
             t.page_tools.area_drag = {true, 4, {10, 10}};
         },
         [](const DocumentTab& t) {
             EXPECT_FALSE(t.page_tools.area_drag.active);
             EXPECT_TRUE(t.view.text_selection.has_value());
             EXPECT_TRUE(t.view.find.has_value());
         }},
        {"Escape drops the text selection first", {{GLFW_KEY_ESCAPE, 0}},
         [](DocumentTab& t) {
             t.view.find = FindState{};
             t.view.text_selection = TextSelection{4, RunSelection{0, 3}};
         },
         [](const DocumentTab& t) {
             // With no drag under way the selection goes next, and the find bar outlives this
             // press.
             EXPECT_FALSE(t.view.text_selection.has_value());
             EXPECT_TRUE(t.view.find.has_value());
         }},
        {"Escape then closes the find bar", {{GLFW_KEY_ESCAPE, 0}},
         [](DocumentTab& t) {
             t.view.find = FindState{};
             // A query that has been typed does not keep the bar from closing.
             t.view.find->query = "a";
         },
         [](const DocumentTab& t) { EXPECT_FALSE(t.view.find.has_value()); }},
        {"Ctrl+F opens the find bar and asks for focus", {{GLFW_KEY_F, kCtrl}}, no_setup,
         [](const DocumentTab& t) {
             // Guards the two dereferences below, since find is empty until the shortcut creates
             // it.
             ASSERT_TRUE(t.view.find.has_value());
             EXPECT_TRUE(t.view.find->focus_request);
             EXPECT_TRUE(t.view.find->input.empty());
         }},
    };
    // Each row gets its own tab, but the frames run on in the same ImGui context, so a row must
    // not leave a popup or focus behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentTab tab = ten_pages();
        c.setup(tab);
        run(tab, c.presses, c.speed);
        c.check(tab);
    }
}

// Matches on pages 1, 6 and 8, with the middle one current. The view itself is still on page 4, so
// a step to a match shows up as a page change.
DocumentTab with_matches() {
    DocumentTab tab = ten_pages();
    tab.view.find = FindState{};
    tab.view.find->matches = {{1, 0, 1}, {6, 0, 1}, {8, 0, 1}};
    tab.view.find->current_match = 1;
    return tab;
}

TEST_F(ViewKeys, CtrlShiftGTakesThePreviousMatchAndLeavesCtrlG) {
    DocumentTab tab = with_matches();
    // Both presses fall in one frame. The one with Shift steps from match 1 to 0, on page 1; had
    // the plain one acted too, the step would have been undone.
    run(tab, {{GLFW_KEY_G, kCtrl | kShift}, {GLFW_KEY_G, kCtrl}});
    EXPECT_EQ(tab.view.find->current_match, 0u);
    EXPECT_EQ(tab.view.current_page, 1u);
    int unconsumed_plain = 0;
    for (const KeyEvent& e : keys.events())
        if (!e.consumed && e.key == GLFW_KEY_G && e.mods == kCtrl) ++unconsumed_plain;
    // The plain Ctrl+G is left unconsumed in the record rather than swallowed along with the
    // other.
    EXPECT_EQ(unconsumed_plain, 1);

    // Alone in a frame, Ctrl+G steps forward again, from match 0 to 1.
    run(tab, {{GLFW_KEY_G, kCtrl}});
    EXPECT_EQ(tab.view.find->current_match, 1u);
}

TEST_F(ViewKeys, AFocusedFieldKeepsOnlyTheFindKeys) {
    field_focused = true;
    DocumentTab tab = with_matches();
    // Of these five presses only Ctrl+F and Ctrl+G may act while a text field has the keyboard.
    run(tab, {{GLFW_KEY_F, kCtrl}, {GLFW_KEY_G, kCtrl}, {GLFW_KEY_EQUAL, kCtrl},
              {GLFW_KEY_ESCAPE, 0}, {GLFW_KEY_END, 0}});
    ASSERT_TRUE(tab.view.find.has_value());
    EXPECT_TRUE(tab.view.find->focus_request);
    // Ctrl+G moved from match 1 to 2, whose page is 8. End would have gone to page 9.
    EXPECT_EQ(tab.view.find->current_match, 2u);
    EXPECT_EQ(tab.view.zoom, 1.0f);
    EXPECT_EQ(tab.view.current_page, 8u);  // the match's page, not the last
    // The field still gets Escape and the zoom key.
    int left_for_widgets = 0;
    for (const KeyEvent& e : keys.events()) left_for_widgets += e.consumed ? 0 : 1;
    // Five presses less the two find keys: the zoom key, Escape and End.
    EXPECT_EQ(left_for_widgets, 3);
}

TEST_F(ViewKeys, AnOpenMenuKeepsTheArrowsPagingAndEscapeButNotTheZoom) {
    DocumentTab tab = ten_pages();
    menu_open = true;
    run(tab, {});  // the menu opens
    run(tab, {{GLFW_KEY_DOWN, 0}, {GLFW_KEY_PAGE_DOWN, 0}, {GLFW_KEY_END, 0},
              {GLFW_KEY_ESCAPE, 0}, {GLFW_KEY_EQUAL, kCtrl}});
    // ArrowDown and PageDown would each have left a scroll here, and End would have changed the
    // page below.
    EXPECT_EQ(tab.view.pending_scroll_y, 0.0f);
    EXPECT_EQ(tab.view.current_page, 4u);
    EXPECT_GT(tab.view.zoom, 1.0f) << "Ctrl+= still zooms";
    int left_for_the_menu = 0;
    for (const KeyEvent& e : keys.events()) left_for_the_menu += e.consumed ? 0 : 1;
    // Five presses less Ctrl+=, the only one consumed.
    EXPECT_EQ(left_for_the_menu, 4);
}

TEST_F(ViewKeys, AControlTheKeyboardMovedToHoldsThePagesKeys) {
    DocumentTab tab = ten_pages();
    with_control = true;
    // The control has to be drawn once before Tab has something to move to.
    run(tab, {});
    run(tab, {{GLFW_KEY_TAB, 0}});
    // One more frame lets the focus that Tab moved take effect before it is checked.
    run(tab, {});
    ASSERT_TRUE(keyboard_focus_shown());
    run(tab, {{GLFW_KEY_DOWN, 0}, {GLFW_KEY_RIGHT, 0}, {GLFW_KEY_EQUAL, kCtrl}});
    EXPECT_EQ(tab.view.pending_scroll_y, 0.0f);
    EXPECT_EQ(tab.view.current_page, 4u);
    // Unlike an open menu, a control with keyboard focus also holds back the zoom key.
    EXPECT_EQ(tab.view.zoom, 1.0f);
}

TEST_F(ViewKeys, PlusWorksWhereTheLayoutGivesItItsOwnKey) {
    DocumentTab tab = ten_pages();
    // The character decides, not the position: this key goes forward on a US layout but zooms in
    // here. The empty forward list by itself would not show this; the zoom does.
    run(tab, {{GLFW_KEY_RIGHT_BRACKET, kCtrl}}, 1, german_layout);
    EXPECT_EQ(tab.view.zoom, 1.25f);
    EXPECT_TRUE(tab.view.forward_history.empty());
    // The slash position prints "-" here and steps back from 1.25 to 1.0, since the tab is kept
    // between the runs.
    run(tab, {{GLFW_KEY_SLASH, kCtrl}}, 1, german_layout);
    EXPECT_EQ(tab.view.zoom, 1.0f);
    run(tab, {{GLFW_KEY_MINUS, kCtrl}}, 1, german_layout);  // "ß" is no zoom key
    EXPECT_EQ(tab.view.zoom, 1.0f);
}

TEST(ViewKey, KeypadKeysAndUnknownLayoutsFallBackToTheirPositions) {
    // A layout that knows no character at all, which leaves only the key code to go by.
    const auto nothing = [](int) { return std::string_view(); };
    EXPECT_EQ(view_key(GLFW_KEY_KP_ADD, us_layout), ViewKey::Plus);
    EXPECT_EQ(view_key(GLFW_KEY_KP_SUBTRACT, us_layout), ViewKey::Minus);
    EXPECT_EQ(view_key(GLFW_KEY_KP_0, us_layout), ViewKey::Digit0);
    EXPECT_EQ(view_key(GLFW_KEY_EQUAL, nothing), ViewKey::Equals);
    EXPECT_EQ(view_key(GLFW_KEY_LEFT_BRACKET, nothing), ViewKey::LeftBracket);
    EXPECT_EQ(view_key(GLFW_KEY_A, nothing), ViewKey::Other);
    // A character from the layout goes before the position: this position alone would be the right
    // bracket.
    EXPECT_EQ(view_key(GLFW_KEY_RIGHT_BRACKET, german_layout), ViewKey::Plus);
}

TEST(TypedPage, NamesAPageByNumberOrLabel) {
    // Only the first four pages have labels, so the others can be named by number only.
    const std::vector<std::string> labels = {"i", "ii", "iii", "iv", "", "", "", "", "", ""};
    struct Case {
        std::string typed;
        bool named;
        std::uint64_t page;  // current page afterwards (starts at 2)
    };
    // Typed numbers count from one, so "7" gives index 6. "IV" finds the label "iv" whatever the
    // case, and outer blanks are trimmed, including the no-break and ideographic spaces. The
    // number ending in 617 is 2^64 + 1, which would wrap round to 1 in 64 bits, so it has to be
    // refused and not wrapped.
    const Case cases[] = {
        {" 7 ", true, 6},   {"+7", true, 6},   {"IV", true, 3},   {"iii", true, 2},
        {"0", false, 2},    {"-3", false, 2},  {"7a", false, 2},  {"", false, 2},
        {"+", false, 2},    {"-", false, 2},   {"11", false, 2},  {"+0", false, 2},
        {"18446744073709551617", false, 2},   {"99999999999999999999", false, 2},
        {"\u00a05\u3000", true, 4},           {"10", true, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DocumentTab tab = ten_pages(2);
        EXPECT_EQ(go_to_typed_page(tab, c.typed, labels), c.named);
        EXPECT_EQ(tab.view.current_page, c.page);
        // "iii" names page 2, where the tab already is: that succeeds but records no history, the
        // same as a refused text.
        if (c.named && c.page != 2) {
            EXPECT_EQ(tab.view.back_history, (std::vector<std::uint64_t>{2}));
            EXPECT_EQ(tab.view.scroll_request, (ScrollRequest{c.page, 0.0f}));
        } else {
            EXPECT_TRUE(tab.view.back_history.empty());
        }
    }
}

TEST(TypedPage, TheCurrentLabelAsShownChangesNothing) {
    DocumentTab tab = ten_pages(3);
    const std::vector<std::string> labels(10);
    // "4" is exactly what the field shows for index 3, so it is accepted without even a scroll.
    EXPECT_TRUE(go_to_typed_page(tab, "4", labels));
    EXPECT_FALSE(tab.view.scroll_request.has_value());
    EXPECT_TRUE(go_to_typed_page(tab, " 4", labels));  // trimmed: a jump to the same page
    EXPECT_EQ(tab.view.scroll_request, (ScrollRequest{3, 0.0f}));
    EXPECT_TRUE(tab.view.back_history.empty());
}

}  // namespace
}  // namespace ts::ui
