// Tab, Shift+Tab, Enter, Space and Escape on the frame's focus order.
#include "ui/toolkit/keyboard_focus.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/key_events.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {
namespace {

// Frames of a fresh context drawing `body`, the keyboard's ring shown before
// it and the focus keys taken after it, as the window shell and the App do.
struct FocusFrames {
    testing::HeadlessImGui imgui;
    FrameKeys keys;
    std::function<void()> body;

    void frame() {
        keys.begin_frame();
        imgui.frame([this] {
            show_keyboard_focus();
            body();
            take_focus_keys(keys);
        });
    }
    // Tab pressed, and the frame that takes it.
    void tab() {
        keys.record(GLFW_KEY_TAB, GLFW_PRESS, 0);
        frame();
    }
    ImGuiID focus() const { return ImGui::GetCurrentContext()->NavId; }
    // The focus after each of `count` Tabs.
    std::vector<ImGuiID> focus_after_tabs(int count) {
        std::vector<ImGuiID> order;
        for (int i = 0; i < count; ++i) {
            tab();
            order.push_back(focus());
        }
        return order;
    }
};

// `order` goes round `cycle`, from wherever the toolkit's focus let it start.
void expect_round(const std::vector<ImGuiID>& order, std::span<const ImGuiID> cycle) {
    ASSERT_FALSE(order.empty());
    const auto start = std::ranges::find(cycle, order[0]);
    ASSERT_NE(start, cycle.end());
    const auto first = static_cast<std::size_t>(start - cycle.begin());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], cycle[(first + i) % cycle.size()]) << "Tab " << i + 1;
}

// A window of four controls: our own item "own", ImGui's button "Plain",
// a text field "Field" and our own item "last"; a pop-up "menu" with two
// buttons while `menu_open`.
struct Controls : FocusFrames {
    std::array<char, 32> text{};
    bool menu_open = false;
    bool claim_tab = false;
    bool draw_last = true;
    // Set by the frame: what was pressed and the ids drawn.
    std::string pressed;
    ImGuiID own = 0, plain = 0, field = 0, last = 0, in_menu = 0, second_in_menu = 0;
    Response own_response, last_response;

    Controls() {
        ImGui::GetIO().KeyMap[ImGuiKey_Tab] = GLFW_KEY_TAB;
        body = [this] { draw(); };
    }

    void frame() {
        pressed.clear();
        FocusFrames::frame();
    }

    void draw() {
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("controls");
        own_response = interact("own", ImVec2(60, 20));
        own = own_response.id;
        if (own_response.clicked) pressed += "own ";
        if (ImGui::Button("Plain")) pressed += "plain ";
        plain = ImGui::GetItemID();
        ImGui::InputText("Field", text.data(), text.size());
        field = ImGui::GetItemID();
        if (draw_last) {
            last_response = interact("last", ImVec2(60, 20));
            last = last_response.id;
            if (last_response.clicked) pressed += "last ";
        }
        if (menu_open) ImGui::OpenPopup("menu");
        if (ImGui::BeginPopup("menu")) {
            if (ImGui::Button("One")) pressed += "one ";
            in_menu = ImGui::GetItemID();
            if (ImGui::Button("Two")) pressed += "two ";
            second_in_menu = ImGui::GetItemID();
            ImGui::EndPopup();
        }
        ImGui::End();
        if (claim_tab) claim_focus_key(ImGuiKey_Tab);
    }

    // A key press as the window shell hands it over: in the frame's key
    // events and in the toolkit's key state, so the toolkit's own Tab
    // between text fields runs too.
    void press(int key, int mods = 0) {
        keys.record(key, GLFW_PRESS, mods);
        ImGuiIO& io = ImGui::GetIO();
        io.KeyShift = (mods & GLFW_MOD_SHIFT) != 0;
        if (key == GLFW_KEY_TAB) io.KeysDown[io.KeyMap[ImGuiKey_Tab]] = true;
        frame();
        io.KeysDown[io.KeyMap[ImGuiKey_Tab]] = false;
        io.KeyShift = false;
        // The frame after, where what the keys asked for takes effect.
        frame();
    }

    // The first frames, then a click on the last control: Tab goes on
    // from the toolkit's focus, which a click moves and a new window sets.
    void start() {
        frame();
        testing::click_in_frames(last_response.rect.GetCenter(), [this] { frame(); });
    }
};

