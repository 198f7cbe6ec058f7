/*
 * Draws the tools panel each frame and turns presses in it into commands or into changes of the
 * workspace state. show_tools_panel picks what fills it: the organize panel, the pane of one tool
 * group, or the catalogue of all tools. The workspace's tools_pane holds the open group's id, and
 * an empty value means the catalogue. Inside a group the lists, the Fill & Sign rail and the
 * redaction footer share one chosen command, which is passed to explain_command after drawing.
 * Stamp and measure have panels of their own and skip that path.
 */
#include "ui/app/tools_panel.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <optional>
#include <string>

#include "edit/added_items.hpp"
#include "engine/session_queries.hpp"
#include "engine/tool_catalog.hpp"
#include "ui/app/app.hpp"
#include "ui/editing/image_section.hpp"
#include "ui/app/organize_panel.hpp"
#include "ui/editing/text_edit_section.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/comments/custom_stamps.hpp"
#include "ui/comments/measure_panel.hpp"
#include "ui/comments/stamp_list.hpp"
#include "ui/editing/format_text_panel.hpp"
#include "ui/fill_sign/fill_sign_rail.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/panels/redaction_footer.hpp"
#include "ui/panels/tool_catalog_list.hpp"
#include "ui/panels/tool_group_list.hpp"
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
// Height kept free below the redaction list for its footer, including the gap between them.
constexpr float kRedactFooterRoom = 52.0f;
constexpr float kRedactListMin = 80.0f;
constexpr float kScrollMin = 64.0f;

// The frame behind the milestone notice: content first on the upper
// channel, then the fill below it once its size is known.
void milestone_frame(const ThemePalette& palette, std::string_view milestone) {
    // The fill must lie under the text, but its height is known only after the text is laid out.
    // Two draw channels allow drawing in the reverse order, since channel 0 is painted first when
    // they are merged.
    constexpr float kMargin = 10.0f;
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->ChannelsSplit(2);
    list->ChannelsSetCurrent(1);
    const ImVec2 top = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::SetCursorScreenPos(ImVec2(top.x + kMargin, top.y + kMargin));
    // ImGui takes the wrap position in window coordinates, hence the cursor's own x is added. A
    // width of 260 leaves 240 for text, and the floor of 1 keeps the wrap to the right of the
    // start in a very narrow panel.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(1.0f, width - 2 * kMargin));
    // The group makes the whole notice one item, so GetItemRectMax below gives the bottom of all
    // of it and not just of its last line.
    ImGui::BeginGroup();
    milestone_notice(milestone, palette);
    ImGui::EndGroup();
    ImGui::PopTextWrapPos();
    const float bottom = ImGui::GetItemRectMax().y + kMargin;
    list->ChannelsSetCurrent(0);
    list->AddRectFilled(top, ImVec2(top.x + width, bottom), styled(palette.accent_bg), 8.0f);
    list->ChannelsMerge();
    // The cursor goes back to the top and one item claims the full frame, so what follows starts
    // below the fill and its lower margin.
    ImGui::SetCursorScreenPos(top);
    ImGui::Dummy(ImVec2(width, bottom - top.y));
}

std::optional<std::string_view> group_body(App& app, const ThemePalette& palette,
                                           const engine::ToolGroup& group, float max_height) {
    std::optional<std::string_view> chosen;
    // ImGui reads a child height of zero or less as relative to the room left, so the height is
    // kept at 64 or more: 40 left still gives 64, and the list scrolls.
    const float height = std::max(kScrollMin, max_height);
    if (ImGui::BeginChild("tool-group-body", ImVec2(0.0f, height), false)) {
        show_tool_group_list(group, palette, chosen, app.documents, app.combine);
        if (group.id == "fill_sign") {
            // A command from the rail replaces one chosen in the list in the same frame.
            if (const auto command =
                    fill_sign_rail_ui(app.fill_sign, app.user_settings.signature,
                                      app.user_settings.initials, app.gui_context.get(), palette))
                chosen = *command;
        }
    }
    // ImGui requires EndChild even when BeginChild returned false, so it stands outside the
    // condition.
    ImGui::EndChild();
    return chosen;
}

