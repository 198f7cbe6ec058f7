// Headless frames of the Organize Pages panel: the range field, the page
// subsets, the target pages and what the actions hand back.

#include "ui/organize/organize_pages_panel.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "ui/app/app.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/organize/organize_range_row.hpp"
#include "ui/organize/organize_tab_record.hpp"
#include "ui/organize/page_action_buttons.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {
namespace {

using Pages = std::set<std::uint64_t>;

// Indices into KeysDown; Panel's constructor maps ImGui's Enter and Escape to them.
constexpr int kEnterKey = 257;
constexpr int kEscapeKey = 256;

// The default size is wider than tall, which the landscape and portrait cases below rely on.
std::vector<PageInfo> pages_of(std::size_t count, float width = 200, float height = 100) {
    PageInfo page;
    page.x1 = page.width = width;
    page.y1 = page.height = height;
    return std::vector<PageInfo>(count, page);
}

// Draws the panel headlessly around one tab and plays mouse and keyboard input into it, frame by
// frame. The member shown points into the object itself, so a Panel must not be copied or moved.
struct Panel {
    explicit Panel(std::vector<PageInfo> pages) : tab(new_tab(1, std::move(pages), {})) {
        ImGui::GetIO().KeyMap[ImGuiKey_Enter] = kEnterKey;
        ImGui::GetIO().KeyMap[ImGuiKey_Escape] = kEscapeKey;
        // Drawing here gives field its ID before a test compares against it.
        frame();
        frame();
    }
    void frame() {
        ui.frame([&] {
            // Repeats the scope and label the panel uses, so field follows whichever tab is shown.
            push_range_field_scope(shown->document_id);
            field = ImGui::GetID(kRangeFieldLabel);
            ImGui::PopID();
            // Clearing the slot first means it holds just the choice of the latest frame.
            slot = {};
            organize_pages_panel(*shown, can_organize, slot, theme_palette(ui.context()));
        });
    }
    // The second frame sees the key released, so a later press of the same key counts as a new
    // one.
    void press(int key) {
        ImGui::GetIO().KeysDown[key] = true;
        frame();
        ImGui::GetIO().KeysDown[key] = false;
        frame();
    }
    // Clicks into the field, found by pointing down its left edge.
    void focus_field() {
        // ImGui works out the hovered item while drawing, so a frame has to follow each pointer
        // step before the ID is compared.
        for (float y = 0; y < 200 && ImGui::GetHoveredID() != field; y += 2) {
            ImGui::GetIO().MousePos = ImVec2(20, y);
            frame();
        }
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_EQ(ImGui::GetHoveredID(), field);
        ImGui::GetIO().MouseDown[0] = true;
        frame();
        ImGui::GetIO().MouseDown[0] = false;
        frame();
        ASSERT_EQ(ImGui::GetActiveID(), field);
    }
    // Puts the text in the field, clicks into it and presses Enter.
    void commit(const std::string& text) {
        // The text goes in before the click, because an active input works on its own buffer and
        // would write that back over the record.
        tool_record<OrganizeTabRecord>(tab).organize_range_text = text;
        frame();
        focus_field();
        // Enter makes the field inactive, and the row reports that as a commit even though nothing
        // was typed by hand.
        press(kEnterKey);
    }

