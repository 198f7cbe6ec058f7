/*
 * Runs place_popup_below in a headless 1000 × 700 display and checks where the popup ends up.
 * open_beside plays the frames a real drop-down goes through, opening, hidden measuring, then
 * showing, and the table test compares the settled rectangle with the anchor's edges. The last
 * test covers the popup that isn't open, where no position may be left behind for another window.
 */
#include "ui/toolkit/popup_placement.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/window_settling.hpp"

namespace ts::ui {
namespace {

const ImVec2 kListSize{200.0f, 120.0f};

// The rectangle is the one from the third frame; the flag tells whether a fourth frame moved it or
// left windows settling.
struct Shown {
    ImRect rect;
    bool settling_after = false;
};

// Opens a popup holding a 200 × 120 list from a button at `anchor` of a
// 1000 × 700 display, as the interface's drop-downs do, and reports where
// it shows once measured, and whether the window still changes after.
Shown open_beside(const ImRect& anchor, PopupEdge edge) {
    // A new context for each call, so no popup window or remembered direction carries over from
    // the case before.
    testing::HeadlessImGui imgui;
    ImRect shown;
    const auto frame = [&](bool open) {
        imgui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
            ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration);
            if (open) ImGui::OpenPopup("list");
            // Comes before BeginPopup because ImGui gives a next-window position to whichever
            // window begins next. It also has to run inside the host window, whose id stack turns
            // "list" into the id OpenPopup used.
            place_popup_below("list", anchor, edge);
            if (ImGui::BeginPopup("list")) {
                ImGui::Dummy(kListSize);
                shown = ImGui::GetCurrentWindow()->Rect();
                ImGui::EndPopup();
            }
            ImGui::End();
        });
    };
    // The popup is opened once only; the first frame measures it, and the later ones place it by
    // its known size.
    frame(true);
    frame(false);
    frame(false);
    // Copied now, because the next frame writes a new rectangle into shown.
    const ImRect settled = shown;
    frame(false);
    return {settled, windows_settling(imgui.context()) || shown.Min.x != settled.Min.x ||
                         shown.Min.y != settled.Min.y};
}

TEST(PopupPlacement, ADropDownOpensUnderItsButtonAndTurnsWhereTheWindowEnds) {
    // At the top right, a list 200 wide starting at x 900 would end at 1100, past the display's
    // 1000, so its right edge goes to 980. At the bottom, 120 of height from y 670 would reach
    // 790, past 700, so its foot goes to 640.
    const struct {
        const char* where;
        ImRect anchor;
        PopupEdge edge;
        bool below;         // else above the anchor
        bool left_aligned;  // else its right edge on the anchor's
    } cases[] = {
        {"top left, lined up left", {{100, 50}, {180, 80}}, PopupEdge::Left, true, true},
        {"top left, lined up right, no room to the left",
         {{10, 50}, {90, 80}},
         PopupEdge::Right,
         true,
         true},
        {"top right, no room to the right", {{900, 50}, {980, 80}}, PopupEdge::Left, true, false},
        {"top middle, lined up right", {{500, 50}, {580, 80}}, PopupEdge::Right, true, false},
        {"bottom left, no room below", {{100, 640}, {180, 670}}, PopupEdge::Left, false, true},
        {"bottom right, no room below or right",
         {{900, 640}, {980, 670}},
         PopupEdge::Left,
         false,
         false},
    };
    for (const auto& c : cases) {
        const Shown shown = open_beside(c.anchor, c.edge);
        const ImRect& r = shown.rect;
        SCOPED_TRACE(c.where);
        EXPECT_GE(r.GetWidth(), kListSize.x) << "measured with its list";
        if (c.below)
            EXPECT_FLOAT_EQ(r.Min.y, c.anchor.Max.y) << "touching the button's foot";
        else
            EXPECT_FLOAT_EQ(r.Max.y, c.anchor.Min.y) << "touching the button's top";
        if (c.left_aligned)
            EXPECT_FLOAT_EQ(r.Min.x, c.anchor.Min.x);
        else
            EXPECT_FLOAT_EQ(r.Max.x, c.anchor.Max.x);
        EXPECT_TRUE(ImRect(ImVec2(0, 0), ImVec2(1000, 700)).Contains(r)) << "inside the display";
        EXPECT_FALSE(shown.settling_after) << "it stays where it showed";
    }
}

TEST(PopupPlacement, AClosedPopupIsLeftAlone) {
    testing::HeadlessImGui imgui;
    bool placed = true;
    imgui.frame([&] {
        ImGui::Begin("host");
        place_popup_below("list", ImRect(ImVec2(10, 10), ImVec2(20, 20)));
        // Begin has already used up the next-window data for the host, so a position flag seen
        // here could only come from place_popup_below.
        placed = (GImGui->NextWindowData.Flags & ImGuiNextWindowDataFlags_HasPos) != 0;
        ImGui::End();
    });
    EXPECT_FALSE(placed) << "the next window drawn would have taken the popup's place";
}

}  // namespace
}  // namespace ts::ui