// The added item the tab's selection holds, while the document still lists it.
std::optional<edit::AddedContent> selected_item(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    const engine::Session* session = active_session(app.documents);
    if (!tab || !tab->selected_added_item || !session || !session->document) return std::nullopt;
    const AddedItemRef& item = *tab->selected_added_item;
    auto items = edit::page_added_items(*session->document, item.page);
    // The selection stores a page and an index, and an edit may have shortened the list since. An
    // index past the end counts as no selection.
    if (item.item_index >= items.size()) return std::nullopt;
    return std::move(items[item.item_index].content);
}

void muted_wrapped(const ThemePalette& palette, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_muted));
    wrapped_text(text);
    ImGui::PopStyleColor();
}

void selection_labels(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    const std::uint64_t count = tab ? tab->object_selection.selected_boxes.size() : 0;
    if (count != 0) {
        wrapped_text(plural(count, "{n} object selected", "{n} objects selected"));
        wrapped_text(tr("Drag the selection to move it. Esc clears the selection."));
    } else {
        wrapped_text(
            tr("Shift-click to select several objects. Drag empty space to select an area."));
    }
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
}

// At most one section is shown, by priority: an open text edit, then the selected added item, then
// the format for new text. The early returns keep that order. The selection labels are separate
// and come first whenever the edit text tool is active.
void edit_sections(App& app, const ThemePalette& palette) {
    if (app.workspace.page_tool == PageTool::EditText) selection_labels(app);
    if (const DocumentTab* tab = active_document_tab(app.documents); tab && tab->text_edit) {
        show_text_edit_section(area_scope(app), *app.documents.active_tab);
        return;
    }
    if (const auto item = selected_item(app)) {
        // selected_item returned a value, so the tab and its selection are known to exist here.
        // The reference is copied, so a section that changes the selection does not alter it.
        const AddedItemRef ref = *active_document_tab(app.documents)->selected_added_item;
        if (const auto* image = std::get_if<edit::AddedImage>(&*item)) {
            show_added_image_section(area_scope(app), ref, *image);
        } else {
            // An item that is not an image is taken to be text; std::get would throw for a third
            // kind.
            show_added_text_section(area_scope(app), app.panels.new_text_format, ref,
                                    std::get<edit::AddedText>(*item));
        }
        return;
    }
    if (app.workspace.page_tool != PageTool::AddText) return;
    muted_wrapped(palette, tr("Click on the page to add text; each click starts a new box, and ✓ "
                              "finishes. Drag items to move them, drag a corner to resize, "
                              "double-click text to edit it."));
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    // The panel's format replaces the stored one only when it returns a value, so the settings
    // carry over to the next box.
    if (auto format = format_text_panel(app.panels.new_text_format, palette.text_muted)) {
        app.panels.new_text_format = std::move(*format);
    }
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    ImGui::Separator();
}

std::uint64_t active_mark_count(App& app) {
    const engine::Session* session = active_session(app.documents);
    return session ? engine::count_redaction_marks(*session) : 0;
}

}  // namespace

// The switch has no default, so compilers that check enums can warn about a newly added mode. The
// views point at string literals and stay valid.
std::optional<std::string_view> mode_default_group(WorkspaceMode mode) {
    switch (mode) {
        case WorkspaceMode::Edit:
            return "edit";
        case WorkspaceMode::Convert:
            return "export";
        case WorkspaceMode::Sign:
            return "fill_sign";
        case WorkspaceMode::All:
        case WorkspaceMode::Read:
            break;
    }
    return std::nullopt;
}

// Sets the pane either way, so a group left from the previous mode never stays open: All and Read
// clear it, which brings back the catalogue.
void show_mode_default_group(App& app) {
    if (const auto group = mode_default_group(app.workspace.mode)) {
        app.workspace.tools_pane = std::string(*group);
    } else {
        app.workspace.tools_pane.reset();
    }
}

