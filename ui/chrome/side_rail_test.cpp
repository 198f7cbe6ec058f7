// The rail's buttons and the "Side panels" menu: which button is selected,
// what a click chooses or closes, the content dots and the Accessibility
// Checker's button, in headless frames.
#include "ui/chrome/side_rail.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "ui/app/main_area.hpp"
#include "ui/chrome/rail_button.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/theme/styled_color.hpp"

namespace ts::ui {
namespace {

constexpr std::uint8_t kNone = kNoSidePanel;
// Passed as the accent colour, so that vertices of this colour can be told apart as the dot's.
constexpr Color32 kDot{1, 2, 3, 255};
constexpr float kTop = 8.0f;

// Draws the rail and the menu in small windows of its own instead of the app's full layout. A test
// changes the facts or the workspace, runs frames and reads the workspace, the hovered id or
// dot_drawn.
class Rail : public ::testing::Test {
  protected:
    AppFrames frames;
    // Refers into `frames`, which must therefore stay declared before it.
    App& app = frames.app;
    RailFacts facts;
    bool dot_drawn = false;
    bool menu_open = false;
    std::optional<std::string> menu_choice;  // a simulated click in the menu
    // Set together with menu_choice, because the entry's id is made from both.
    std::optional<std::size_t> menu_choice_index;

    Rail() {
        const std::size_t tab = frames.add_document("a.pdf");
        app.documents.active_tab = tab;
        facts.workspace = &app.workspace;
        facts.colours = {Color32{}, Color32{}, kDot, Color32{}};
        // Points into the tab list, so a test that adds documents later would have to set it
        // again.
        facts.tab = &app.documents.tabs[tab];
    }

    void frame() {
        frames.shell.frame([&](ShellContext&) {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(48, 800));
            // Begin reads the padding, so it is pushed before and popped straight after, leaving
            // the rail's contents with the normal style.
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, kTop));
            ImGui::Begin("rail", nullptr, ImGuiWindowFlags_NoDecoration);
            ImGui::PopStyleVar();
            facts.side_panel_docked = panel_shown(app.docking, PanelId::Inspector);
            side_rail(facts);
            dot_drawn = false;
            const ImU32 dot = styled(kDot);
            // Scanned before End, while the rail is still the current window. The view bar draws
            // into a child window with its own list, so its vertices are not included. The colour
            // goes through styled() as in rail_button, which makes the packed values comparable.
            for (const ImDrawVert& v : ImGui::GetWindowDrawList()->VtxBuffer)
                dot_drawn |= v.col == dot;
            ImGui::End();

            if (menu_open) ImGui::OpenPopup("host");
            if (ImGui::BeginPopup("host")) {
                side_panels_menu(app.workspace);
                if (menu_choice) {
                    ImGui::PushID(static_cast<int>(*menu_choice_index));
                    // ImGui activates the item in the next frame, not in this one. The id is
                    // rebuilt the way side_panels_menu makes it, from the pushed index and then
                    // the label, so both must fit the same entry.
                    ImGui::ActivateItem(ImGui::GetID(menu_choice->c_str()));
                    ImGui::PopID();
                }
                // Cleared so that one request makes one click.
                menu_choice.reset();
                ImGui::EndPopup();
            }
        });
    }
    // The middle of a drawn button: slot 0 is at y = 8 + 17 = 25, slot 1 at 63 and slot 2 at 101.
    // Slots count the buttons on screen, not panel values.
    ImVec2 slot(std::size_t index) const {
        return ImVec2(24.0f,
                      kTop + 17.0f + static_cast<float>(index) * (kRailButtonSize + kRailSpacing));
    }
    void click_slot(std::size_t index) {
        // One frame with the pointer in place sets the hover; the frames after the click let the
        // press and the release take effect.
        frames.shell.move_pointer(slot(index));
        frame();
        frames.shell.click(slot(index));
        frame();
        frame();
    }
    ImGuiID hovered_at(std::size_t index) {
        frames.shell.move_pointer(slot(index));
        frame();
        return ImGui::GetCurrentContext()->HoveredId;
    }
    // Must spell the id as icon_button does, within the same window, or it will never equal the
    // hovered one.
    ImGuiID button_id(const char* icon) {
        return ImGui::FindWindowByName("rail")->GetID((std::string(icon) + "##icon").c_str());
    }
    // The first frame opens the popup, the second asks for the activation and the third lets the
    // entry react.
    void choose_in_menu(std::size_t index, const char* label) {
        menu_open = true;
        frame();
        menu_choice = label;
        menu_choice_index = index;
        frame();
        frame();
        menu_open = false;
    }
    // Writes the fields directly rather than through show_side_panel, so setting up a case sets no
    // flag and queues nothing. An empty read_mode_side_panel means nothing is saved, which differs
    // from a saved kNone.
    void reset(std::uint8_t side_panel, WorkspaceMode mode) {
        app.workspace.side_panel = side_panel;
        app.workspace.mode = mode;
        app.workspace.read_mode_side_panel.reset();
        app.workspace.comments_panel_closed = false;
        app.workspace.right_panel_closed = false;
        app.workspace.panel_reveal_queue.clear();
    }
};

