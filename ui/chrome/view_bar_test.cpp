// The view bar in headless frames over a tab of ten pages: the zoom field,
// the fit toggle, rotation, the page and history steps, the current-page
// field and the "Page display" menu.
#include "ui/chrome/view_bar.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <array>

#include "ui/canvas/tab_state.hpp"
#include "ui/chrome/page_display.hpp"
#include "ui/shell/fake_shell.hpp"

namespace ts::ui {
namespace {

// With 6 points of padding on each side, 36 remain for the items, just enough for the zoom field
// at its full width.
constexpr float kRailWidth = 48.0f;
constexpr float kRailHeight = 700.0f;
// The frame gives its window this same padding, and the item positions below are reckoned from it.
constexpr float kPaddingY = 8.0f;
constexpr float kCentreX = kRailWidth / 2.0f;

// The bar's items from the bottom up, as laid out with ImGui's default font
// (13 points; the page count label is empty of glyphs without the
// interface fonts).
enum Item {
    ZoomOut,
    ZoomIn,
    PageDisplay,
    Rotate,
    FitToggle,
    ZoomField,
    Gap,
    NextPage,
    PreviousPage,
    NextView,
    PreviousView,
    PageCount,
    PageField,
    kItemCount
};
// In the order of the enum, bottom first. The zoom field is one 13-point line without padding; the
// page field adds 4 points above and below, hence 21. A change to the bar's order or sizes has to
// be repeated here, or clicks land on the wrong control.
constexpr std::array<float, kItemCount> kHeights{32, 32, 32, 32, 32, 13, 6, 30, 30, 30, 30, 0, 21};

// Starts at the column's foot, 700 - 8 = 692, and takes off each lower item with its spacing. For
// ZoomIn that is 692 - 34 = 658, less half of 32, so 642. This holds for the full set of controls,
// whose 344 points fit well within the rail's 684.
float centre_y(Item item) {
    float bottom = kRailHeight - kPaddingY;
    for (int i = 0; i < item; ++i) bottom -= kHeights[i] + kViewBarSpacing;
    return bottom - kHeights[item] / 2.0f;
}

// One page has a label and the rest have none, so tests can see the field show either a label or a
// number.
std::vector<PageInfo> ten_pages() {
    std::vector<PageInfo> pages(10, PageInfo{0, 0, 200, 100, 200, 100, 0, {}});
    pages[3].label = "iv";
    return pages;
}

// Keeps one tab across frames, as the bar expects, and copies what each frame produced into
// members. Tests read those afterwards, because ImGui's window and id scopes exist just while the
// frame is being built.
class ViewBar : public ::testing::Test {
  protected:
    FakeShell shell;
    DocumentTab tab = new_tab(42, ten_pages(), {});
    std::optional<std::string> command;
    std::optional<std::string> draft;
    // Set to draw the "Page display" popup's body in the frame's own popup
    // (opened while open_host is set), with a simulated click on `activate`.
    bool host_menu = false;
    bool open_host = false;
    std::optional<std::string> activate;
    std::optional<std::string_view> menu_result;
    bool host_is_open = false;
    ImGuiWindow* host_window = nullptr;

    ViewBar() {
        tab.view.visible_rect = {100, 50, 500, 450};
    }