TEST(KeyboardFocus, TabAndShiftTabGoRoundTheControlsInTheOrderDrawn) {
    Controls c;
    c.start();
    EXPECT_FALSE(keyboard_focus_shown());
    const std::array<ImGuiID*, 4> forward = {&c.own, &c.plain, &c.field, &c.last};
    for (ImGuiID* expected : forward) {
        c.press(GLFW_KEY_TAB);
        EXPECT_EQ(c.focus(), *expected);
    }
    c.press(GLFW_KEY_TAB);
    EXPECT_EQ(c.focus(), c.own) << "Tab goes round from the last control to the first";
    c.press(GLFW_KEY_TAB, GLFW_MOD_SHIFT);
    EXPECT_EQ(c.focus(), c.last) << "Shift+Tab goes back round";
    c.press(GLFW_KEY_TAB, GLFW_MOD_SHIFT);
    EXPECT_EQ(c.focus(), c.field);
    EXPECT_TRUE(c.pressed.empty()) << "moving the focus presses nothing: " << c.pressed;
}

TEST(KeyboardFocus, TabReadsARowLeftToRightWhicheverWayItWasLaidOut) {
    FocusFrames f;
    // A button row laid out from its right end (OK first, then Cancel to
    // its left, as dialogs do), a taller field at the row's left, and a
    // control on the line below drawn first of all.
    struct Placed {
        const char* name;
        ImRect rect;
    };
    const std::array<Placed, 4> drawn = {{{"below", ImRect(20, 80, 80, 100)},
                                          {"ok", ImRect(300, 40, 360, 64)},
                                          {"cancel", ImRect(220, 40, 290, 64)},
                                          {"field", ImRect(20, 36, 200, 68)}}};
    std::array<ImGuiID, 4> ids{};
    f.body = [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 200));
        ImGui::Begin("row");
        for (std::size_t i = 0; i < drawn.size(); ++i)
            ids[i] = interact_rect(ImGui::GetID(drawn[i].name), drawn[i].rect).id;
        ImGui::End();
    };
    f.frame();
    const ImGuiID below = ids[0], ok = ids[1], cancel = ids[2], field = ids[3];
    const std::array<ImGuiID, 4> cycle = {field, cancel, ok, below};
    expect_round(f.focus_after_tabs(4), cycle);
}

// The window's layout: a bar along the top and, below it, a panel of two
// rows beside a document area of two, each a child area, and a rail at the
// right drawn as a window of its own before them all. Tab goes through the
// bar, the whole panel, the whole document area and then the rail, not row
// by row across the panels.
TEST(KeyboardFocus, SideBySideAreasAreGoneThroughOneAfterTheOther) {
    FocusFrames f;
    ImGuiID bar = 0, rail = 0;
    std::array<ImGuiID, 2> panel{}, document{};
    const auto area = [](const char* name, ImVec2 at, std::array<ImGuiID, 2>& ids) {
        ImGui::SetCursorScreenPos(at);
        ImGui::BeginChild(name, ImVec2(180, 200));
        ids[0] = interact("top", ImVec2(100, 20)).id;
        ImGui::Dummy(ImVec2(10, 60));
        ids[1] = interact("bottom", ImVec2(100, 20)).id;
        ImGui::EndChild();
    };
    f.body = [&] {
        ImGui::SetNextWindowPos(ImVec2(500, 40));
        ImGui::SetNextWindowSize(ImVec2(60, 200));
        ImGui::Begin("rail", nullptr, ImGuiWindowFlags_NoDecoration);
        rail = interact("rail-button", ImVec2(30, 30)).id;
        ImGui::End();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(480, 260));
        ImGui::Begin("main", nullptr, ImGuiWindowFlags_NoDecoration);
        bar = interact_rect(ImGui::GetID("bar"), ImRect(10, 5, 60, 30)).id;
        area("panel", ImVec2(0, 40), panel);
        // The document area's top control lies level with the panel's top.
        area("document", ImVec2(200, 40), document);
        ImGui::End();
    };
    f.frame();
    f.frame();
    const std::array<ImGuiID, 6> cycle = {bar, panel[0], panel[1], document[0], document[1], rail};
    expect_round(f.focus_after_tabs(7), cycle);
}

TEST(KeyboardFocus, AnInvisibleButtonIsAStopUnlessAddedUnderNoTabStop) {
    FocusFrames f;
    ImGuiID row = 0, page = 0;
    f.body = [&] {
        ImGui::Begin("rows");
        ImGui::InvisibleButton("row", ImVec2(100, 20));
        row = ImGui::GetItemID();
        ImGui::PushItemFlag(ImGuiItemFlags_NoTabStop, true);
        ImGui::InvisibleButton("page", ImVec2(100, 100));
        page = ImGui::GetItemID();
        ImGui::PopItemFlag();
        ImGui::End();
    };
    f.frame();
    EXPECT_EQ(f.focus_after_tabs(3), std::vector<ImGuiID>(3, row));
    EXPECT_NE(row, page);
}

