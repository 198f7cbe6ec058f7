/*
 * Runs the whole app in a simulated shell and checks the strip from outside: by clicking at
 * computed points, by reading the commands sent to the window, and by looking widgets up in the
 * recorded widget tree. The fixture's plan() repeats the strip's own width calculation, so that
 * tests know where the arrows and the list lie. Several tests draw extra frames because scrolling
 * and window commands follow a frame or more after the change that causes them.
 */
#include "ui/chrome/tab_strip.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ui/chrome/tab_layout.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/recorded_widgets.hpp"

namespace ts::ui {
namespace {

// The strip of a 1440-point window: 8 points of margin on the left, 10 on
// the right, the Home tab and its spacing before the tab list.
constexpr float kListLeft = 8.0f + 28.0f + 4.0f;
// The right-hand edge of the strip's content, 1430, from which the right-end group is laid out.
constexpr float kRight = 1440.0f - 10.0f;
constexpr float kMiddle = 19.0f;

class TabStrip : public ::testing::Test {
  protected:
    AppFrames frames;

    // Two-digit numbers keep the names equally long, so the tabs come out about equally wide.
    void open(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            frames.add_document(fmt::format("document-{:02}.pdf", i));
    }
    // The frame between moving and clicking lets the widget under the pointer become hovered. The
    // two afterwards cover the click and what the strip applies only a frame later, such as an
    // arrow's scroll target.
    void click(ImVec2 at) {
        frames.shell.move_pointer(at);
        frames.frame();
        frames.shell.click(at);
        frames.frame();
        frames.frame();
    }
    // Matches the drawn strip only with the Combine files tab closed and no leading window
    // buttons, since it counts neither. Every tab must still have its document, as the titles are
    // dereferenced.
    TabRowPlan plan(std::size_t trailing = 0) {
        std::vector<float> widths;
        for (std::size_t i = 0; i < frames.app.documents.tabs.size(); ++i) {
            widths.push_back(tab_width(*tab_title(frames.app.documents, i)));
        }
        return plan_tab_row(
            widths, kRight - kListLeft - reserved_right_width(trailing) - open_button_width());
    }
};

TEST_F(TabStrip, TitlesComeFromTheEngine) {
    open(2);
    EXPECT_EQ(tab_title(frames.app.documents, 1), std::optional<std::string>("document-01.pdf"));
    EXPECT_FALSE(tab_title(frames.app.documents, 2).has_value());
    // Closes the session but leaves its tab in the list, so the index is valid and the title is
    // still absent.
    engine::close_session(frames.app.documents.engine, frames.app.documents.tabs[0].document_id);
    EXPECT_FALSE(tab_title(frames.app.documents, 0).has_value());
}

TEST_F(TabStrip, WidthsForZeroOneTenAndTwentyDocuments) {
    frames.start();
    struct Case {
        std::size_t documents;
        bool arrows;
        bool capped;
    };
    // 1440 points leave about 1150 for the list: ten tabs of about 165 no
    // longer fit, and the cap then stays at the narrowest width.
    for (const Case c : {Case{0, false, false}, Case{1, false, false}, Case{10, true, true},
                         Case{20, true, true}}) {
        // Empties only the tab list. Sessions of earlier cases stay in the engine but add no
        // widths.
        frames.app.documents.tabs.clear();
        open(c.documents);
        frames.frame();
        const TabRowPlan p = plan();
        EXPECT_EQ(p.arrows, c.arrows) << c.documents;
        EXPECT_EQ(p.max_tab_width.has_value(), c.capped) << c.documents;
    }
    // Still the twenty-document case. Ten tabs of about 165 already need 1650 + 36 = 1686 points,
    // far beyond the room, so the cap stops at 180 and arrows take over.
    EXPECT_EQ(plan().max_tab_width, std::optional<float>(180.0f));

    // Six long titles fit once the widest are narrowed.
    frames.app.documents.tabs.clear();
    for (int i = 0; i < 6; ++i) {
        frames.add_document(fmt::format("A rather long document title number {}.pdf", i));
    }
    frames.frame();
    const TabRowPlan p = plan();
    EXPECT_FALSE(p.arrows);
    ASSERT_TRUE(p.max_tab_width.has_value());
    // The cap lies strictly between the narrowest width and the natural one: the titles are cut
    // just enough to do without arrows.
    EXPECT_GT(*p.max_tab_width, 180.0f);
    EXPECT_LT(*p.max_tab_width, tab_width("A rather long document title number 0.pdf"));
}

TEST_F(TabStrip, ClickingATabActivatesItAndHomeGoesHome) {
    open(3);
    frames.start();
    const float first = tab_width("document-00.pdf");
    // Three tabs need no arrows, so the list starts right at kListLeft. The point lies 20 points
    // into the second tab, past the first and the gap of 4.
    click(ImVec2(kListLeft + first + 4.0f + 20.0f, kMiddle));
    EXPECT_EQ(frames.app.documents.active_tab, std::optional<std::size_t>(1));
    // The window title follows the active tab, and one more frame makes sure it has been sent.
    frames.frame();
    EXPECT_EQ(frames.titles_sent().back(), "document-01.pdf - Tessolan Local");
    // The middle of the Home icon, which is 28 wide and starts at 8.
    click(ImVec2(8.0f + 14.0f, kMiddle));
    EXPECT_FALSE(frames.app.documents.active_tab.has_value());
}

TEST_F(TabStrip, RightArrowScrollsOneTabAndLeftArrowStartsDisabled) {
    open(20);
    frames.start();
    const TabRowPlan p = plan();
    ASSERT_TRUE(p.arrows);
    // The arrows are 24 wide, so 12 is half of one. The list starts after the left arrow and its
    // gap, at 40 + 24 + 4 = 68.
    const float left_arrow = kListLeft + 12.0f;
    const float list_left = kListLeft + 24.0f + 4.0f;
    const float right_arrow = list_left + p.room + 4.0f + 12.0f;
    // At offset 0 the left arrow does nothing: the first tab is still first.
    click(ImVec2(left_arrow, kMiddle));
    click(ImVec2(list_left + 10.0f, kMiddle));
    EXPECT_EQ(frames.app.documents.active_tab, std::optional<std::size_t>(0));
    // Cleared so that the final check can be met only by the click after scrolling, and drawn once
    // so the strip records the change first.
    frames.app.documents.active_tab.reset();
    frames.frame();
    click(ImVec2(right_arrow, kMiddle));
    frames.frame();
    // One step of 184 points: the second tab now starts the list.
    click(ImVec2(list_left + 10.0f, kMiddle));
    EXPECT_EQ(frames.app.documents.active_tab, std::optional<std::size_t>(1));
}

// The tab brought into view is centred in the list by its own middle.
TEST_F(TabStrip, ATabBroughtIntoViewIsCentredInTheList) {
    open(20);
    frames.start();
    const TabRowPlan p = plan();
    ASSERT_TRUE(p.arrows);
    const float list_centre = kListLeft + 24.0f + 4.0f + p.room / 2.0f;
    // The order makes the list scroll back as well as forward. All three lie far enough from both
    // ends for the list to centre them: the middle of tab 4 is at about 4 * 169 + 82 = 758, more
    // than half the room.
    for (const std::size_t k : {std::size_t{9}, std::size_t{4}, std::size_t{12}}) {
        frames.app.documents.active_tab = k;
        // The first frame notices the new active tab and requests the scroll; the second is drawn
        // with it.
        frames.frame();
        frames.frame();
        const testing::RecordedWidgets shown =
            testing::recorded_widgets(frames.shell.context().imgui(), [&] { frames.frame(); });
        const std::string title = fmt::format("document-{:02}.pdf", k);
        const WidgetNode* tab = shown.only(WidgetRole::Tab, title);
        ASSERT_NE(tab, nullptr) << title;
        EXPECT_NEAR(testing::centre_of(*tab).x, list_centre, 1.5f) << title;
    }
}

TEST_F(TabStrip, WindowButtonsAndDecorations) {
    frames.app.chrome.window_controls = WindowControls{
        {}, {WindowButton::Minimize, WindowButton::MaximizeRestore, WindowButton::Close}};
    frames.start();
    // Collects each decoration command in order, so comparing with a one-element list also proves
    // that it was sent once and not every frame.
    const auto decorations = [&] {
        std::vector<bool> sent;
        for (const ViewportCommand& c : frames.shell.sent()) {
            if (const auto* d = std::get_if<command::SetDecorations>(&c)) sent.push_back(d->on);
        }
        return sent;
    };
    EXPECT_EQ(decorations(), std::vector<bool>{false});
    frames.shell.sent().clear();
    // With no leading buttons, the last trailing one, Close, sits at the right edge, and 12 points
    // in falls inside it.
    click(ImVec2(kRight - 12.0f, kMiddle));
    EXPECT_EQ(std::count_if(frames.shell.sent().begin(), frames.shell.sent().end(),
                            [](const ViewportCommand& c) {
                                return std::holds_alternative<command::Close>(c);
                            }),
              1);
    // Emptied so that only commands caused by the switch to the system's title bar are counted.
    frames.shell.sent().clear();
    frames.app.chrome.system_title_bar = true;
    frames.frame();
    frames.frame();
    EXPECT_EQ(decorations(), std::vector<bool>{true});
}

// The document tabs are tabs named by their full titles, an edited one
// saying so, selected while active; the window buttons are buttons named
// by their tooltips. A click where the tree puts one does its work.
TEST_F(TabStrip, TabsAndWindowButtonsTellTheWidgetTreeTheirNames) {
    frames.app.chrome.window_controls = WindowControls{
        {}, {WindowButton::Minimize, WindowButton::MaximizeRestore, WindowButton::Close}};
    open(2);
    const std::string long_title = "a title long enough to be cut short on its tab.pdf";
    frames.add_document(long_title);
    frames.app.documents.active_tab = 1;
    // Marked as edited in the session itself, which is what adds the suffix to the tab's name in
    // the tree.
    session_of(frames.app.documents, frames.app.documents.tabs[2].document_id)->dirty = true;
    frames.start();
    const testing::RecordedWidgets shown =
        testing::recorded_widgets(frames.shell.context().imgui(), [&] { frames.frame(); });
    // The button that both maximizes and restores is called Maximize here, as the window is not
    // maximized.
    for (const char* name : {"Minimize", "Maximize", "Close"})
        EXPECT_NE(shown.only(WidgetRole::Button, name), nullptr) << name;
    const WidgetNode* first = shown.only(WidgetRole::Tab, "document-00.pdf");
    const WidgetNode* active = shown.only(WidgetRole::Tab, "document-01.pdf");
    // The name holds the full title although the tab shows it shortened.
    const WidgetNode* edited = shown.only(WidgetRole::Tab, long_title + " (edited)");
    ASSERT_TRUE(first && active && edited);
    EXPECT_EQ(first->selected, false);
    EXPECT_EQ(active->selected, true);
    EXPECT_EQ(edited->selected, false);
    const WidgetNode* minimize = shown.only(WidgetRole::Button, "Minimize");
    ASSERT_NE(minimize, nullptr);

    click(testing::centre_of(*first));
    EXPECT_EQ(frames.app.documents.active_tab, std::optional<std::size_t>(0));
    frames.shell.sent().clear();
    click(testing::centre_of(*minimize));
    EXPECT_EQ(std::count_if(frames.shell.sent().begin(), frames.shell.sent().end(),
                            [](const ViewportCommand& c) {
                                const auto* minimized = std::get_if<command::SetMinimized>(&c);
                                return minimized && minimized->on;
                            }),
              1);
}

// Every tab's close box is a button named after its tab; a click where the
// widget tree puts one closes that tab.
TEST_F(TabStrip, CloseBoxesAreButtonsNamedByTheirTabs) {
    open(3);
    frames.start();
    const testing::RecordedWidgets shown =
        testing::recorded_widgets(frames.shell.context().imgui(), [&] { frames.frame(); });
    for (const char* title : {"document-00.pdf", "document-01.pdf", "document-02.pdf"}) {
        const WidgetNode* close = shown.only(WidgetRole::Button, std::string("Close ") + title);
        ASSERT_NE(close, nullptr) << title;
        EXPECT_TRUE(close->clickable && close->focusable);
    }
    // Closes the middle tab, so a wrong index would show in the two titles left. The loop above
    // has already established that this node exists.
    click(testing::centre_of(*shown.only(WidgetRole::Button, "Close document-01.pdf")));
    ASSERT_EQ(frames.app.documents.tabs.size(), 2u);
    EXPECT_EQ(tab_title(frames.app.documents, 0), std::optional<std::string>("document-00.pdf"));
    EXPECT_EQ(tab_title(frames.app.documents, 1), std::optional<std::string>("document-02.pdf"));
}

TEST_F(TabStrip, ThemeButtonCyclesAndRightClickOnlyOpensTheMenu) {
    frames.start();
    // The theme button is the last item of the right-end group here, as there are no window
    // buttons, and 14 is half its width.
    const ImVec2 theme(kRight - 14.0f, kMiddle);
    // Starts at 2 to cover the wrap: the first click gives 0 and the second gives 1.
    frames.app.settings.theme = 2;
    click(theme);
    EXPECT_EQ(frames.app.settings.theme, 0);
    click(theme);
    EXPECT_EQ(frames.app.settings.theme, 1);
    // The right button is set in ImGui's input directly and held for one frame. The theme must
    // stay at 1 while a popup opens.
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = theme;
    io.MouseDown[1] = true;
    frames.frame();
    io.MouseDown[1] = false;
    frames.frame();
    frames.frame();
    EXPECT_EQ(frames.app.settings.theme, 1);
    EXPECT_FALSE(ImGui::GetCurrentContext()->OpenPopupStack.empty());
}

}  // namespace
}  // namespace ts::ui
