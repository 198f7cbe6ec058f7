/*
 * Fills the area below the bars in a fixed order: tool rail, then Read mode's inspector, then the
 * central panel. What the centre shows is settled in two steps: the choose functions read the
 * App's state and return a MainChoice without drawing, and show_choice alone turns that value into
 * drawing calls. Normal, full-screen and Read mode content differ just in which choose function
 * they pass on. Tab indices inside a choice hold for the frame it was made in, since closing a tab
 * shifts the ones after it.
 */
#include "ui/app/main_area.hpp"

#include <algorithm>

#include "ui/app/app.hpp"
#include "ui/combine_ui/combine_tool.hpp"
#include "ui/app/inspector_panel.hpp"
#include "ui/app/panel_body.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/chrome/side_rail.hpp"
#include "ui/combine_grid/grid_hooks.hpp"
#include "ui/combine_ui/combine_view.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/compare_ui/compare_view.hpp"
#include "ui/home/home_requests.hpp"
#include "ui/docking/dock_frame.hpp"
#include "ui/panels/panel_layout.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/scroll_bars.hpp"

namespace ts::ui {

namespace {

constexpr float kRailWidth = 48.0f;
// The width at first, then the least and the most: a drag to 100 ends at 260 and one to 900 at
// 520.
constexpr WidthRange kInspectorWidth{330.0f, 260.0f, 520.0f};
constexpr float kHomeMarginX = 36.0f;
constexpr float kHomeMarginY = 28.0f;

// Documents are matched by id, so the lowest index wins when several tabs show the same one.
std::optional<std::size_t> first_tab_showing(const App& app, DocumentId id) {
    for (std::size_t i = 0; i < app.documents.tabs.size(); ++i) {
        if (app.documents.tabs[i].document_id == id) return i;
    }
    return std::nullopt;
}

// The comparison view when the active tab shows the newer document and
// another tab the older one; else the plain document.
MainChoice comparison_or_document(const App& app, std::size_t active) {
    const CompareState& compare = app.panels.compare;
    // The range check on active comes before the tab is read, so a stale index falls through to
    // the Document choice.
    if (compare.has_result && compare.show && active < app.documents.tabs.size() &&
        app.documents.tabs[active].document_id == compare.newer) {
        const auto older = first_tab_showing(app, compare.older);
        if (older && *older != active) {
            // The second lookup can't come back empty, because the active tab already matched the
            // newer id.
            return {MainContent::Comparison, *older, *first_tab_showing(app, compare.newer), 0};
        }
    }
    return {MainContent::Document, 0, 0, active};
}

void show_choice(App& app, const MainChoice& choice) {
    switch (choice.content) {
        case MainContent::DockLayout:
            // Each docked panel's body comes back through this callback, drawn on the canvas
            // colour the dock layout hands over.
            show_dock_layout(app.docking, area_scope(app), [&](PanelId panel, Color32 canvas) {
                inspector_panel_body(app, canvas, panel);
            });
            break;
        case MainContent::CombinePanel:
            show_combine_panel(combine_scope(app));
            break;
        case MainContent::HomePage:
            view_scroll_area(app);
            break;
        case MainContent::Comparison:
            // The compare view draws its sides through document_view, the same routine that shows
            // a single document.
            show_compare_view(
                app.documents, app.panels.compare, choice.older_tab, choice.newer_tab,
                [&app](std::size_t tab) { document_view(app, tab); }, app.gui_context.get());
            break;
        case MainContent::Document:
            document_view(app, choice.tab);
            break;
        case MainContent::Nothing:
            break;
    }
}

}  // namespace

// The result points into the App's workspace and tab list, so build it anew each frame and drop it
// before the tabs change.
std::optional<RailFacts> rail_facts(App& app, const ThemePalette& palette) {
    if (!app.documents.active_tab || *app.documents.active_tab >= app.documents.tabs.size())
        return std::nullopt;
    const std::size_t active = *app.documents.active_tab;
    const engine::Session* session = tab_session(app.documents, active);
    if (!session) return std::nullopt;
    const inspect::StructureSummary& summary = session->structure.inspected;
    RailFacts facts;
    facts.workspace = &app.workspace;
    facts.side_panel_docked = panel_shown(app.docking, PanelId::Inspector);
    facts.colours = {palette.border, palette.text_secondary, palette.accent, palette.field_bg};
    facts.has_comments = !summary.comments.empty();
    facts.has_bookmarks = !summary.outline.empty();
    facts.has_form_fields = !summary.form_fields.empty();
    facts.has_layers = !summary.layers.empty();
    facts.has_attachments = !summary.attachments.empty();
    // Shown once the signatures' check has ended.
    const auto* signatures = session->signatures.if_ready();
    // One signed field is enough: an unsigned first record and a signed second give true. While
    // the check still runs the pointer is null and the flag stays false.
    facts.is_signed = signatures && std::ranges::any_of(*signatures, [](const auto& info) {
                          return info.is_signed;
                      });
    const AccessibilityPanelState& checked = app.panels.accessibility.panel;
    // The report counts just for the document it was made from, so after a switch of tabs it isn't
    // offered for the other one.
    facts.has_accessibility_report = checked.results && checked.result_document == session->id;
    facts.tab = &app.documents.tabs[active];
    facts.page_count = summary.pages.size();
    facts.pages = app.documents.tabs[active].pages;
    return facts;
}

MainChoice choose_read_mode_content(const App& app) {
    if (!app.documents.active_tab) {
        // The combine tab must be both open and selected; open alone leaves the Home page showing.
        if (app.documents.combine_tab_open && app.documents.combine_tab_selected)
            return {MainContent::CombinePanel};
        return {MainContent::HomePage};
    }
    return comparison_or_document(app, *app.documents.active_tab);
}

MainChoice choose_main_content(const App& app) {
    // The mode is tested before any tab, so outside Read mode even an empty window gets the dock
    // layout.
    if (app.workspace.mode != WorkspaceMode::Read) return {MainContent::DockLayout};
    return choose_read_mode_content(app);
}

MainChoice choose_full_screen_content(const App& app) {
    // Neither the Home page nor the combine panel appears in full screen; without a document the
    // choice is to draw nothing.
    if (!app.documents.active_tab) return {MainContent::Nothing};
    return comparison_or_document(app, *app.documents.active_tab);
}

CombineScope combine_scope(App& app) {
    return combine_scope(app.combine, combine_grid_hooks(app.combine_grid, app.chrome.palette_open),
                         area_scope(app));
}

HomeElsewhere home_elsewhere(App& app) {
    // The callback keeps a reference to the App, so it must not outlive it.
    return {[&app](std::string_view command) { invoke_command(app, command); }};
}

void show_main_area(App& app, const ThemePalette& palette, PanelLayout& layout) {
    if (auto facts = rail_facts(app, palette)) {
        layout.begin_right("rail", kRailWidth,
                           {6, 6, 8, 8, std::nullopt, to_imgui(palette.separator)});
        // The command runs before the tests below, so a change it makes to the mode or side panel
        // shows in this same frame.
        if (auto command = side_rail(*facts)) invoke_command(app, *command);
        layout.end();
    }
    if (app.documents.active_tab && app.workspace.mode == WorkspaceMode::Read &&
        app.workspace.side_panel != kNoSidePanel) {
        // Begun after the rail, so it sits to the rail's left: in a window 1440 wide its right
        // edge is at 1440 - 48 = 1392.
        layout.begin_right_resizable("read_right_panel", kInspectorWidth, {});
        show_inspector_panel(app);
        layout.end();
    }
    layout.begin_central("central", {0, 0, 0, 0, to_imgui(palette.subtle_bg), std::nullopt});
    show_main_content(app);
    layout.end();
}

void show_main_content(App& app) { show_choice(app, choose_main_content(app)); }

void show_full_screen_content(App& app) { show_choice(app, choose_full_screen_content(app)); }

void show_read_mode_content(App& app) { show_choice(app, choose_read_mode_content(app)); }

void view_scroll_area(App& app) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    // BeginChild reads the padding as it opens, so the push comes before it and the pop right
    // after, which keeps these margins off windows opened inside the page. A child without a
    // border ignores the padding unless AlwaysUseWindowPadding is set.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kHomeMarginX, kHomeMarginY));
    ImGui::BeginChild("home-scroll", ImGui::GetContentRegionAvail(), false,
                      ImGuiWindowFlags_AlwaysUseWindowPadding | ImGuiWindowFlags_NoBackground |
                          ImGuiWindowFlags_NoScrollbar);
    ImGui::PopStyleVar();
    const FloatingScrollBars bars;
    show_home_page(palette, app.home, area_scope(app), home_elsewhere(app));
    bars.finish();
    ImGui::EndChild();
}

}  // namespace ts::ui