    testing::WidgetFrame ui{false, ImVec2(320, 900)};
    DocumentTab tab;
    DocumentTab* shown = &tab;  // the active tab, whose panel the frames draw
    bool can_organize = true;
    OrganizeAction slot;
    ImGuiID field = 0;
};

TEST(OrganizeRangeField, CommittedTextsSelectOrShowTheParsersMessage) {
    // The refused text stays whole in the field, while the expected message quotes just 80 of its
    // characters.
    const std::string long_text(16385, '1');
    // Typed pages count from 1 and selected ones from 0, so "5-3" gives {2, 3, 4}. In the case of
    // a million and one pages, 500001 + 500000 = 1000001 with repeats counted, and the error names
    // the second piece, the one that goes over.
    const struct {
        const char* what;
        std::string typed;
        std::size_t pages;
        Pages selected;     // after the commit
        std::string text;   // the field afterwards
        std::string error;  // empty: none
    } cases[] = {
        {"a list out of order", "3, 1-2", 10, {0, 1, 2}, "1-3", ""},
        {"a range written backwards", "5-3", 10, {2, 3, 4}, "3-5", ""},
        {"a page past the end", "12", 10, {6}, "12", "page 12 is out of range (1\u201310)"},
        {"page zero", "0", 10, {6}, "0", "page 0 is out of range (1\u201310)"},
        {"a million and one pages",
         "1-500001, 1-500000",
         500001,
         {6},
         "1-500001, 1-500000",
         "\"1-500000\" is not a page number or label"},
        {"a text over the byte limit",
         long_text,
         10,
         {6},
         long_text,
         "\"" + std::string(80, '1') + "\" is not a page number or label"},
        {"an empty text", "", 10, {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Panel panel(pages_of(c.pages));
        // Page index 6 lies outside the ranges that succeed, so finding {6} afterwards shows that
        // a refused text left the selection alone.
        panel.tab.selected_pages = {6};
        // The panel has to take in the new selection before commit writes its text. Otherwise the
        // first frame inside commit would see a changed selection and replace the typed text with
        // "7".
        panel.frame();
        panel.commit(c.typed);
        EXPECT_EQ(panel.tab.selected_pages, c.selected);
        EXPECT_EQ(tool_record<OrganizeTabRecord>(panel.tab).organize_range_text, c.text);
        EXPECT_EQ(tool_record<OrganizeTabRecord>(panel.tab).organize_range_error.value_or(""),
                  c.error);
        // A successful commit also makes the first selected page current: for "5-3" that is index
        // 2. An empty selection has no first page to compare.
        if (c.error.empty() && !c.selected.empty()) {
            EXPECT_EQ(panel.tab.view.current_page, *c.selected.begin());
        }
    }
}

TEST(OrganizeRangeField, ABadPieceIsNamedWholeAndQuoted) {
    // The second string is the piece as the message prints it, with quotes and escapes included.
    // Blanks around a piece are dropped, so "4, say "5"" is blamed on the piece that starts at the
    // s, and control characters appear as \t and \x01.
    const std::pair<std::string, std::string> cases[] = {
        {"1,,2", "\"\""},
        {"-3", "\"-3\""},
        {"2-b", "\"2-b\""},
        {"1-2-3", "\"1-2-3\""},
        {"4, say \"5\"", "\"say \\\"5\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"1\t-\x01", "\"1\\t-\\x01\""},
    };
    for (const auto& [typed, page] : cases) {
        SCOPED_TRACE(typed);
        Panel panel(pages_of(10));
        // No extra frame is needed first, since the selection stays empty and nothing replaces the
        // text.
        panel.commit(typed);
        EXPECT_EQ(tool_record<OrganizeTabRecord>(panel.tab).organize_range_error.value_or(""),
                  page + " is not a page number or label");
        // The typed text remains, so it can be corrected instead of entered again.
        EXPECT_EQ(tool_record<OrganizeTabRecord>(panel.tab).organize_range_text, typed);
    }
}

TEST(OrganizeRangeField, NothingIsParsedWhileTyping) {
    Panel panel(pages_of(10));
    tool_record<OrganizeTabRecord>(panel.tab).organize_range_text = "";
    panel.frame();
    panel.focus_field();
    // The characters are queued and reach the field when the next frame draws it.
    ImGui::GetIO().AddInputCharactersUTF8("2-4");
    panel.frame();
    panel.frame();
    // The record follows the typing frame by frame, while the selection waits for the field to be
    // left.
    EXPECT_EQ(tool_record<OrganizeTabRecord>(panel.tab).organize_range_text, "2-4");
    EXPECT_TRUE(panel.tab.selected_pages.empty());
    // Pages 2 to 4 as typed are indices 1 to 3.
    panel.press(kEnterKey);
    EXPECT_EQ(panel.tab.selected_pages, (Pages{1, 2, 3}));
}

TEST(OrganizeRangeField, EscapePutsTheSelectionBackWithoutParsing) {
    Panel panel(pages_of(10));
    panel.tab.selected_pages = {0, 1, 2};
    panel.frame();
    // Page 12 does not exist among ten pages, so this leaves an error message and the selection
    // {0, 1, 2} for Escape to work on.
    panel.commit("12");
    ASSERT_TRUE(tool_record<OrganizeTabRecord>(panel.tab).organize_range_error);
    panel.focus_field();
    // Typing makes the input's own buffer differ from the selection's text, so the test also shows
    // that the buffer is not written back after Escape.
    ImGui::GetIO().AddInputCharactersUTF8("5");
    panel.frame();
    panel.press(kEscapeKey);
    EXPECT_EQ(tool_record<OrganizeTabRecord>(panel.tab).organize_range_text, "1-3");
    EXPECT_FALSE(tool_record<OrganizeTabRecord>(panel.tab).organize_range_error);
    EXPECT_NE(ImGui::GetActiveID(), panel.field) << "the field was left";
    EXPECT_EQ(panel.tab.selected_pages, (Pages{0, 1, 2}));
}

TEST(OrganizeRangeField, ASelectionMadeElsewhereReplacesTheTypedText) {
    for (const bool typing : {false, true}) {
        SCOPED_TRACE(typing ? "the field being typed in" : "the field left");
        Panel panel(pages_of(10));
        // A message planted by hand shows that the new selection clears it.
        tool_record<OrganizeTabRecord>(panel.tab).organize_range_error = "old message";
        if (typing) {
            panel.focus_field();
            ImGui::GetIO().AddInputCharactersUTF8("12");
            panel.frame();
            ASSERT_EQ(tool_record<OrganizeTabRecord>(panel.tab).organize_range_text, "12");
        } else {
            tool_record<OrganizeTabRecord>(panel.tab).organize_range_text = "typed";
        }
        panel.tab.selected_pages = {3, 4, 8};
        // The current page is deliberately not the first selected one. Committing "4-5, 9" would
        // move it to index 3, so the last check can tell a commit from a plain display of the
        // text.
        panel.tab.view.current_page = 8;
        panel.frame();
        // The second frame would catch a commit that arrives one frame after the field let go.
        panel.frame();
        EXPECT_EQ(tool_record<OrganizeTabRecord>(panel.tab).organize_range_text, "4-5, 9");
        EXPECT_FALSE(tool_record<OrganizeTabRecord>(panel.tab).organize_range_error);
        EXPECT_NE(ImGui::GetActiveID(), panel.field);
        EXPECT_EQ(panel.tab.selected_pages, (Pages{3, 4, 8}));
        EXPECT_EQ(panel.tab.view.current_page, 8u) << "the selection's text is not committed";
    }
}

TEST(OrganizeRangeField, TypedTextStaysInItsTab) {
    Panel panel(pages_of(10));
    DocumentTab other = new_tab(2, pages_of(10), {});
    other.selected_pages = {4};
    panel.shown = &other;
    // Drawing the other tab once syncs its record, so its field already reads "5" before the
    // switch.
    panel.frame();
    panel.shown = &panel.tab;
    panel.frame();
    panel.focus_field();
    // Enter is not pressed, so "2-3" exists as typed text in the first tab without becoming its
    // selection.
    ImGui::GetIO().AddInputCharactersUTF8("2-3");
    panel.frame();
    panel.shown = &other;  // the other tab becomes the active one
    panel.frame();
    panel.frame();
    EXPECT_EQ(tool_record<OrganizeTabRecord>(other).organize_range_text, "5");
    // frame() has recomputed field for the tab now shown, so this compares with the other tab's
    // input.
    EXPECT_NE(ImGui::GetActiveID(), panel.field) << "the other tab's field is not typed in";
    EXPECT_EQ(other.selected_pages, (Pages{4}));
    EXPECT_EQ(tool_record<OrganizeTabRecord>(panel.tab).organize_range_text, "2-3");
}

TEST(OrganizeRangeField, TheFieldIsNamedSelectedPages) {
    Panel panel(pages_of(10));
    panel.tab.selected_pages = {0, 1};
    ImGuiContext* context = ImGui::GetCurrentContext();
    start_widget_recording(context);
    // One frame is enough: the panel copies the new selection into the text before it draws the
    // input, so the recorded value is already "1-2".
    panel.frame();
    const WidgetTree tree = take_widget_tree(context);
    stop_widget_recording(context);
    const auto node = tree.nodes.find(panel.field);
    ASSERT_NE(node, tree.nodes.end());
    EXPECT_EQ(node->second.role, WidgetRole::TextInput);
    EXPECT_EQ(node->second.label, "Selected pages");
    EXPECT_EQ(node->second.value, "1-2");
}

// The subset menu drawn on its own, its items clicked by position.
std::optional<std::vector<std::uint64_t>> pick_subset(const std::vector<PageInfo>& pages,
                                                      std::size_t item) {
    testing::WidgetFrame ui{false, ImVec2(320, 400)};
    std::optional<std::vector<std::uint64_t>> chosen;
    std::vector<float> tops;
    const auto frame = [&] { ui.frame([&] { chosen = organize_subset_menu(pages); }); };
    ImGuiID last = 0;
    // Moves down one point at a time and notes the height wherever a different item becomes
    // hovered, so tops[n] is the upper edge of the item at index n. The scan ends as soon as the
    // wanted item has been found.
    for (float y = 0; y < 400 && tops.size() <= item; y += 1) {
        ImGui::GetIO().MousePos = ImVec2(40, y);
        frame();
        if (ImGui::GetHoveredID() != 0 && ImGui::GetHoveredID() != last) tops.push_back(y);
        last = ImGui::GetHoveredID();
    }
    EXPECT_GT(tops.size(), item);
    // Four points below the edge puts the pointer inside the item.
    ImGui::GetIO().MousePos = ImVec2(40, tops.back() + 4);
    frame();
    ImGui::GetIO().MouseDown[0] = true;
    frame();
    ImGui::GetIO().MouseDown[0] = false;
    // Selectable reports its click when the button is released. Since chosen is assigned anew in
    // each frame, this last one must be the frame that sees the release.
    frame();
    return chosen;
}

TEST(OrganizeSubsetMenu, ItemsPickTheirPages) {
    std::vector<PageInfo> mixed = pages_of(4);
    mixed[1].x1 = mixed[1].width = 100;  // a square page
    mixed[3].x1 = mixed[3].width = 50;   // a tall page
    // item is the position in the menu, so "None" is 5, after the five filter rows. The even pages
    // of five are pages 2 and 4, which are indices 1 and 3. In mixed, the two orientations split
    // the four pages with no overlap: {0, 2} and {1, 3}.
    const struct {
        const char* what;
        std::vector<PageInfo> pages;
        std::size_t item;
        std::vector<std::uint64_t> chosen;
    } cases[] = {
        {"All pages", pages_of(3), 0, {0, 1, 2}},
        {"Even pages of five", pages_of(5), 1, {1, 3}},
        {"Odd pages of five", pages_of(5), 2, {0, 2, 4}},
        {"Landscape pages leave the square out", mixed, 3, {0, 2}},
        {"Portrait pages take the square", mixed, 4, {1, 3}},
        {"None", pages_of(3), 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pick_subset(c.pages, c.item), c.chosen);
    }
}

TEST(OrganizeRangeField, AnEmptyRangeLeavesTheCurrentPageAsTarget) {
    Panel panel(pages_of(5));
    panel.tab.selected_pages = {1, 3};
    panel.tab.view.current_page = 1;
    // Lets the panel show "2, 4" first; otherwise the selection would overwrite the empty text
    // that commit writes.
    panel.frame();
    panel.commit("");
    EXPECT_TRUE(panel.tab.selected_pages.empty());
    EXPECT_EQ(tool_record<OrganizeTabRecord>(panel.tab).organize_range_text, "");
    // With nothing selected, the page actions fall back to the current page, index 1.
    EXPECT_EQ(selected_or_current_pages(panel.tab), (std::vector<std::uint64_t>{1}));
}

// Clicks down the line at `x` until a pop-up opens; where its window stands
// against the pointer that opened it.
struct OpenedMenu {
    ImVec2 pointer;
    ImVec2 position;
};
std::optional<OpenedMenu> open_menu_along(Panel& panel, float x) {
    for (float y = 0; y < 400; y += 4) {
        ImGui::GetIO().MousePos = ImVec2(x, y);
        panel.frame();
        // Nothing is under the pointer here, so a click would be wasted.
        if (ImGui::GetHoveredID() == 0) continue;
        ImGui::GetIO().MouseDown[0] = true;
        panel.frame();
        ImGui::GetIO().MouseDown[0] = false;
        panel.frame();
        panel.frame();  // placed in the frame after it opens
        const ImVector<ImGuiPopupData>& popups = ImGui::GetCurrentContext()->OpenPopupStack;
        // Buttons that open no pop-up leave the stack empty, and the scan moves on down. An opened
        // pop-up has no window to measure until it has been drawn.
        if (!popups.empty() && popups.back().Window)
            return OpenedMenu{ImVec2(x, y), popups.back().Window->Pos};
    }
    return std::nullopt;
}

TEST(OrganizeActions, DropDownMenusOpenBelowTheirButtons) {
    // Down the left side the first is Insert's; at the right, the page
    // subsets' chevron beside the range field.
    const struct {
        float x;
        const char* menu;
    } menus[] = {{40.0f, "Insert"}, {300.0f, "page subsets"}};
    for (const auto& menu : menus) {
        Panel panel(pages_of(3));
        const std::optional<OpenedMenu> opened = open_menu_along(panel, menu.x);
        ASSERT_TRUE(opened) << menu.menu;
        // A menu placed at the pointer would start at the pointer's own height, so a margin of 4
        // points tells the two placements apart.
        EXPECT_GT(opened->position.y, opened->pointer.y + 4.0f)
            << menu.menu << ": below the button, not at the pointer over it";
    }
}

TEST(OrganizeActions, BlankPagesTakeTheAnchorsSize) {
    std::vector<PageInfo> pages = pages_of(7);
    pages[6].x1 = pages[6].width = 300;
    // The width member stays 200, so the expected blank width of 1 shows that the size comes from
    // the box and is raised to at least 1.
    pages[2].x1 = 0;  // a box of zero width
    // The blank page goes right after its anchor: anchor 6 gives position 7 and the size 300 by
    // 100. Anchor 9 lies beyond the seven pages, so there is no page to measure and the size is
    // 612 by 792.
    const struct {
        std::uint64_t anchor;
        engine::edits::InsertBlankPage blank;
    } cases[] = {
        {6, {7, 300, 100}},
        {2, {3, 1, 100}},
        {9, {10, 612, 792}},
    };
    for (const auto& c : cases) {
        const auto blank = blank_page_after(pages, c.anchor);
        EXPECT_EQ(blank.at, c.blank.at);
        EXPECT_EQ(blank.width, c.blank.width);
        EXPECT_EQ(blank.height, c.blank.height);
    }
}

}  // namespace
}  // namespace ts::ui
