/*
 * Tests the page arithmetic by table and both range rows by drawing them. The row with the subset
 * drop-down is drawn in a narrow and a wide child window, and the drop-down's rectangle tells
 * whether it wrapped. The one-line row runs in the application shell, where RangeRowFrames keeps
 * its values between frames and finds a field by moving the pointer, so that real clicks and keys
 * can reach it.
 */
#include "ui/widgets/page_range_row.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/testing/app_frames.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

TEST(PageRange, PagesOfAChoice) {
    using S = PageSubset;
    struct Case {
        PageRangeChoice choice;
        std::uint64_t count;
        std::vector<std::uint64_t> expected;
    };
    // The case of 2 to 99 in five pages is cut at page 5, leaving even pages 2 and 4, so indices 1
    // and 3. A start of 0 counts as page 1.
    const Case cases[] = {
        {{true, 1, 1, S::AllInRange}, 0, {}},   {{false, 0, 3, S::AllInRange}, 10, {0, 1, 2}},
        {{false, 4, 2, S::AllInRange}, 10, {}}, {{false, 2, 99, S::Even}, 5, {1, 3}},
        {{false, 5, 5, S::Even}, 5, {}},        {{false, 5, 5, S::Odd}, 5, {4}},
        {{true, 40, 0, S::Odd}, 5, {0, 2, 4}},  // from and to are ignored
        {{true, 0, 0, S::Even}, 4, {1, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pages_in_range_subset(c.choice, c.count), c.expected)
            << c.choice.all_pages << " " << c.choice.from << "-" << c.choice.to << " of "
            << c.count;
    }
}

// The range row with its subset drop-down in a dialog `width` wide: where
// the drop-down lands, and where the row began.
struct SubsetPlace {
    ImRect combo;
    float row_top = 0;
    float right_edge = 0;  // of the dialog's content
};

SubsetPlace subset_place(testing::WidgetFrame& frame, float width) {
    SubsetPlace place;
    frame.frame([&] {
        ImGui::BeginChild("dialog", ImVec2(width, 200));
        // Both measures are taken before the row is drawn, since drawing moves the cursor they
        // start from.
        place.row_top = ImGui::GetCursorScreenPos().y;
        place.right_edge = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
        PageRangeChoice choice;
        page_range_row(choice, 10);
        // ImGui reports the rectangle of the last item submitted, which is the drop-down as long
        // as it ends the row.
        place.combo = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        ImGui::EndChild();
    });
    return place;
}

TEST(PageRange, SubsetMovesBelowWhereTheRowPassesTheEdge) {
    testing::WidgetFrame frame;
    const float line = ImGui::GetFrameHeight();
    // The export dialogs' width, where the row once ran past the edge.
    const SubsetPlace narrow = subset_place(frame, 520.0f);
    EXPECT_LE(narrow.combo.Max.x, narrow.right_edge + 0.5f);
    // A full frame height below the row's top means the second line. On the first line the top
    // lies above that limit, as the wide case checks.
    EXPECT_GE(narrow.combo.Min.y, narrow.row_top + line) << "on a line of its own";

    const SubsetPlace wide = subset_place(frame, 780.0f);
    EXPECT_LE(wide.combo.Max.x, wide.right_edge + 0.5f);
    EXPECT_LT(wide.combo.Min.y, wide.row_top + line) << "on the row's line";
}

// The one-line row of the page dialogs, drawn in a window of its own.
struct RangeRowFrames : AppFrames {
    // Equal to the range value 0 passed in frame(), so the fields start out enabled.
    std::uint8_t choice = 0;
    std::uint64_t from = 1, to = 1, count = 1;
    std::string text;
    void frame() {
        shell.frame([&](ShellContext&) {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(600, 100));
            ImGui::Begin("range-row");
            text = logged_text([&] {
                page_range_row(choice, from, to, count, "Pages from {from} to {to} of {pages}", 0);
            });
            ImGui::End();
        });
    }
    // Finds a field by its id instead of a fixed position, because the text before it has a width
    // that depends on the font. Draws a frame for each pointer position tried.
    ImVec2 field(const char* id) {
        // FindWindowByName searches the current context, which must be the shell's.
        ImGui::SetCurrentContext(shell.context().imgui());
        ImGuiWindow* window = ImGui::FindWindowByName("range-row");
        if (window == nullptr) {
            ADD_FAILURE() << "no row window";
            return ImVec2(-1, -1);
        }
        // Repeats ImGui's own id chain: the window's id, then the pushed "page-range-line", then
        // the field's label with its "##". Renaming one of these in the row breaks the search.
        const ImGuiID wanted = ImHashStr(id, 0, ImHashStr("page-range-line", 0, window->ID));
        for (float x = 0; x < 600; x += 4) {
            shell.move_pointer(ImVec2(x, window->DC.CursorStartPos.y + 8));
            frame();
            // The sweep stops within 4 points of the field's left edge. Adding 8 puts the click
            // inside the field, away from its border.
            if (ImGui::GetCurrentContext()->HoveredId == wanted)
                return ImVec2(x + 8, window->DC.CursorStartPos.y + 8);
        }
        ADD_FAILURE() << id;
        return ImVec2(-1, -1);
    }
};

TEST(PageRangeLine, NumbersStayWithinOneToTheCount) {
    RangeRowFrames frames;
    frames.start();
    // With one page the limits are 1 to 1, so 5 and 0 both become 1 by drawing alone, without
    // input.
    frames.from = 5;
    frames.to = 0;
    frames.frame();
    EXPECT_EQ(frames.from, 1u) << "one page: both fields hold 1";
    EXPECT_EQ(frames.to, 1u);
    EXPECT_NE(frames.text.find("of 1"), std::string::npos) << frames.text;

    frames.count = 12;
    frames.to = 9;
    frames.frame();
    EXPECT_NE(frames.text.find("of 12"), std::string::npos) << frames.text;
    // Ctrl+click types into the field: 0 is kept at 1.
    const ImVec2 at = frames.field("##page-range-to");
    // ImGui opens a drag field for typing when Ctrl is held during the click, so the key has to go
    // down first.
    frames.shell.press_shortcut(GLFW_KEY_LEFT_CONTROL, GLFW_MOD_CONTROL);
    frames.shell.click(at);
    // Gives the click time to open the text input before characters arrive.
    frames.frame();
    frames.frame();
    // The character goes to the current context's input queue, so the shell's context is selected
    // first.
    ImGui::SetCurrentContext(frames.shell.context().imgui());
    ImGui::GetIO().AddInputCharactersUTF8("0");
    frames.frame();
    frames.shell.press_key(ImGuiKey_Enter);
    frames.frame();
    frames.frame();
    EXPECT_EQ(frames.to, 1u);

    frames.choice = 1;  // another radio button of the dialog
    // 4 lies within 1 to 12, so the limits applied to greyed fields leave it alone as well.
    frames.from = 4;
    frames.frame();
    EXPECT_EQ(frames.from, 4u) << "greyed, the values stay";
}

}  // namespace
}  // namespace ts::ui
