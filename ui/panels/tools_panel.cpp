/*
 * Draws the tools panel's panes with Dear ImGui: the catalog of groups, or one group's pane under
 * a shared header. A pane comes in two calls: show_tools_pane_lead draws the header and whatever
 * stands above the list, and only if it returns true does show_tools_pane_list follow. Header
 * presses change the workspace directly, while a chosen command or an opened group is returned for
 * the caller to act on. The remaining content height is read as the drawing goes on, so the order
 * of the calls decides the layout.
 */
#include "ui/panels/tools_panel.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/session_queries.hpp"
#include "engine/tool_catalog.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/combine_ui/combine_state.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/comments/custom_stamps.hpp"
#include "ui/comments/measure_panel.hpp"
#include "ui/comments/stamp_list.hpp"
#include "ui/fill_sign/fill_sign_rail.hpp"
#include "ui/fill_sign/fill_sign_state.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/panels/panels_state.hpp"
#include "ui/panels/redaction_footer.hpp"
#include "ui/panels/tool_catalog_list.hpp"
#include "ui/panels/tool_group_list.hpp"
#include "ui/settings/held_settings.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/palette.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/text_fit.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

constexpr float kHeaderButton = 26.0f;
const FontId kTitleFont = semibold_font(15.5f);
// Height the Redact list gives up to the gap and footer under it: with 600 points left, the list
// gets 548.
constexpr float kRedactFooterRoom = 52.0f;
// Floor for the Redact list in a short panel: with 100 points left, 100 - 52 = 48 is raised to 80,
// and the footer then runs past the visible height.
constexpr float kRedactListMin = 80.0f;
// Keeps the child's height positive, since ImGui reads zero as "the rest of the window" and a
// negative height as a distance from its end.
constexpr float kScrollMin = 64.0f;

// The frame behind the milestone notice: content first on the upper
// channel, then the fill below it once its size is known.
void milestone_frame(const ThemePalette& palette, std::string_view milestone) {
    constexpr float kMargin = 10.0f;
    ImDrawList* list = ImGui::GetWindowDrawList();
    // A draw list's own channel split does not nest, so milestone_notice must not split this
    // window's list as well.
    list->ChannelsSplit(2);
    list->ChannelsSetCurrent(1);
    const ImVec2 top = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::SetCursorScreenPos(ImVec2(top.x + kMargin, top.y + kMargin));
    // The wrap position is local to the window, hence GetCursorPosX and not the screen position.
    // At a width of 300, text wraps 280 points after its start; the floor of 1 keeps the wrap
    // position right of the cursor in a very narrow panel.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(1.0f, width - 2 * kMargin));
    ImGui::BeginGroup();
    milestone_notice(milestone, palette);
    ImGui::EndGroup();
    ImGui::PopTextWrapPos();
    // EndGroup made the whole notice the last item, so its rectangle must be read before another
    // item is submitted.
    const float bottom = ImGui::GetItemRectMax().y + kMargin;
    list->ChannelsSetCurrent(0);
    list->AddRectFilled(top, ImVec2(top.x + width, bottom), styled(palette.accent_bg), 8.0f);
    list->ChannelsMerge();
    // Going back to the top and claiming the full frame makes the next item start below the bottom
    // margin, not right below the text.
    ImGui::SetCursorScreenPos(top);
    ImGui::Dummy(ImVec2(width, bottom - top.y));
}

// The list and, for Fill & Sign, the rail share one scroll area. The rail is drawn second and
// writes `chosen` only when it has a command, so it wins over a row's command from the same frame.
std::optional<std::string_view> group_body(const ToolsPanelRecords& records,
                                           const AreaScope& scope, const ThemePalette& palette,
                                           const engine::ToolGroup& group, float max_height) {
    std::optional<std::string_view> chosen;
    const float height = std::max(kScrollMin, max_height);
    if (ImGui::BeginChild("tool-group-body", ImVec2(0.0f, height), false)) {
        show_tool_group_list(group, palette, chosen, scope.documents, records.combine);
        if (group.id == "fill_sign") {
            if (const auto command =
                    fill_sign_rail_ui(records.fill_sign, scope.user_settings.signature,
                                      scope.user_settings.initials, scope.shell.get(), palette))
                chosen = *command;
        }
    }
    // EndChild is owed even when BeginChild returned false.
    ImGui::EndChild();
    return chosen;
}

// Without an active session the count is 0, the same as for a document without marks.
std::uint64_t active_mark_count(Documents& documents) {
    const engine::Session* session = active_session(documents);
    return session ? engine::count_redaction_marks(*session) : 0;
}

}  // namespace

std::optional<std::string_view> mode_default_group(WorkspaceMode mode) {
    switch (mode) {
        case WorkspaceMode::Edit:
            return "edit";
        case WorkspaceMode::Convert:
            return "export";
        case WorkspaceMode::Sign:
            return "fill_sign";
        // The modes without a group are listed instead of using a default label, so a compiler can
        // warn when a new mode is not handled here.
        case WorkspaceMode::All:
        case WorkspaceMode::Read:
            break;
    }
    return std::nullopt;
}

