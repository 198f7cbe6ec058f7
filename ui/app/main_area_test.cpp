/*
 * Checks the main area in two ways: by running whole frames through AppFrames and looking up the
 * resulting ImGui windows by name, and by calling the choose functions and rail_facts directly on
 * prepared state. Tests that change state between draws must run another frame before they look at
 * windows again. The window names and pixel sizes expected here are tied to the layout code, so a
 * change there has to be made here too.
 */
#include "ui/app/main_area.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/testing/app_frames.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {
namespace {

// ImGui keeps a window's record after it stops being drawn, so finding the name isn't enough;
// Active tells whether the latest frame submitted it.
bool window_drawn(const char* name) {
    const ImGuiWindow* window = ImGui::FindWindowByName(name);
    return window && window->Active;
}

// The window must have been drawn at least once, since a missing one would be a null pointer here.
float window_width(const char* name) { return ImGui::FindWindowByName(name)->Size.x; }

TEST(MainArea, ReadModeWithoutADocumentShowsTheHomePage) {
    AppFrames frames;
    frames.app.workspace.mode = WorkspaceMode::Read;
    frames.start();
    EXPECT_EQ(
        choose_main_content(frames.app.documents, frames.app.workspace, frames.app.panels.compare)
            .content,
        MainContent::HomePage);
    EXPECT_FALSE(window_drawn("rail"));
    EXPECT_FALSE(window_drawn("read_right_panel"));
    EXPECT_TRUE(window_drawn("central"));
    const ImGuiWindow* home = nullptr;
    // ImGui builds a child window's full name from its parent's name and an id, so the lookup by
    // plain name would miss it and the test searches for the part it knows.
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (std::string_view(window->Name).find("home-scroll") != std::string_view::npos)
            home = window;
    }
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->WindowPadding.x, 36.0f);
    EXPECT_EQ(home->WindowPadding.y, 28.0f);
    // The bars above take 86 of the 920 pixels, which leaves 834 for the page.
    EXPECT_EQ(home->Size.y, 920.0f - 86.0f) << "fills the central panel";
}

TEST(MainArea, RailAndInspectorInReadMode) {
    AppFrames frames;
    frames.add_document("a.pdf");
    frames.app.documents.active_tab = 0;
    frames.app.workspace.mode = WorkspaceMode::Read;
    frames.start();
    EXPECT_TRUE(window_drawn("rail"));
    EXPECT_FLOAT_EQ(window_width("rail"), 48.0f);
    EXPECT_FALSE(window_drawn("read_right_panel"));

    // The rail alone was drawn so far; an active document doesn't bring up the inspector until a
    // side panel is picked.
    frames.app.workspace.side_panel = 1;  // Bookmarks
    frames.frame();
    ASSERT_TRUE(window_drawn("read_right_panel"));
    EXPECT_FLOAT_EQ(window_width("read_right_panel"), 330.0f);
    const ImGuiWindow* panel = ImGui::FindWindowByName("read_right_panel");
    EXPECT_FLOAT_EQ(panel->Pos.x + panel->Size.x, 1440.0f - 48.0f) << "left of the rail";

    // The first two sizes lie outside the limits and are pulled back to them, the third is kept as
    // it is. It comes last on purpose for the steps below, which expect the panel to be 400 wide.
    for (const auto& [dragged, kept] :
         {std::pair{100.0f, 260.0f}, {900.0f, 520.0f}, {400.0f, 400.0f}}) {
        ImGui::SetWindowSize("read_right_panel", ImVec2(dragged, 500));
        frames.frame();
        EXPECT_FLOAT_EQ(window_width("read_right_panel"), kept);
    }

    // The width returns with the toolkit's saved memory in the next run.
    frames.frame();
    const std::string ini = ImGui::SaveIniSettingsToMemory();
    // The left edge follows from the widths: 1440 - 48 for the rail - 400 for the panel = 992. The
    // height is again 920 - 86 = 834.
    EXPECT_NE(ini.find("[Window][read_right_panel]\nPos=992,86\nSize=400,834"), std::string::npos)
        << ini;
    {
        AppFrames next_run;
        // The saved text is loaded before start() draws the first frame, because ImGui applies
        // stored settings when a window is first created.
        ImGui::LoadIniSettingsFromMemory(ini.data(), ini.size());
        next_run.add_document("a.pdf");
        next_run.app.documents.active_tab = 0;
        next_run.app.workspace.mode = WorkspaceMode::Read;
        next_run.app.workspace.side_panel = 1;
        next_run.start();
        EXPECT_FLOAT_EQ(window_width("read_right_panel"), 400.0f);
    }
    // The second run worked in an ImGui context of its own, so the first one's has to be made
    // current again before its frames go on.
    ImGui::SetCurrentContext(frames.shell.context().imgui());

    // The side panel and the active tab stay set, so the mode alone accounts for the panel's
    // absence.
    frames.app.workspace.mode = WorkspaceMode::Edit;
    frames.frame();
    EXPECT_FALSE(window_drawn("read_right_panel")) << "Read mode only";
    EXPECT_EQ(
        choose_main_content(frames.app.documents, frames.app.workspace, frames.app.panels.compare)
            .content,
        MainContent::DockLayout);
}

