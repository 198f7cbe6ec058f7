/*
 * Draws the rail's buttons with the view bar below them, and the menu that chooses among the same
 * panels. Clicks on either write straight to the workspace, while the view bar's command is
 * returned for the caller to run. The buttons and the menu use separate tables, because not every
 * panel has a button.
 */
#include "ui/chrome/side_rail.hpp"

#include <imgui.h>

#include <array>

#include "ui/chrome/rail_button.hpp"
#include "ui/chrome/view_bar.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

struct RailRow {
    SidePanel panel;
    std::string_view icon;
    std::string_view label;
};

// Drawn in this order. Search and Compare have no row, so they are chosen from the menu and light
// no button here.
constexpr std::array<RailRow, 9> kRailRows{{
    {SidePanel::Comments, "message-square-text", "Comments"},
    {SidePanel::Bookmarks, "bookmark", "Bookmarks"},
    {SidePanel::Pages, "files", "Page thumbnails"},
    {SidePanel::Fields, "text-cursor-input", "Form fields"},
    {SidePanel::Layers, "layers", "Layers"},
    {SidePanel::Attachments, "paperclip", "Attachments"},
    {SidePanel::Signatures, "signature", "Signatures"},
    {SidePanel::Accessibility, "accessibility", "Accessibility Checker"},
    {SidePanel::Tags, "tag", "Tags"},
}};

// Indexed by panel value, so the order must follow SidePanel. These are display texts:
// "Accessibility Checker" here is "Accessibility" among the stored names.
constexpr std::array<std::string_view, kSidePanelCount> kMenuLabels{
    "Comments", "Bookmarks",   "Pages",      "Fields",
    "Layers",   "Attachments", "Signatures", "Accessibility Checker",
    "Tags",     "Search",      "Compare"};

bool has_content(const RailFacts& facts, SidePanel panel) {
    switch (panel) {
        case SidePanel::Comments:
            return facts.has_comments;
        case SidePanel::Bookmarks:
            return facts.has_bookmarks;
        case SidePanel::Fields:
            return facts.has_form_fields;
        case SidePanel::Layers:
            return facts.has_layers;
        case SidePanel::Attachments:
            return facts.has_attachments;
        case SidePanel::Signatures:
            return facts.is_signed;
        // Panels without a fact of their own, such as Pages and Tags, get no dot.
        default:
            return false;
    }
}

}  // namespace

std::optional<std::string> side_rail(const RailFacts& facts) {
    // The workspace must be set; a null tab is allowed and only leaves out the view bar.
    Workspace& workspace = *facts.workspace;
    // Bound by position, so the order must match the one given at RailFacts::colours.
    const auto [border, text_secondary, accent, field_bg] = facts.colours;
    // Only the vertical gap changes: button tops lie 34 + 4 = 38 apart. It is popped before the
    // view bar, which keeps the normal spacing.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing,
                        ImVec2(ImGui::GetStyle().ItemSpacing.x, kRailSpacing));
    for (const RailRow& row : kRailRows) {
        if (row.panel == SidePanel::Accessibility && !facts.has_accessibility_report) continue;
        rail_button(workspace, facts.side_panel_docked, accent, row.panel, row.icon, row.label,
                    has_content(facts, row.panel));
    }
    ImGui::PopStyleVar();

    if (!facts.tab) return std::nullopt;
    std::optional<std::string> command;
    ImGui::BeginChild("view-bar", ImGui::GetContentRegionAvail(), false,
                      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar);
    view_bar(ViewBarInputs{*facts.tab, command, border, text_secondary, field_bg, facts.page_count,
                           facts.pages});
    // ImGui wants EndChild whatever BeginChild returned, so that result is not tested.
    ImGui::EndChild();
    return command;
}

void side_panels_menu(Workspace& workspace) {
    for (std::size_t i = 0; i < kSidePanelCount; ++i) {
        const auto panel = static_cast<SidePanel>(i);
        // The index keeps the entries' ids apart even if two labels translate to the same text.
        ImGui::PushID(static_cast<int>(i));
        if (themed_radio_button(tr(kMenuLabels[i]), workspace.side_panel == i).clicked) {
            choose_side_panel(workspace, panel);
        }
        ImGui::PopID();
    }
}

}  // namespace ts::ui