    // Draws the bar in a window of the rail's size and then, if asked, the menu's body in a
    // separate popup, where tests can reach its entries by label.
    void frame() {
        shell.frame([&](ShellContext&) {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(kRailWidth, kRailHeight));
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, kPaddingY));
            ImGui::Begin("rail", nullptr, ImGuiWindowFlags_NoDecoration);
            ImGui::PopStyleVar();
            view_bar({tab, command, {}, {}, {}, 10, tab.pages});
            // Asked before the window ends, since the field's id depends on it, and copied because
            // the next draw may drop the draft.
            const std::string* shown = zoom_field_draft();
            draft = shown ? std::optional(*shown) : std::nullopt;
            ImGui::End();
            if (host_menu) {
                if (open_host) ImGui::OpenPopup("host");
                ImGui::SetNextWindowPos(ImVec2(200, 20));
                // Cleared every frame, so a test must look at the result before it draws another.
                menu_result.reset();
                if (ImGui::BeginPopup("host")) {
                    menu_result = page_display_menu(tab);
                    host_window = ImGui::GetCurrentWindow();
                    // ImGui carries out this request on the next frame, so the entry's result
                    // arrives one frame later.
                    if (activate) ImGui::ActivateItem(ImGui::GetID(activate->c_str()));
                    activate.reset();
                    ImGui::EndPopup();
                }
                host_is_open = ImGui::IsPopupOpen("host");
            }
        });
    }
    void click(Item item) { click_at(ImVec2(kCentreX, centre_y(item))); }
    void click_at(ImVec2 at) {
        // The pointer arrives a frame ahead, so that the item is hovered before the press. The two
        // frames after the click leave time for press and release, which ImGui handles in separate
        // frames.
        shell.move_pointer(at);
        frame();
        shell.click(at);
        frame();
        frame();
    }
    // Relies on the click selecting the old text, as the zoom field does, so that the typed text
    // replaces it. The last frame lets the bar drop its draft after the focus has gone.
    void type_and_leave(Item field, const char* text, bool enter) {
        click(field);
        ImGui::GetIO().AddInputCharactersUTF8(text);
        frame();
        if (enter) {
            shell.press_key(ImGuiKey_Enter);
            frame();
        } else {
            // The column starts at 692 - 344 = 348, so a click at 20 hits no control and just
            // takes the focus away.
            click_at(ImVec2(kCentreX, 20));  // empty rail above the bar
        }
        frame();
    }
    ImGuiInputTextState& text_state() { return ImGui::GetCurrentContext()->InputTextState; }
};

TEST_F(ViewBar, TypedZoomsApplyOnEnterOnlyAndBadTextChangesNothing) {
    struct Case {
        const char* typed;
        bool enter;
        std::optional<float> zoom;  // none: unchanged
    };
    // Too large a number is held at 64, while zero, negative, infinite and unreadable input is
    // refused rather than clamped. The last case repeats a good value without Enter, so the key
    // alone makes the difference.
    for (const Case c : {Case{"150", true, 1.5f}, Case{"150%", true, 1.5f},
                         Case{"1e9", true, 64.0f}, Case{"0", true, {}}, Case{"-20", true, {}},
                         Case{"abc", true, {}}, Case{"inf", true, {}}, Case{"150", false, {}}}) {
        SCOPED_TRACE(c.typed);
        // Set anew for each case, since both values must survive a refused text and a case before
        // may have changed them.
        tab.view.zoom = 0.5f;
        tab.view.zoom_mode = ZoomMode::FitWidth;
        type_and_leave(ZoomField, c.typed, c.enter);
        EXPECT_FALSE(draft) << "no draft once the field has lost focus";
        if (c.zoom) {
            EXPECT_FLOAT_EQ(tab.view.zoom, *c.zoom);
            EXPECT_EQ(tab.view.zoom_mode, ZoomMode::Custom);
        } else {
            EXPECT_FLOAT_EQ(tab.view.zoom, 0.5f);
            EXPECT_EQ(tab.view.zoom_mode, ZoomMode::FitWidth);
        }
    }
}

TEST_F(ViewBar, TheZoomFieldSelectsAllOnFocusAndKeepsTheDraftWhileFocused) {
    tab.view.zoom = 0.125f;  // shown as 12%: halves go to the even neighbour
    frame();
    click(ZoomField);
    ASSERT_EQ(ImGui::GetActiveID(), text_state().ID) << "the field has the keyboard";
    // The three characters of 12%, selected from first to last.
    EXPECT_EQ(text_state().CurLenA, 3);
    EXPECT_EQ(text_state().Stb.select_start, 0);
    EXPECT_EQ(text_state().Stb.select_end, 3);
    ImGui::GetIO().AddInputCharactersUTF8("2");
    frame();
    // The typed 2 has replaced the whole selection; without it the old text would still be part of
    // the draft.
    EXPECT_EQ(draft, "2");
    frame();
    EXPECT_EQ(draft, "2") << "typing survives from frame to frame";
}

TEST_F(ViewBar, TheFitToggleFromEachMode) {
    struct Case {
        ZoomMode from;
        ZoomMode to;
    };
    for (const Case c : {Case{ZoomMode::FitWidth, ZoomMode::FitPage},
                         Case{ZoomMode::FitPage, ZoomMode::FitWidth},
                         Case{ZoomMode::FitHeight, ZoomMode::FitWidth},
                         Case{ZoomMode::Custom, ZoomMode::FitWidth}}) {
        tab.view.zoom_mode = c.from;
        tab.view.current_page = 6;
        // Emptied first, so the request checked below can come from this click alone.
        tab.view.scroll_request.reset();
        tab.view.scroll_momentum.velocity = 3.0f;
        click(FitToggle);
        EXPECT_EQ(tab.view.zoom_mode, c.to);
        EXPECT_EQ(tab.view.scroll_request, (ScrollRequest{6, 0.0f}));
        // A marker value: the toggle must leave it, whereas a rotation clears it.
        EXPECT_EQ(tab.view.scroll_momentum.velocity, 3.0f) << "the wheel state stays";
    }
}