TEST_F(Rail, ClicksChooseOrCloseThePanel) {
    const std::vector<PanelId> once{PanelId::Inspector};
    struct Case {
        const char* what;
        std::uint8_t panel;
        WorkspaceMode mode;
        std::size_t slot;  // 0 Comments, 1 Bookmarks, 2 Page thumbnails
        std::uint8_t after;
        bool comments_closed;
        bool panel_closed;
        bool queued;
    };
    // The same slot gives opposite results depending on the selection. With Comments (0) chosen,
    // slot 1 chooses Bookmarks and queues the inspector; with Bookmarks (1) chosen, slot 1 leaves
    // kNone, sets right_panel_closed and queues nothing.
    for (const Case c : {
             Case{"closing the shown Comments", 0, WorkspaceMode::All, 0, kNone, true, true, false},
             Case{"Bookmarks while Comments shows", 0, WorkspaceMode::All, 1, 1, false, false,
                  true},
             Case{"closing Bookmarks", 1, WorkspaceMode::All, 1, kNone, false, true, false},
             Case{"opening from none", kNone, WorkspaceMode::All, 2, 2, false, false, true},
             Case{"closing in Read mode", 2, WorkspaceMode::Read, 2, kNone, false, true, false},
         }) {
        SCOPED_TRACE(c.what);
        reset(c.panel, c.mode);
        click_slot(c.slot);
        EXPECT_EQ(app.workspace.side_panel, c.after);
        EXPECT_EQ(app.workspace.comments_panel_closed, c.comments_closed);
        EXPECT_EQ(app.workspace.right_panel_closed, c.panel_closed);
        EXPECT_EQ(app.workspace.panel_reveal_queue, c.queued ? once : std::vector<PanelId>{});
        if (c.mode == WorkspaceMode::Read) {
            // reset() left this empty, so kNone here was written by the click.
            EXPECT_EQ(app.workspace.read_mode_side_panel, kNone)
                << "Read mode forgets its saved panel";
        }
    }

    // Reopening Comments clears both flags and queues the panel once.
    reset(0, WorkspaceMode::All);
    // Closes Comments, which reset() had chosen; the second click reopens it. Clearing the queue
    // between them leaves only what reopening adds.
    click_slot(0);
    app.workspace.panel_reveal_queue.clear();
    click_slot(0);
    EXPECT_EQ(app.workspace.side_panel, 0);
    EXPECT_FALSE(app.workspace.comments_panel_closed);
    EXPECT_FALSE(app.workspace.right_panel_closed);
    EXPECT_EQ(app.workspace.panel_reveal_queue, once);
}

TEST_F(Rail, ReadModeCountsAsShownAndAChoiceThereIsKept) {
    reset(kNone, WorkspaceMode::Read);
    app.workspace.read_mode_side_panel = 0;  // Comments, saved on entering Read mode
    click_slot(1);
    EXPECT_EQ(app.workspace.side_panel, 1);
    EXPECT_TRUE(rail_button_selected(app.workspace, panel_shown(app.docking, PanelId::Inspector),
                                     SidePanel::Bookmarks));
    EXPECT_EQ(app.workspace.read_mode_side_panel, kNone) << "leaving Read mode keeps Bookmarks";
}

TEST_F(Rail, TheDotShowsContentOnlyOnUnselectedButtons) {
    reset(kNone, WorkspaceMode::All);
    frame();
    EXPECT_FALSE(dot_drawn) << "nothing has content";
    facts.has_bookmarks = true;
    frame();
    EXPECT_TRUE(dot_drawn);
    // has_bookmarks is still true, so the selection alone removes the dot.
    reset(1, WorkspaceMode::All);
    frame();
    EXPECT_FALSE(dot_drawn) << "never on the selected button";
    EXPECT_TRUE(rail_button_selected(app.workspace, panel_shown(app.docking, PanelId::Inspector),
                                     SidePanel::Bookmarks));
}

TEST_F(Rail, TheAccessibilityButtonNeedsAReportForThisDocument) {
    // Makes the "rail" window exist first. The two arguments of the next check may be evaluated in
    // either order, and button_id needs the window.
    frame();
    // Without a report the first seven buttons fill slots 0 to 6 and Tags takes slot 7; the
    // report's button then pushes it to slot 8.
    EXPECT_EQ(hovered_at(7), button_id("tag")) << "Tags follows Signatures";
    facts.has_accessibility_report = true;
    EXPECT_EQ(hovered_at(7), button_id("accessibility"));
    EXPECT_EQ(hovered_at(8), button_id("tag"));
}

TEST_F(Rail, TheMenuChoosesEveryPanelAndNeverClosesOne) {
    reset(kNone, WorkspaceMode::All);
    app.workspace.comments_panel_closed = true;
    app.workspace.right_panel_closed = true;
    choose_in_menu(9, "Search");
    EXPECT_EQ(app.workspace.side_panel, 9);
    EXPECT_FALSE(app.workspace.right_panel_closed);
    EXPECT_TRUE(app.workspace.comments_panel_closed) << "only choosing Comments clears its flag";
    EXPECT_EQ(app.workspace.panel_reveal_queue, std::vector<PanelId>{PanelId::Inspector});
    // Covers panels 0 to 8, those with a rail button.
    for (std::uint8_t panel = 0; panel < 9; ++panel) {
        EXPECT_FALSE(rail_button_selected(app.workspace,
                                          panel_shown(app.docking, PanelId::Inspector),
                                          static_cast<SidePanel>(panel)))
            << "no rail button for Search";
    }
    choose_in_menu(0, "Comments");
    EXPECT_EQ(app.workspace.side_panel, 0);
    EXPECT_FALSE(app.workspace.comments_panel_closed);
    choose_in_menu(0, "Comments");
    EXPECT_EQ(app.workspace.side_panel, 0) << "choosing the chosen panel keeps it";
    // The queue is not cleared in this test, so it holds one entry for Search and one for each
    // choice of Comments, the repeated one included.
    EXPECT_EQ(app.workspace.panel_reveal_queue.size(), 3u);
}

}  // namespace
}  // namespace ts::ui