HeaderPresses pane_header_row(const ThemePalette& palette, std::string_view title, bool with_back) {
    HeaderPresses presses;
    if (with_back) {
        presses.back =
            icon_button("chevron-left", kHeaderButton, false, tr("Back to all tools")).clicked;
        ImGui::SameLine();
    }
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // The title gets what the close button and one gap leave: 260 wide with a gap of 8 gives 260 -
    // 26 - 8 = 226. The floor of 1 avoids a zero or negative width.
    const float width = std::max(1.0f, ImGui::GetContentRegionAvail().x - kHeaderButton - spacing);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The title is painted straight onto the draw list, which takes no layout space, so this item
    // holds its place and pushes the close button to the right.
    ImGui::Dummy(ImVec2(width, kHeaderButton));
    const std::string_view translated = tr(title);
    paint_text_line(ImGui::GetWindowDrawList(), translated, kTitleFont, palette.text_primary, at.x,
                    at.y + kHeaderButton * 0.5f, width);
    // Text painted that way is not picked up by ImGui's log capture, so it is written there by
    // hand.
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

void show_tools_pane(App& app, const ThemePalette& palette, const engine::ToolGroup& group) {
    const HeaderPresses presses = tools_pane_header(palette, group.title, true);
    // Going back also returns the mode to All. The rest of the group is still drawn in this frame;
    // the catalogue appears in the next.
    if (presses.back) {
        app.workspace.tools_pane.reset();
        app.workspace.mode = WorkspaceMode::All;
    }
    // Closing leaves tools_pane as it is, so the group is still the chosen one when the panel
    // opens again.
    if (presses.close) app.workspace.tools_panel_open = false;
    if (group.status.kind == engine::ToolStatus::Kind::Planned) {
        milestone_frame(palette, group.status.milestone);
    }

    std::optional<std::string_view> chosen;
    const float avail = ImGui::GetContentRegionAvail().y;
    if (group.id == "stamp") {
        ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_muted));
        wrapped_text(tr("Choose a stamp, then click on the page to place it."));
        ImGui::PopStyleColor();
        // A size of zero takes all the room left, and the early return means nothing may be drawn
        // below this list.
        if (ImGui::BeginChild("stamp-chooser", ImVec2(0.0f, 0.0f), false)) {
            standard_stamp_list({app.workspace, app.user_settings.custom_stamps, app.transfers,
                                 app.notice, app.gui_context});
        }
        ImGui::EndChild();
        return;
    }
    if (group.id == "measure") {
        if (ImGui::BeginChild("measure-panel", ImVec2(0.0f, 0.0f), false))
            show_measure_tool({app.documents, app.workspace, app.settings.units, app.transfers,
                               app.notice, app.gui_context});
        ImGui::EndChild();
        return;
    }
    if (group.id == "redact") {
        const std::uint64_t marks = active_mark_count(app);
        // With 400 left the list gets 348 and the footer 52. With 100 left the list keeps its
        // minimum of 80, and the footer runs past the visible height.
        chosen =
            group_body(app, palette, group, std::max(kRedactListMin, avail - kRedactFooterRoom));
        ImGui::Dummy(ImVec2(0.0f, 8.0f));
        show_redaction_marks_footer(marks, palette, chosen);
    } else {
        if (group.id == "form") {
            form_preview_toggle(app.workspace.page_tool, app.workspace.form_preview);
            ImGui::Dummy(ImVec2(0.0f, 6.0f));
        } else if (group.id == "edit") {
            edit_sections(app, palette);
        }
        // The height is measured afresh because the preview toggle or the edit sections above have
        // used part of it.
        chosen = group_body(app, palette, group, ImGui::GetContentRegionAvail().y);
    }
    if (chosen) explain_command(app, *chosen);
}

void show_tools_panel(App& app, const ThemePalette& palette) {
    // The page grid brings up the organize panel whatever group is set. Without a tab this branch
    // is skipped, and "organize" is then looked up like any other group.
    if (const DocumentTab* tab = active_document_tab(app.documents);
        tab && (app.workspace.tools_pane == "organize" || tab->page_grid)) {
        show_organize_panel(app, palette);
        return;
    }
    if (app.workspace.tools_pane) {
        if (const engine::ToolGroup* group = engine::tool_group(*app.workspace.tools_pane)) {
            show_tools_pane(app, palette, *group);
        } else {
            // An id the catalogue does not know is cleared, so the panel stays empty for this
            // frame and shows all tools in the next.
            app.workspace.tools_pane.reset();
        }
        return;
    }
    if (tools_pane_header(palette, "All tools", false).close)
        app.workspace.tools_panel_open = false;
    if (ImGui::BeginChild("tool-catalog", ImVec2(0.0f, 0.0f), false)) {
        if (const auto opened = show_tool_catalog(app.panels.tool_lists_expanded, palette))
            open_tools_pane(area_scope(app), *opened);
    }
    ImGui::EndChild();
}

}  // namespace ts::ui