TEST_F(ViewBar, TheZoomButtonsStepThroughThePresets) {
    tab.view.zoom = 1.0f;
    click(ZoomIn);
    EXPECT_FLOAT_EQ(tab.view.zoom, 1.25f);
    EXPECT_EQ(tab.view.zoom_mode, ZoomMode::Custom);
    // Two presets down from 1.25 give 0.75, so the same steps are walked in both directions.
    click(ZoomOut);
    click(ZoomOut);
    EXPECT_FLOAT_EQ(tab.view.zoom, 0.75f);
}

TEST_F(ViewBar, FourRotationsReturnToZeroKeepingThePage) {
    tab.view.current_page = 4;
    // A full circle: the fourth quarter turn has to give 0, not 360.
    for (const std::uint16_t expected : {90, 180, 270, 0}) {
        // Given a speed before every turn, so that each one is shown to stop the wheel's momentum.
        tab.view.scroll_momentum.velocity = 3.0f;
        tab.view.scroll_request.reset();
        click(Rotate);
        EXPECT_EQ(tab.view.view_rotation, expected);
        EXPECT_EQ(tab.view.current_page, 4u);
        EXPECT_EQ(tab.view.scroll_request, (ScrollRequest{4, 0.0f}));
        EXPECT_EQ(tab.view.scroll_momentum, WheelMomentum{});
    }
}

TEST_F(ViewBar, PageStepsAndHistoryClampedToTheLastPage) {
    tab.view.current_page = 2;
    click(NextPage);
    EXPECT_EQ(tab.view.current_page, 3u);
    click(PreviousPage);
    EXPECT_EQ(tab.view.current_page, 2u);

    // An entry that no longer fits the document: 57 is brought down to 9, the index of the tenth
    // page. The page left, 2, moves to the forward list.
    tab.view.back_history = {57};
    tab.view.forward_history.clear();
    tab.view.current_page = 2;
    click(PreviousView);
    EXPECT_EQ(tab.view.current_page, 9u) << "57 lies past the last of 10 pages";
    EXPECT_EQ(tab.view.scroll_request, (ScrollRequest{9, 0.0f}));
    EXPECT_TRUE(tab.view.back_history.empty());
    EXPECT_EQ(tab.view.forward_history, (std::vector<std::uint64_t>{2}));
    click(NextView);
    EXPECT_EQ(tab.view.current_page, 2u);
    // Going forward again stores the page really shown, 9, and not the 57 once listed.
    EXPECT_EQ(tab.view.back_history, (std::vector<std::uint64_t>{9}));
}

TEST_F(ViewBar, HistoryButtonsAreInertWhileTheirListsAreEmpty) {
    tab.view.current_page = 5;
    frame();
    for (const Item item : {PreviousView, NextView}) {
        shell.move_pointer(ImVec2(kCentreX, centre_y(item)));
        frame();
        // Read after a frame with the pointer in place, as ImGui sets this while it draws the
        // hovered item.
        EXPECT_TRUE(ImGui::GetCurrentContext()->HoveredIdDisabled) << "drawn disabled";
        click(item);
        EXPECT_EQ(tab.view.current_page, 5u);
        // The missing request shows that the click did nothing at all, not just that the page came
        // out the same.
        EXPECT_FALSE(tab.view.scroll_request);
    }
}

TEST_F(ViewBar, HistoryButtonsShowSidewaysChevrons) {
    tab.view.back_history = {1};
    tab.view.forward_history = {2};
    const std::pair<Item, const char*> buttons[] = {{PreviousView, "chevron-left##icon"},
                                                    {NextView, "chevron-right##icon"}};
    for (const auto& [item, id] : buttons) {
        shell.move_pointer(ImVec2(kCentreX, centre_y(item)));
        frame();
        frame();
        // The item's id is hashed from the icon's name within the rail window, so the hovered id
        // tells which chevron stands at this place.
        EXPECT_EQ(ImGui::GetCurrentContext()->HoveredId, ImGui::FindWindowByName("rail")->GetID(id))
            << id;
    }
}