TEST(KeyboardFocus, TabReachesAControlScrolledOutOfViewAndScrollsItIn) {
    FocusFrames f;
    std::array<Response, 10> rows{};
    ImGuiWindow* list = nullptr;
    f.body = [&] {
        ImGui::Begin("panel");
        ImGui::BeginChild("list", ImVec2(200, 70));
        list = ImGui::GetCurrentWindow();
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = interact(("row" + std::to_string(i)).c_str(), ImVec2(180, 20));
        ImGui::EndChild();
        ImGui::End();
    };
    f.frame();
    f.frame();
    ASSERT_FALSE(rows.back().rect.Overlaps(list->InnerClipRect)) << "the last row starts hidden";
    for (int i = 0; i < 12 && f.focus() != rows.back().id; ++i) f.tab();
    ASSERT_EQ(f.focus(), rows.back().id);
    f.frame();
    f.frame();
    EXPECT_GT(list->Scroll.y, 0.0f);
    EXPECT_TRUE(list->InnerClipRect.Contains(rows.back().rect)) << "Tab scrolled it into view";
    EXPECT_TRUE(rows.back().keyboard_focused);
}

// A row whose middle is a child area scrolled sideways, as the tab strip's
// list of tabs: Tab reads the row through the child, and passes the tab
// scrolled out beside the view (the strip's arrows reach it).
TEST(KeyboardFocus, ARowReadsThroughItsChildAreaAndPassesWhatIsScrolledOutBeside) {
    FocusFrames f;
    ImGuiID home = 0, open = 0;
    std::array<ImGuiID, 4> tabs{};
    f.body = [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(600, 60));
        ImGui::Begin("strip", nullptr, ImGuiWindowFlags_NoDecoration);
        home = interact_rect(ImGui::GetID("home"), ImRect(10, 10, 40, 40)).id;
        open = interact_rect(ImGui::GetID("open"), ImRect(500, 10, 560, 40)).id;
        ImGui::SetCursorScreenPos(ImVec2(100, 10));
        ImGui::BeginChild("tabs", ImVec2(300, 30), false, ImGuiWindowFlags_NoScrollbar);
        ImGui::SetScrollX(150);
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            ImGui::SameLine(0, 0);
            tabs[i] = interact(("tab" + std::to_string(i)).c_str(), ImVec2(150, 30)).id;
        }
        ImGui::EndChild();
        ImGui::End();
    };
    for (int i = 0; i < 3; ++i) f.frame();
    // Scrolled by 150, the first tab lies wholly left of the view, the last
    // wholly right of it.
    const std::array<ImGuiID, 4> cycle = {home, tabs[1], tabs[2], open};
    expect_round(f.focus_after_tabs(5), cycle);
}

TEST(KeyboardFocus, ATextFieldReachedIsTypedInAndTabLeavesItForTheNextControl) {
    Controls c;
    c.start();
    c.press(GLFW_KEY_TAB);
    c.press(GLFW_KEY_TAB);
    c.press(GLFW_KEY_TAB);
    EXPECT_EQ(ImGui::GetActiveID(), c.field) << "the field takes the typing";
    c.frame();
    EXPECT_TRUE(ImGui::GetIO().WantTextInput);
    c.press(GLFW_KEY_TAB);
    // The toolkit's own Tab would have gone on from the field to the next
    // text field (here round to itself): the control after it holds it.
    EXPECT_EQ(c.focus(), c.last);
    EXPECT_NE(ImGui::GetActiveID(), c.field);
    c.frame();
    EXPECT_EQ(c.focus(), c.last);
}

TEST(KeyboardFocus, EnterAndSpacePressTheFocusedControl) {
    Controls c;
    c.start();
    c.press(GLFW_KEY_TAB);
    c.keys.record(GLFW_KEY_ENTER, GLFW_PRESS, 0);
    c.frame();
    c.frame();
    EXPECT_EQ(c.pressed, "own ");
    EXPECT_TRUE(c.own_response.keyboard_focused) << "the ring stays after the press";
    c.press(GLFW_KEY_TAB);
    c.keys.record(GLFW_KEY_SPACE, GLFW_PRESS, 0);
    c.frame();
    c.frame();
    EXPECT_EQ(c.pressed, "plain ");
    // Space held down: its repeats press nothing more.
    c.keys.record(GLFW_KEY_SPACE, GLFW_REPEAT, 0);
    c.frame();
    c.frame();
    EXPECT_TRUE(c.pressed.empty()) << c.pressed;
}