TEST(MainArea, ComparisonChoice) {
    AppFrames frames;
    frames.app.workspace.mode = WorkspaceMode::Read;
    const std::size_t older = frames.add_document("old.pdf");
    const std::size_t newer = frames.add_document("new.pdf");
    frames.app.panels.compare.has_result = true;
    frames.app.panels.compare.show = true;
    // The comparison refers to documents by id while the choice returns tab indices, so the ids
    // are read from the tabs just added.
    frames.app.panels.compare.older = frames.app.documents.tabs[older].document_id;
    frames.app.panels.compare.newer = frames.app.documents.tabs[newer].document_id;

    frames.app.documents.active_tab = newer;
    MainChoice choice =
        choose_main_content(frames.app.documents, frames.app.workspace, frames.app.panels.compare);
    EXPECT_EQ(choice.content, MainContent::Comparison);
    EXPECT_EQ(choice.older_tab, older);
    EXPECT_EQ(choice.newer_tab, newer);
    EXPECT_EQ(choose_full_screen_content(frames.app.documents, frames.app.panels.compare).content,
              MainContent::Comparison);

    // The comparison belongs to the newer document's tab; the older one's tab still shows its
    // plain document.
    frames.app.documents.active_tab = older;
    EXPECT_EQ(
        choose_main_content(frames.app.documents, frames.app.workspace, frames.app.panels.compare)
            .content,
        MainContent::Document);

    // The result is kept while show is off, so this covers hiding a comparison without discarding
    // it.
    frames.app.panels.compare.show = false;
    frames.app.documents.active_tab = newer;
    EXPECT_EQ(
        choose_main_content(frames.app.documents, frames.app.workspace, frames.app.panels.compare)
            .content,
        MainContent::Document);

    // The older document's tab closed.
    frames.app.panels.compare.show = true;
    // With the first tab erased the newer document moves from index 1 to 0, hence the new active
    // index. The search for the older id now finds no tab.
    frames.app.documents.tabs.erase(frames.app.documents.tabs.begin());
    frames.app.documents.active_tab = 0;
    EXPECT_EQ(
        choose_main_content(frames.app.documents, frames.app.workspace, frames.app.panels.compare)
            .content,
        MainContent::Document);

    // Compared with itself.
    frames.app.panels.compare.older = frames.app.panels.compare.newer;
    // Both ids now lead to tab 0, which is also the active one, so there is no second tab to set
    // beside it.
    EXPECT_EQ(
        choose_main_content(frames.app.documents, frames.app.workspace, frames.app.panels.compare)
            .content,
        MainContent::Document);
}

TEST(MainArea, CombineFilesTabAndFullScreen) {
    // The choose functions read plain state, so this test needs no ImGui frame.
    App app = default_app();
    app.workspace.mode = WorkspaceMode::Read;
    app.documents.combine_tab_open = true;
    EXPECT_EQ(choose_main_content(app.documents, app.workspace, app.panels.compare).content,
              MainContent::HomePage);
    app.documents.combine_tab_selected = true;
    EXPECT_EQ(choose_main_content(app.documents, app.workspace, app.panels.compare).content,
              MainContent::CombinePanel);
    // The combine tab is still selected here, but full screen looks at the active document tab
    // alone.
    EXPECT_EQ(choose_full_screen_content(app.documents, app.panels.compare).content,
              MainContent::Nothing);
    // The mode outranks the selected combine tab.
    app.workspace.mode = WorkspaceMode::Sign;
    EXPECT_EQ(choose_main_content(app.documents, app.workspace, app.panels.compare).content,
              MainContent::DockLayout);
}

TEST(MainArea, RailFacts) {
    AppFrames frames;
    // A document placed first makes the active index 1, so facts wrongly taken from the first
    // session would show up.
    frames.add_document("other.pdf");
    const std::size_t tab = frames.add_document("a.pdf");
    engine::Session& session = frames.app.documents.engine.sessions[1];
    session.structure.inspected.comments.resize(2);
    session.structure.inspected.outline.resize(1);
    std::vector<sign::SignatureInfo> records(2);
    records[0].field_name = "first";
    records[1].field_name = "second";
    // The signed record is the second one, so a check of the first record alone would fail.
    records[1].is_signed = true;
    session.signatures = std::make_shared<const std::vector<sign::SignatureInfo>>(records);
    session.structure.inspected.pages.resize(3);
    frames.app.documents.active_tab = tab;
    AccessibilityPanelState& checked = frames.app.panels.accessibility.panel;
    checked.results.emplace();
    // The report starts out tied to the other document and is moved to the active one further
    // down.
    checked.result_document = frames.app.documents.engine.sessions[0].id;
    const ThemePalette& palette = light_palette();
    auto facts = rail_facts(frames.app.documents, frames.app.workspace, frames.app.docking,
                            frames.app.panels, palette);
    ASSERT_TRUE(facts);
    EXPECT_TRUE(facts->has_comments);
    EXPECT_TRUE(facts->has_bookmarks);
    EXPECT_TRUE(facts->is_signed);
    EXPECT_FALSE(facts->has_form_fields);
    EXPECT_FALSE(facts->has_accessibility_report) << "the report belongs to another document";
    EXPECT_EQ(facts->page_count, 3u);
    EXPECT_EQ(facts->colours[0], palette.border);
    EXPECT_EQ(facts->colours[3], palette.field_bg);

    checked.result_document = session.id;
    EXPECT_TRUE(rail_facts(frames.app.documents, frames.app.workspace, frames.app.docking,
                           frames.app.panels, palette)
                    ->has_accessibility_report);
    // Two tabs are open, so 5 is past the end.
    frames.app.documents.active_tab = 5;
    EXPECT_FALSE(rail_facts(frames.app.documents, frames.app.workspace, frames.app.docking,
                            frames.app.panels, palette))
        << "an active index outside the tabs";
    // This also ends the life of the session reference above, so it must not be used from here on.
    frames.app.documents.engine.sessions.clear();
    frames.app.documents.active_tab = tab;
    EXPECT_FALSE(rail_facts(frames.app.documents, frames.app.workspace, frames.app.docking,
                            frames.app.panels, palette))
        << "a tab whose document is gone";
}

}  // namespace
}  // namespace ts::ui