TEST_F(ViewBar, ThePageFieldShowsTheLabelOrTheNumber) {
    // Index 3 has the label iv. Index 4 has none and shows its number counted from one, 5.
    tab.view.current_page = 3;
    frame();
    EXPECT_EQ(tab.page_input_text, "iv");
    tab.view.current_page = 4;
    frame();
    EXPECT_EQ(tab.page_input_text, "5");
}

TEST_F(ViewBar, EnterInThePageFieldGoesToTheTypedPage) {
    struct Case {
        const char* typed;
        std::uint64_t page;
        const char* shown;
    };
    // Each typed text replaces the selected field; the field then shows the
    // current page's label or number again.
    for (const Case c : {Case{"iv", 3, "iv"}, Case{"7", 6, "7"}, Case{"99", 6, "7"},
                         Case{"x", 6, "7"}}) {
        // The tab carries over from case to case: 7 leads to index 6, and 99 and x, which match no
        // page, must then leave that page and its text alone.
        SCOPED_TRACE(c.typed);
        frame();
        click(PageField);
        // Selected by hand, because this field, unlike the zoom field, does not select its text on
        // focus.
        text_state().SelectAll();
        ImGui::GetIO().AddInputCharactersUTF8(c.typed);
        frame();
        shell.press_key(ImGuiKey_Enter);
        frame();
        frame();
        EXPECT_EQ(tab.view.current_page, c.page);
        EXPECT_EQ(tab.page_input_text, c.shown);
    }
}

TEST_F(ViewBar, AReloadWhileThePageFieldIsFocusedSelectsTheNewText) {
    frame();
    click(PageField);
    ASSERT_EQ(ImGui::GetActiveID(), text_state().ID);
    ImGui::GetIO().AddInputCharactersUTF8("7");
    frame();
    // Changes the text behind the focused field's back, as a reload would. The flag makes the
    // field take it; ImGui would otherwise go on with its own 7.
    tab.page_input_text = "vii";
    tab.page_text_reset = true;
    frame();
    EXPECT_FALSE(tab.page_text_reset) << "read and cleared every frame";
    EXPECT_EQ(tab.page_input_text, "vii");
    // All three characters of vii are selected, so the next key typed would replace them.
    EXPECT_EQ(text_state().CurLenA, 3);
    EXPECT_EQ(text_state().Stb.select_start, 0);
    EXPECT_EQ(text_state().Stb.select_end, 3);
    // Leaving without Enter shows the current page again.
    click_at(ImVec2(kCentreX, 20));
    // The text vii was not entered, so the tab is still on its first page, which has no label.
    EXPECT_EQ(tab.page_input_text, "1");
}

TEST_F(ViewBar, ThePageDisplayButtonOpensItsMenu) {
    frame();
    click(PageDisplay);
    EXPECT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId));
    EXPECT_FALSE(command);
    // The press closes the popup, and the click that follows must not open it again.
    click(PageDisplay);
    EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) << "a second click closes it";
}

// Clicks an item of the hosted popup by its label (a simulated click).
class PageDisplayMenu : public ViewBar {
  protected:
    PageDisplayMenu() { host_menu = true; }
    // Takes three frames: the first opens the popup, the second draws it and asks for the entry to
    // be activated, the third draws the entry as clicked and leaves its result. The open flag is
    // dropped after the first, so that the popup is not opened again while the choice is made.
    void choose(const char* label) {
        open_host = true;
        frame();
        open_host = false;
        activate = label;
        frame();
        frame();  // the click
    }
    bool host_open() { return host_is_open; }
    // The pointer's position over the entry `label` of the open popup.
    std::optional<ImVec2> find_entry(const char* label) {
        // Needs a frame with the popup already drawn, which sets the window. The search moves down
        // 2 points at a time and draws a frame at each, until ImGui names the entry as hovered.
        // This finds disabled entries too, since ImGui records their id as well.
        const ImGuiID id = host_window->GetID(label);
        const ImVec2 at = host_window->Pos;
        for (float y = at.y; y < at.y + host_window->Size.y; y += 2.0f) {
            shell.move_pointer(ImVec2(at.x + 15.0f, y));
            frame();
            if (ImGui::GetCurrentContext()->HoveredId == id) return ImVec2(at.x + 15.0f, y);
        }
        return std::nullopt;
    }
};

