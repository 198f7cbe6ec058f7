/*
 * Runs the mode and pane functions on an App built in memory and then reads the workspace and tab
 * state they changed. Each test makes its own App, with or without an open tab, and reaches the
 * functions through area_scope, which gives them that same state. Steps within a test build on
 * each other, so their order counts.
 */
#include "ui/chrome/workspace_mode.hpp"

#include <gtest/gtest.h>

#include "ui/app/app.hpp"
#include "ui/editing/editing_tab_record.hpp"

namespace ts::ui {
namespace {

// The tab and the engine session share id 1, and active_tab is the index of that tab, not its id.
App app_with_tab() {
    App app = default_app();
    app.documents.engine.sessions.emplace_back().id = 1;
    app.documents.tabs.emplace_back().document_id = 1;
    app.documents.active_tab = 0;
    return app;
}

TEST(WorkspaceMode, ModeTable) {
    struct Case {
        WorkspaceMode mode;
        PageTool before;
        std::optional<std::string> pane;
        PageTool after;
    };
    // Outside Edit a text tool falls back to Select. Read drops the comment tool too, while All,
    // Convert and Sign leave a tool that is not for text alone.
    const std::vector<Case> cases = {
        {WorkspaceMode::All, PageTool::Comment, std::nullopt, PageTool::Comment},
        {WorkspaceMode::All, PageTool::AddText, std::nullopt, PageTool::Select},
        {WorkspaceMode::Read, PageTool::Comment, std::nullopt, PageTool::Select},
        {WorkspaceMode::Edit, PageTool::Select, "edit", PageTool::EditText},
        {WorkspaceMode::Convert, PageTool::Comment, "export", PageTool::Comment},
        {WorkspaceMode::Convert, PageTool::EditText, "export", PageTool::Select},
        {WorkspaceMode::Sign, PageTool::FormField, "fill_sign", PageTool::FormField},
    };
    for (const Case& c : cases) {
        // A fresh App per row keeps the reveal queue at exactly one entry; a reused one would let
        // it grow.
        App app = app_with_tab();
        app.workspace.page_tool = c.before;
        app.documents.tabs[0].page_grid = true;
        enter_workspace_mode(area_scope(app), c.mode);
        EXPECT_EQ(app.workspace.mode, c.mode);
        EXPECT_EQ(app.workspace.tools_pane, c.pane);
        EXPECT_EQ(app.workspace.page_tool, c.after) << workspace_mode_name(c.mode);
        EXPECT_TRUE(app.workspace.tools_panel_open);
        EXPECT_EQ(app.workspace.panel_reveal_queue, std::vector<PanelId>{PanelId::Tools});
        EXPECT_FALSE(app.documents.tabs[0].page_grid) << "any mode leaves the page grid";
    }
}

TEST(WorkspaceMode, PendingTextBoxBecomesAnEditOnLeavingEdit) {
    App app = app_with_tab();
    enter_workspace_mode(area_scope(app), WorkspaceMode::Edit);
    // Creates an empty draft and then fills in its text, like a text box still being typed in.
    tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft = TextBoxDraft{};
    tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft->spec.text = "hello";
    enter_workspace_mode(area_scope(app), WorkspaceMode::Edit);
    EXPECT_TRUE(tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft)
        << "Edit to Edit keeps the text box open";
    enter_workspace_mode(area_scope(app), WorkspaceMode::Read);
    EXPECT_FALSE(tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft);
    EXPECT_EQ(app.workspace.page_tool, PageTool::Select);
}

TEST(WorkspaceMode, WithoutATabOnlyTheAppChanges) {
    // Without a tab there is no page grid to leave, yet the mode and the queue still change.
    App app = default_app();
    enter_workspace_mode(area_scope(app), WorkspaceMode::Sign);
    EXPECT_EQ(app.workspace.mode, WorkspaceMode::Sign);
    EXPECT_EQ(app.workspace.panel_reveal_queue.size(), 1u);
}

TEST(ToolsPane, OrganizeEntersThePageGridOthersLeaveIt) {
    App app = app_with_tab();
    open_tools_pane(area_scope(app), "organize");
    EXPECT_TRUE(app.documents.tabs[0].page_grid);
    EXPECT_EQ(app.workspace.tools_pane, "organize");
    // Goes straight from one pane to the other, so this call itself has to switch the page grid
    // off.
    open_tools_pane(area_scope(app), "export");
    EXPECT_FALSE(app.documents.tabs[0].page_grid);
    EXPECT_EQ(app.workspace.mode, WorkspaceMode::All) << "opening a pane keeps the mode";
}

TEST(PrepareForm, ActiveOnlyWithTheFormPaneShownOrTheFieldTool) {
    App app = default_app();
    // The steps isolate the conditions: the pane named but its panel closed, then the field tool
    // alone, then the visible pane alone, and last the preview, which overrides them.
    app.workspace.tools_pane = "form";
    app.workspace.tools_panel_open = false;
    EXPECT_FALSE(prepare_form_active(app.workspace)) << "the tools panel is closed";
    app.workspace.page_tool = PageTool::FormField;
    EXPECT_TRUE(prepare_form_active(app.workspace));
    app.workspace.page_tool = PageTool::Select;
    app.workspace.tools_panel_open = true;
    EXPECT_TRUE(prepare_form_active(app.workspace));
    app.workspace.form_preview = true;
    EXPECT_FALSE(prepare_form_active(app.workspace));
}

}  // namespace
}  // namespace ts::ui