void show_mode_default_group(Workspace& workspace) {
    if (const auto group = mode_default_group(workspace.mode)) {
        workspace.tools_pane = std::string(*group);
    } else {
        workspace.tools_pane.reset();
    }
}

// The title's width is what remains after the optional back button, less the close button and one
// spacing: 300 points left with a spacing of 8 give 300 - 26 - 8 = 266, which puts the close
// button at the right edge.
HeaderPresses pane_header_row(const ThemePalette& palette, std::string_view title, bool with_back) {
    HeaderPresses presses;
    if (with_back) {
        presses.back =
            icon_button("chevron-left", kHeaderButton, false, tr("Back to all tools")).clicked;
        ImGui::SameLine();
    }
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float width = std::max(1.0f, ImGui::GetContentRegionAvail().x - kHeaderButton - spacing);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Painting on the draw list does not move the cursor, so this item holds the title's place in
    // the row.
    ImGui::Dummy(ImVec2(width, kHeaderButton));
    const std::string_view translated = tr(title);
    paint_text_line(ImGui::GetWindowDrawList(), translated, kTitleFont, palette.text_primary, at.x,
                    at.y + kHeaderButton * 0.5f, width);
    // Painted text bypasses ImGui's logging, so the title is logged by hand. The explicit length
    // is needed because a string_view may lack a terminating null.
    ImGui::LogText("%.*s\n", static_cast<int>(translated.size()), translated.data());
    ImGui::SameLine();
    presses.close = icon_button("x", kHeaderButton, false, tr("Close panel")).clicked;
    return presses;
}

HeaderPresses tools_pane_header(const ThemePalette& palette, std::string_view title,
                                bool with_back) {
    const HeaderPresses presses = pane_header_row(palette, title, with_back);
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    return presses;
}

bool show_tools_pane_lead(const ToolsPanelRecords&, const AreaScope& scope,
                          const ThemePalette& palette, const engine::ToolGroup& group) {
    Workspace& workspace = scope.workspace;
    const HeaderPresses presses = tools_pane_header(palette, group.title, true);
    // Back also sets the mode to All, which has no default group, so mode and pane agree. Close
    // keeps both, so the same group is there on reopening. After either press the rest of this
    // frame still draws `group`.
    if (presses.back) {
        workspace.tools_pane.reset();
        workspace.mode = WorkspaceMode::All;
    }
    if (presses.close) workspace.tools_panel_open = false;
    if (group.status.kind == engine::ToolStatus::Kind::Planned) {
        milestone_frame(palette, group.status.milestone);
    }
    if (group.id == "stamp") {
        ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_muted));
        wrapped_text(tr("Choose a stamp, then click on the page to place it."));
        ImGui::PopStyleColor();
        // A size of zero takes all the remaining room, which leaves none for a tool list; hence
        // the false below.
        if (ImGui::BeginChild("stamp-chooser", ImVec2(0.0f, 0.0f), false)) {
            standard_stamp_list({workspace, scope.user_settings.custom_stamps, scope.transfers,
                                 scope.notice, scope.shell});
        }
        ImGui::EndChild();
        return false;
    }
    if (group.id == "measure") {
        if (ImGui::BeginChild("measure-panel", ImVec2(0.0f, 0.0f), false))
            show_measure_tool({scope.documents, workspace, scope.settings.units, scope.transfers,
                               scope.notice, scope.shell});
        ImGui::EndChild();
        return false;
    }
    if (group.id == "form") {
        form_preview_toggle(workspace.page_tool, workspace.form_preview);
        ImGui::Dummy(ImVec2(0.0f, 6.0f));
    }
    return true;
}

std::optional<std::string_view> show_tools_pane_list(const ToolsPanelRecords& records,
                                                     const AreaScope& scope,
                                                     const ThemePalette& palette,
                                                     const engine::ToolGroup& group) {
    if (group.id != "redact")
        return group_body(records, scope, palette, group, ImGui::GetContentRegionAvail().y);
    // Measured before the list is drawn, as the list's child uses up this room.
    const float avail = ImGui::GetContentRegionAvail().y;
    const std::uint64_t marks = active_mark_count(scope.documents);
    std::optional<std::string_view> chosen = group_body(
        records, scope, palette, group, std::max(kRedactListMin, avail - kRedactFooterRoom));
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    // The footer gets `chosen` by reference, so a press there can replace the list's command.
    show_redaction_marks_footer(marks, palette, chosen);
    return chosen;
}

std::optional<std::string_view> show_all_tools(Panels& panels, Workspace& workspace,
                                               const ThemePalette& palette) {
    // Closing only hides the panel; the catalog is still drawn in this frame.
    if (tools_pane_header(palette, "All tools", false).close) workspace.tools_panel_open = false;
    std::optional<std::string_view> opened;
    if (ImGui::BeginChild("tool-catalog", ImVec2(0.0f, 0.0f), false))
        opened = show_tool_catalog(panels.tool_lists_expanded, palette);
    ImGui::EndChild();
    return opened;
}

}  // namespace ts::ui