TEST(KeyboardFocus, AClickedControlShowsNoRingAndAClickPutsTheKeyboardsRingAway) {
    Controls c;
    c.frame();
    const ImVec2 at = c.own_response.rect.GetCenter();
    testing::click_in_frames(at, [&] { c.frame(); });
    EXPECT_EQ(c.focus(), c.own) << "the toolkit keeps the focus on what was clicked";
    EXPECT_TRUE(c.own_response.has_focus);
    EXPECT_FALSE(c.own_response.keyboard_focused) << "a click shows no focus ring";
    EXPECT_FALSE(keyboard_focus_shown());

    c.press(GLFW_KEY_TAB);
    EXPECT_EQ(c.focus(), c.plain) << "Tab goes on from the clicked control";
    EXPECT_TRUE(keyboard_focus_shown());
    // A click on the window's empty part.
    testing::click_in_frames(ImVec2(300, 250), [&] { c.frame(); });
    EXPECT_FALSE(keyboard_focus_shown());
    c.keys.record(GLFW_KEY_ENTER, GLFW_PRESS, 0);
    c.frame();
    c.frame();
    EXPECT_TRUE(c.pressed.empty()) << "Enter without the ring presses nothing: " << c.pressed;
}

TEST(KeyboardFocus, EscapePutsTheRingAway) {
    Controls c;
    c.start();
    c.press(GLFW_KEY_TAB);
    ASSERT_TRUE(c.own_response.keyboard_focused);
    c.press(GLFW_KEY_ESCAPE);
    EXPECT_FALSE(c.own_response.keyboard_focused);
    EXPECT_FALSE(keyboard_focus_shown());
}

TEST(KeyboardFocus, AControlNoLongerDrawnHoldsNoRingAndLeavesEnterToOthers) {
    Controls c;
    c.start();
    c.press(GLFW_KEY_TAB, GLFW_MOD_SHIFT);
    c.press(GLFW_KEY_TAB);
    ASSERT_EQ(c.focus(), c.last);
    ASSERT_TRUE(keyboard_focus_shown());
    c.draw_last = false;
    c.frame();
    c.frame();
    EXPECT_FALSE(keyboard_focus_shown()) << "a page's Enter would be held by a gone control";
}

TEST(KeyboardFocus, AnOpenPopupKeepsTabAmongItsOwnControls) {
    Controls c;
    c.menu_open = true;
    c.frame();
    c.frame();
    c.press(GLFW_KEY_TAB);
    const ImGuiID first = c.focus();
    std::vector<ImGuiID> seen;
    for (int i = 0; i < 2; ++i) {
        c.press(GLFW_KEY_TAB);
        const ImGuiWindow* window = ImGui::GetCurrentContext()->NavWindow;
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->Flags & ImGuiWindowFlags_Popup) << "the focus stays in the pop-up";
        seen.push_back(c.focus());
    }
    EXPECT_NE(seen[0], first) << "Tab goes on to the pop-up's other button";
    EXPECT_EQ(seen[1], first) << "and round, past none of the window's controls";
    EXPECT_TRUE(first == c.in_menu || seen[0] == c.in_menu);
}

TEST(KeyboardFocus, DownAndUpGoThroughAnOpenMenuFromItsFirstEntry) {
    Controls c;
    c.menu_open = true;
    c.frame();
    c.frame();
    c.press(GLFW_KEY_DOWN);
    EXPECT_EQ(c.focus(), c.in_menu) << "the first Down takes the first entry";
    c.press(GLFW_KEY_DOWN);
    EXPECT_EQ(c.focus(), c.second_in_menu);
    c.press(GLFW_KEY_UP);
    EXPECT_EQ(c.focus(), c.in_menu);
    c.keys.record(GLFW_KEY_ENTER, GLFW_PRESS, 0);
    c.frame();
    c.frame();
    EXPECT_EQ(c.pressed, "one ");

    c.menu_open = false;
    ImGui::ClosePopupToLevel(0, true);
    c.frame();
    c.frame();
    c.press(GLFW_KEY_TAB);
    const ImGuiID before = c.focus();
    ASSERT_NE(before, 0u);
    c.press(GLFW_KEY_DOWN);
    EXPECT_EQ(c.focus(), before) << "with no menu open the arrows are the page's";
}

TEST(KeyboardFocus, ATabClaimedByTheDocumentLeavesTheFocusAlone) {
    Controls c;
    c.start();
    c.claim_tab = true;
    c.press(GLFW_KEY_TAB);
    EXPECT_FALSE(keyboard_focus_shown());
    EXPECT_NE(c.focus(), c.own) << "the focus order did not move the focus";
}

}  // namespace
}  // namespace ts::ui