TEST_F(PageDisplayMenu, TwoPageViewIsChosenAsACommandAndClosesTheMenu) {
    choose("Two-page view");
    EXPECT_EQ(menu_result, std::optional<std::string_view>("view.layout.two_up"));
    EXPECT_FALSE(tab.view.two_up) << "the command changes the layout, not the menu";
    frame();
    EXPECT_FALSE(host_open());
}

TEST_F(PageDisplayMenu, TheCoverPageCheckBoxWorksOnlyInTwoPageView) {
    open_host = true;
    frame();
    open_host = false;
    frame();
    const auto cover = find_entry("Show cover page in two-page view");
    ASSERT_TRUE(cover);
    EXPECT_TRUE(ImGui::GetCurrentContext()->HoveredIdDisabled) << "disabled in single-page layout";
    // A pointer click instead of a requested activation, so that it meets the disabled entry as a
    // user's would.
    shell.click(*cover);
    frame();
    EXPECT_FALSE(menu_result);
    frame();
    // Looked at after each of the two frames, because every frame clears the result and the click
    // could show in either.
    EXPECT_FALSE(menu_result);
    EXPECT_TRUE(host_open());
    tab.view.two_up = true;
    choose("Show cover page in two-page view");
    // The same entry reports its command once the layout has two pages.
    EXPECT_EQ(menu_result, std::optional<std::string_view>("view.layout.cover"));
    EXPECT_FALSE(tab.view.cover_page) << "the check box works on a copy";
    choose("Continuous scrolling");
    EXPECT_EQ(menu_result, std::optional<std::string_view>("view.continuous"));
    EXPECT_TRUE(tab.view.continuous);
}

TEST_F(PageDisplayMenu, ActualSizeAndPageLevelActAtOnce) {
    tab.view.current_page = 3;
    choose("Actual size");
    // Both entries here change the view themselves, so no command comes back. Those in the loop
    // below are reported as commands instead.
    EXPECT_FALSE(menu_result);
    EXPECT_EQ(tab.view.zoom, 1.0f);
    EXPECT_EQ(tab.view.zoom_mode, ZoomMode::Custom);
    choose("Zoom to page level");
    EXPECT_EQ(tab.view.zoom_mode, ZoomMode::FitPage);
    EXPECT_EQ(tab.view.scroll_request, (ScrollRequest{3, 0.0f}));
    for (const auto& [label, id] : {std::pair{"Fit to width scrolling", "view.fit_width_scrolling"},
                                    std::pair{"Fit one full page", "view.fit_one_page"},
                                    std::pair{"Fit visible", "view.fit_visible"},
                                    std::pair{"Read mode", "view.read_mode"},
                                    std::pair{"Full screen mode", "view.full_screen"}}) {
        choose(label);
        EXPECT_EQ(menu_result, std::optional<std::string_view>(id)) << label;
    }
}

}  // namespace
}  // namespace ts::ui

namespace ts::ui {
namespace {

// Works inside a frame because the heights depend on the current context's fonts. The sets are
// compared by their differences, which do not depend on the font.
TEST(ViewBarItems, ShortRailsDropTheHistoryStepsThenRotationAndPageDisplayThenThePageSteps) {
    FakeShell shell;
    shell.frame([](ShellContext&) {
        const float full = view_bar_height();
        const float no_history = view_bar_height({false, true, true});
        const float no_rotation = view_bar_height({false, false, true});
        const float least = view_bar_height({false, false, false});
        EXPECT_FLOAT_EQ(full - no_history, 2 * (30 + kViewBarSpacing));
        EXPECT_FLOAT_EQ(no_history - no_rotation, 2 * (32 + kViewBarSpacing));
        // Two small buttons, the 6-point gap and a spacing for each of the three: 60 + 6 + 6 = 72.
        EXPECT_FLOAT_EQ(no_rotation - least, 2 * (30 + kViewBarSpacing) + 6 + kViewBarSpacing);
        EXPECT_EQ(view_bar_items_within(full), (ViewBarItems{true, true, true}));
        // The exact height still fits; a single point less moves on to the next smaller set.
        EXPECT_EQ(view_bar_items_within(full - 1), (ViewBarItems{false, true, true}));
        EXPECT_EQ(view_bar_items_within(no_history - 1), (ViewBarItems{false, false, true}));
        EXPECT_EQ(view_bar_items_within(no_rotation - 1), (ViewBarItems{false, false, false}));
        // Even with no room the smallest set comes back, so the bar has something to draw.
        EXPECT_EQ(view_bar_items_within(0), (ViewBarItems{false, false, false}));
    });
}

}  // namespace
}  // namespace ts::ui
