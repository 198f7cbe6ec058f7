#include "ui/app/main_area.hpp"

#include <algorithm>

#include "ui/a11y_ui/checker_state.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/side_rail.hpp"
#include "ui/combine_grid/grid_hooks.hpp"
#include "ui/combine_ui/combine_tool.hpp"
#include "ui/combine_ui/combine_view.hpp"
#include "ui/compare_ui/compare_view.hpp"
#include "ui/docking/dock_frame.hpp"
#include "ui/home/home_requests.hpp"
#include "ui/panels/panel_layout.hpp"
#include "ui/panels/panels_state.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/scroll_bars.hpp"

namespace ts::ui {

namespace {

constexpr float kRailWidth = 48.0f;
constexpr WidthRange kInspectorWidth{330.0f, 260.0f, 520.0f};
constexpr float kHomeMarginX = 36.0f;
constexpr float kHomeMarginY = 28.0f;

std::optional<std::size_t> first_tab_showing(const Documents& documents, DocumentId id) {
    for (std::size_t i = 0; i < documents.tabs.size(); ++i) {
        if (documents.tabs[i].document_id == id) return i;
    }
    return std::nullopt;
}

// The comparison view when the active tab shows the newer document and
// another tab the older one; else the plain document.
MainChoice comparison_or_document(const Documents& documents, const CompareState& compare,
                                  std::size_t active) {
    if (compare.has_result && compare.show && active < documents.tabs.size() &&
        documents.tabs[active].document_id == compare.newer) {
        const auto older = first_tab_showing(documents, compare.older);
        if (older && *older != active) {
            return {MainContent::Comparison, *older, *first_tab_showing(documents, compare.newer),
                    0};
        }
    }
    return {MainContent::Document, 0, 0, active};
}

void show_choice(const AreaScope& scope, const MainAreaParts& parts, const MainChoice& choice) {
    switch (choice.content) {
        case MainContent::DockLayout:
            show_dock_layout(parts.docking, scope, parts.panel_body);
            break;
        case MainContent::CombinePanel:
            show_combine_panel(combine_scope(scope, parts));
            break;
        case MainContent::HomePage:
            view_scroll_area(scope, parts);
            break;
        case MainContent::Comparison:
            show_compare_view(scope.documents, parts.panels.compare, choice.older_tab,
                              choice.newer_tab, parts.document_view, scope.shell.get());
            break;
        case MainContent::Document:
            parts.document_view(choice.tab);
            break;
        case MainContent::Nothing:
            break;
    }
}

}  // namespace

std::optional<RailFacts> rail_facts(Documents& documents, Workspace& workspace,
                                    const DockState& docking, const Panels& panels,
                                    const ThemePalette& palette) {
    if (!documents.active_tab || *documents.active_tab >= documents.tabs.size())
        return std::nullopt;
    const std::size_t active = *documents.active_tab;
    const engine::Session* session = tab_session(documents, active);
    if (!session) return std::nullopt;
    const inspect::StructureSummary& summary = session->structure.inspected;
    RailFacts facts;
    facts.workspace = &workspace;
    facts.side_panel_docked = panel_shown(docking, PanelId::Inspector);
    facts.colours = {palette.border, palette.text_secondary, palette.accent, palette.field_bg};
    facts.has_comments = !summary.comments.empty();
    facts.has_bookmarks = !summary.outline.empty();
    facts.has_form_fields = !summary.form_fields.empty();
    facts.has_layers = !summary.layers.empty();
    facts.has_attachments = !summary.attachments.empty();
    // Shown once the signatures' check has ended.
    const auto* signatures = session->signatures.if_ready();
    facts.is_signed = signatures && std::ranges::any_of(*signatures, [](const auto& info) {
                          return info.is_signed;
                      });
    const AccessibilityPanelState& checked = panels.accessibility.panel;
    facts.has_accessibility_report = checked.results && checked.result_document == session->id;
    facts.tab = &documents.tabs[active];
    facts.page_count = summary.pages.size();
    facts.pages = documents.tabs[active].pages;
    return facts;
}

MainChoice choose_read_mode_content(const Documents& documents, const CompareState& compare) {
    if (!documents.active_tab) {
        if (documents.combine_tab_open && documents.combine_tab_selected)
            return {MainContent::CombinePanel};
        return {MainContent::HomePage};
    }
    return comparison_or_document(documents, compare, *documents.active_tab);
}

MainChoice choose_main_content(const Documents& documents, const Workspace& workspace,
                               const CompareState& compare) {
    if (workspace.mode != WorkspaceMode::Read) return {MainContent::DockLayout};
    return choose_read_mode_content(documents, compare);
}

MainChoice choose_full_screen_content(const Documents& documents, const CompareState& compare) {
    if (!documents.active_tab) return {MainContent::Nothing};
    return comparison_or_document(documents, compare, *documents.active_tab);
}

CombineScope combine_scope(const AreaScope& scope, const MainAreaParts& parts) {
    return combine_scope(parts.combine, combine_grid_hooks(parts.combine_grid, parts.palette_open),
                         scope);
}

HomeElsewhere home_elsewhere(const MainAreaParts& parts) { return {parts.run_command}; }

std::optional<std::string> show_tool_rail(const AreaScope& scope, const MainAreaParts& parts,
                                          const ThemePalette& palette, PanelLayout& layout) {
    auto facts = rail_facts(scope.documents, scope.workspace, parts.docking, parts.panels, palette);
    if (!facts) return std::nullopt;
    layout.begin_right("rail", kRailWidth, {6, 6, 8, 8, std::nullopt, to_imgui(palette.separator)});
    std::optional<std::string> chosen = side_rail(*facts);
    layout.end();
    return chosen;
}

void show_main_area(const AreaScope& scope, const MainAreaParts& parts, const ThemePalette& palette,
                    PanelLayout& layout) {
    if (scope.documents.active_tab && scope.workspace.mode == WorkspaceMode::Read &&
        scope.workspace.side_panel != kNoSidePanel) {
        layout.begin_right_resizable("read_right_panel", kInspectorWidth, {});
        parts.inspector_panel();
        layout.end();
    }
    layout.begin_central("central", {0, 0, 0, 0, to_imgui(palette.subtle_bg), std::nullopt});
    show_main_content(scope, parts);
    layout.end();
}

void show_main_content(const AreaScope& scope, const MainAreaParts& parts) {
    show_choice(scope, parts,
                choose_main_content(scope.documents, scope.workspace, parts.panels.compare));
}

void show_full_screen_content(const AreaScope& scope, const MainAreaParts& parts) {
    show_choice(scope, parts, choose_full_screen_content(scope.documents, parts.panels.compare));
}

void show_read_mode_content(const AreaScope& scope, const MainAreaParts& parts) {
    show_choice(scope, parts, choose_read_mode_content(scope.documents, parts.panels.compare));
}

void view_scroll_area(const AreaScope& scope, const MainAreaParts& parts) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kHomeMarginX, kHomeMarginY));
    ImGui::BeginChild("home-scroll", ImGui::GetContentRegionAvail(), false,
                      ImGuiWindowFlags_AlwaysUseWindowPadding | ImGuiWindowFlags_NoBackground |
                          ImGuiWindowFlags_NoScrollbar);
    ImGui::PopStyleVar();
    const FloatingScrollBars bars;
    show_home_page(palette, parts.home, scope, home_elsewhere(parts));
    bars.finish();
    ImGui::EndChild();
}

}  // namespace ts::ui
