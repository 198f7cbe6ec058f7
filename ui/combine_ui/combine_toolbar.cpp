/*
 * Draws the Combine toolbar anew each frame and turns clicks into effects in two ways. Moving,
 * removing, unlocking and expanding are written to frame.action, which holds one action that the
 * panel applies after drawing; pickers, popups, undo, redo and the view switch act at once. The
 * frame's selection flags and count must be filled in before the toolbar is drawn, since they
 * decide which buttons are enabled. The controls from adding to redo share one disabled block
 * while a combine runs.
 */
#include "ui/combine_ui/combine_toolbar.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "engine/session_queries.hpp"
#include "ui/bidi/bidi.hpp"
#include "ui/combine_ui/combine_actions.hpp"
#include "ui/combine_ui/combine_folder.hpp"
#include "ui/combine_ui/combine_label.hpp"
#include "ui/combine_ui/combine_list.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/popup_placement.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"

namespace ts::ui {

namespace {

constexpr float kToolbarButton = 30.0f;
constexpr float kPillHeight = 30.0f;
// The pill's right-hand part that opens the menu; the main part gets the rest of the width.
constexpr float kPillMenuWidth = 28.0f;
// OpenPopup and BeginPopup find a popup by this string, so both calls must use the same constant
// from the same ImGui ID scope.
constexpr const char* kAddFilesMenu = "combine-add-files-menu";
constexpr const char* kOpenDocumentsMenu = "combine-open-documents-menu";

void pick_combine_files(CombineScope& scope) {
    pick_files_for_purpose(scope.transfers, scope.notice, scope.shell, scope.documents,
                           static_cast<std::uint8_t>(FilePickPurpose::CombineFiles), true);
}

// The row wraps when less than `needed` is left; otherwise a separator.
void toolbar_group_break(float right_edge, float needed, const ThemePalette& palette) {
    // SameLine comes first so that the cursor stands where the next button would go, which is the
    // x to measure from. With the right edge at 800, the cursor at 700 and 148 needed, the 100
    // left is too little and the row wraps.
    ImGui::SameLine();
    if (right_edge - ImGui::GetCursorScreenPos().x < needed) {
        ImGui::NewLine();
        return;
    }
    // SameLine has already added the item spacing, so this width takes it back out: with a spacing
    // of 6 the dummy is -2 wide and the gap before the line comes to 4.
    ImGui::Dummy(ImVec2(4.0f - ImGui::GetStyle().ItemSpacing.x, kToolbarButton));
    ImGui::SameLine(0.0f, 0.0f);
    const ImVec2 top = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddLine(ImVec2(top.x, top.y + 4.0f), ImVec2(top.x, top.y + 26.0f),
                                        to_imgui(palette.separator), 1.0f);
    // A line on the draw list takes no space in the layout, so this 1-point dummy stands in for
    // it.
    ImGui::Dummy(ImVec2(1.0f, kToolbarButton));
    ImGui::SameLine(0.0f, 6.0f);
}

// Has to be called straight after the item, as the hover test looks at the last one drawn. ImGui
// reports a disabled item as not hovered unless the flag asks for it.
void disabled_hint(bool enabled, std::string_view text) {
    if (!enabled && !text.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        hover_tooltip(text);
}

// Files `f` in list order: some selected one has an unselected one before it
// (`upwards`) or after it.
bool selection_can_move(const std::vector<bool>& flags, bool upwards) {
    // Going upwards, `seen` means an unselected file has passed; downwards, that a selected one
    // has. For the flags {true, true, false} nothing can move up, as the selected files already
    // lead, but they can move down past the third. An empty list gives false both ways.
    bool seen = false;
    for (const bool selected : flags) {
        if (upwards ? (selected && seen) : (!selected && seen)) return true;
        if (upwards ? !selected : selected) seen = true;
    }
    return false;
}

void paint_pill_overlay(const ImRect& rect, const ThemePalette& palette, ButtonAnim anim,
                        ImDrawFlags corners) {
    // Hover fades the hover colour in from transparent; a press blends it
    // towards the pressed colour.
    const Color32 overlay = mix(scale(palette.hover_bg, anim.hover), palette.active_bg, anim.down);
    // At rest the overlay is fully transparent, so nothing is drawn.
    if (overlay.a == 0) return;
    // Pulled in by 1.2 so that the colour stays inside the pill's border. The caller rounds just
    // the outer corners, which lets the two halves meet in a straight edge.
    ImRect shrunk = rect;
    shrunk.Expand(-1.2f);
    ImGui::GetWindowDrawList()->AddRectFilled(shrunk.Min, shrunk.Max, to_imgui(overlay), 15.0f,
                                              corners);
}

}  // namespace

Response toolbar_icon_button(bool enabled, std::string_view icon, std::string_view tooltip,
                             std::string_view disabled_tooltip) {
    ImGui::BeginDisabled(!enabled);
    // The normal tooltip is left out while disabled, so that it doesn't show together with the
    // explanation from disabled_hint.
    Response response =
        icon_button(icon, kToolbarButton, false,
                    enabled ? std::optional<std::string_view>(tooltip) : std::nullopt);
    ImGui::EndDisabled();
    disabled_hint(enabled, disabled_tooltip);
    if (!enabled) response.clicked = false;
    return response;
}

SplitPill split_pill(std::string_view label, std::string_view menu_tooltip) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    const FontId font{12.5f, FontFamily::Medium};
    const float label_width = text_size(font, label).x;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    // The 74 is made up of 34 before the label for the plus icon, 12 after it and the 28 of the
    // menu part. A label 60 wide gives a pill of 134: the main part ends at 106 and the label runs
    // from 34 to 94.
    const ImRect whole(start, ImVec2(start.x + label_width + 74.0f, start.y + kPillHeight));
    const ImRect main_part(whole.Min, ImVec2(whole.Max.x - kPillMenuWidth, whole.Max.y));
    const ImRect menu_part(ImVec2(main_part.Max.x, whole.Min.y), whole.Max);
    // Layout space is claimed once for the whole pill; the two parts are hit areas laid over it.
    ImGui::ItemSize(whole);
    const std::string label_text(label);
    SplitPill pill;
    // The ids come from the label, so two pills with the same label in one ID scope would clash.
    // The "-more" keeps the menu part apart from the main one.
    pill.main = interact_rect(ImGui::GetID(("split-pill" + label_text).c_str()), main_part);
    record_widget(pill.main, WidgetRole::Button, label);
    if (pill.main.hovered) hover_tooltip(label);
    pill.menu = interact_rect(ImGui::GetID(("split-pill-more" + label_text).c_str()), menu_part);
    record_widget(pill.menu, WidgetRole::Button, menu_tooltip);
    if (pill.menu.hovered) hover_tooltip(menu_tooltip);
    // Both parts are tested before anything is painted, because the overlays need their hover and
    // press state. The draw list paints in call order: background and border, then overlays, then
    // the divider, icons and label on top.
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(whole.Min, whole.Max, to_imgui(palette.window_bg), 15.0f);
    draw->AddRect(whole.Min, whole.Max, to_imgui(palette.border), 15.0f, 0, 1.0f);
    const ButtonAnim main_anim = chrome_button_anim(ImGui::GetCurrentContext(), pill.main);
    const ButtonAnim menu_anim = chrome_button_anim(ImGui::GetCurrentContext(), pill.menu);
    paint_pill_overlay(main_part, palette, main_anim, ImDrawFlags_RoundCornersLeft);
    paint_pill_overlay(menu_part, palette, menu_anim, ImDrawFlags_RoundCornersRight);
    draw->AddLine(ImVec2(main_part.Max.x, whole.Min.y + 7.0f),
                  ImVec2(main_part.Max.x, whole.Max.y - 7.0f), to_imgui(palette.text_secondary),
                  1.0f);
    // A press moves the plus and the label down by at most one point; the chevron has its own
    // drop, so each half sinks by itself.
    const float main_drop = std::min(main_anim.down, 1.0f);
    const ImVec2 plus(whole.Min.x + 12.0f, whole.Min.y + 7.0f + main_drop);
    icon_image(ImRect(plus, ImVec2(plus.x + 16.0f, plus.y + 16.0f)), "plus", 15.0f,
               palette.text_primary);
    const float text_height = text_size(font, label).y;
    draw_text(
        draw, font,
        ImVec2(whole.Min.x + 34.0f, whole.Min.y + (kPillHeight - text_height) / 2.0f + main_drop),
        to_imgui(palette.text_primary), label);
    const float menu_drop = std::min(menu_anim.down, 1.0f);
    const ImVec2 centre = menu_part.GetCenter();
    icon_image(ImRect(ImVec2(centre.x - 7.0f, centre.y - 7.0f + menu_drop),
                      ImVec2(centre.x + 7.0f, centre.y + 7.0f + menu_drop)),
               "chevron-down", 13.0f, palette.text_primary);
    return pill;
}

bool menu_icon_item(std::string_view icon, std::string_view label) {
    // Kept from before the Selectable, which moves the cursor on, so the icon can be drawn at the
    // start of the entry.
    const ImVec2 start = ImGui::GetCursorScreenPos();
    // The leading spaces keep the label clear of the icon, which is painted over them and centred
    // on the height: an entry 17 high has its icon from 1 to 16.
    const std::string text = "      " + std::string(label);
    const bool clicked = ImGui::Selectable(imgui_label(text).c_str(), false);
    const float height = ImGui::GetItemRectSize().y;
    icon_image(ImRect(ImVec2(start.x, start.y + (height - 15.0f) / 2.0f),
                      ImVec2(start.x + 15.0f, start.y + (height + 15.0f) / 2.0f)),
               icon, 15.0f, theme_palette(ImGui::GetCurrentContext()).text_primary);
    return clicked;
}

// The empty dummy gives the popup a width of at least 220. The two folder entries differ in the
// last argument, which is true for the one that takes in subfolders.
void add_files_menu(CombineScope& scope) {
    ImGui::Dummy(ImVec2(220.0f, 0.0f));
    if (menu_icon_item("file-plus", tr("Add files…"))) {
        ImGui::CloseCurrentPopup();
        pick_combine_files(scope);
    }
    if (menu_icon_item("folder", tr("Add folder…"))) {
        ImGui::CloseCurrentPopup();
        pick_combine_folder(scope.transfers, scope.notice, scope.shell, false);
    }
    // Tests the entry just drawn, so no other item may come in between.
    if (ImGui::IsItemHovered()) hover_tooltip(tr("Every PDF, image and text file in the folder"));
    if (menu_icon_item("folder-open", tr("Add folder and subfolders…"))) {
        ImGui::CloseCurrentPopup();
        pick_combine_folder(scope.transfers, scope.notice, scope.shell, true);
    }
    if (ImGui::IsItemHovered())
        hover_tooltip(tr("Every PDF, image and text file in the folder and the folders inside it"));
}

std::vector<std::pair<std::size_t, std::string>> open_document_candidates(
    const Documents& documents) {
    std::vector<std::pair<std::size_t, std::string>> candidates;
    for (std::size_t i = 0; i < documents.tabs.size(); ++i) {
        // Tabs without a session are left out, so a place in this list need not equal the tab
        // position, which is why the position is stored: if tab 1 of three has none, the result
        // holds 0 and 2.
        if (const engine::Session* session = tab_session(documents, i))
            candidates.emplace_back(i, engine::document_title(*session));
    }
    return candidates;
}

void open_documents_menu(CombineScope& scope,
                         const std::vector<std::pair<std::size_t, std::string>>& candidates) {
    // Starts empty each frame and is filled by a click in that same frame; without one the
    // function returns below and the popup stays open.
    std::vector<std::size_t> chosen;
    if (candidates.size() >= 2 &&
        ImGui::Selectable(imgui_label(tr("All open documents")).c_str())) {
        for (const auto& [position, title] : candidates) chosen.push_back(position);
    }
    for (const auto& [position, title] : candidates) {
        std::string storage;
        // ImGui hides what follows "##" but counts it in the id, so two documents with the same
        // title remain separate entries.
        const std::string label = std::string(visual_order(title, storage)) + "##open-document-" +
                                  std::to_string(position);
        if (ImGui::Selectable(label.c_str())) chosen = {position};
    }
    if (chosen.empty()) return;
    ImGui::CloseCurrentPopup();
    add_open_documents(scope.combine, scope.documents, scope.notice, chosen,
                       {scope.shell, scope.inline_work});
}

std::string remove_button_label(const CombineState& combine, std::size_t selected_count) {
    // Selected pages win over selected files: with 3 pages and 2 files selected the label speaks
    // of 3 pages.
    const std::size_t pages = combine.selected_pages.size();
    if (pages > 1) return fill_placeholders(tr("Remove {n} pages"), {{"n", std::to_string(pages)}});
    if (pages == 1) return std::string(tr("Remove page"));
    if (selected_count > 1)
        return fill_placeholders(tr("Remove {n} files"), {{"n", std::to_string(selected_count)}});
    if (selected_count == 1) {
        // The count comes from the caller, so the name is looked up by id; if no entry matches,
        // the plain "Remove" below is used.
        for (const CombineEntry& entry : combine.combine_files) {
            if (combine.selection.contains(entry.id))
                return fill_placeholders(tr("Remove {name}"), {{"name", entry.name}});
        }
    }
    return std::string(tr("Remove"));
}

void show_combine_toolbar(CombineFrame& frame) {
    CombineScope& scope = frame.scope;
    CombineState& combine = scope.combine;
    const ThemePalette& palette = frame.palette;
    using namespace combine_action;
    // toolbar_group_break and the widths asked for below reckon with this spacing of 6. It is
    // popped at the very end, so an early return in between would leave the style stack
    // unbalanced.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6.0f, ImGui::GetStyle().ItemSpacing.y));
    // Measured before the first button, in screen coordinates, so it holds for all rows however
    // the toolbar wraps.
    const float right_edge = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;

    // Nothing changes the list while it is being combined.
    ImGui::BeginDisabled(combine.job.has_value());
    const SplitPill pill = split_pill(tr("Add files…"), tr("More ways to add files"));
    if (pill.main.clicked) pick_combine_files(scope);
    // OpenPopup just marks the popup as open; the BeginPopup below is reached each frame and draws
    // the menu while that lasts.
    if (pill.menu.clicked) ImGui::OpenPopup(kAddFilesMenu);
    place_popup_below(kAddFilesMenu, pill.menu.rect);
    if (ImGui::BeginPopup(kAddFilesMenu)) {
        add_files_menu(scope);
        ImGui::EndPopup();
    }
    ImGui::SameLine();
    const auto candidates = open_document_candidates(scope.documents);
    // Disabled blocks nest in ImGui: passing false here doesn't enable the button again while the
    // outer block disables it for a running combine.
    ImGui::BeginDisabled(candidates.empty());
    const Response documents_button =
        wide_icon_button("file-plus", tr("Add open documents"), false);
    ImGui::EndDisabled();
    disabled_hint(!candidates.empty(), tr("No documents are open"));
    if (!candidates.empty() && documents_button.clicked) ImGui::OpenPopup(kOpenDocumentsMenu);
    place_popup_below(kOpenDocumentsMenu, documents_button.rect);
    if (ImGui::BeginPopup(kOpenDocumentsMenu)) {
        open_documents_menu(scope, candidates);
        ImGui::EndPopup();
    }

    // 148 is four buttons of 30 and three gaps of 6, 138 in all, plus 10. The 76 used for pairs is
    // built the same way: 66 plus 10.
    toolbar_group_break(right_edge, 148.0f, palette);
    const std::string select_first(tr("Select a file first"));
    // Moving goes by the selected files alone, so selected page cards don't enable it. The keys
    // are read before the toolbar is drawn, so a click here replaces an action a key set in the
    // same frame.
    if (toolbar_icon_button(selection_can_move(frame.selected_flags, true), "chevron-up",
                            tr("Move up"), select_first)
            .clicked)
        frame.action = CombineAction{MoveUp{}};
    ImGui::SameLine();
    if (toolbar_icon_button(selection_can_move(frame.selected_flags, false), "chevron-down",
                            tr("Move down"), select_first)
            .clicked)
        frame.action = CombineAction{MoveDown{}};
    ImGui::SameLine();
    // Unlike moving, removing also works on selected pages, which remove_button_label puts first.
    const bool any_selected = frame.selected_count > 0 || !combine.selected_pages.empty();
    if (toolbar_icon_button(any_selected, "trash-2",
                            remove_button_label(combine, frame.selected_count), select_first)
            .clicked)
        frame.action = CombineAction{Remove{}};
    ImGui::SameLine();
    const bool locked_selected = std::ranges::any_of(combine.combine_files, [&](const auto& entry) {
        return combine.selection.contains(entry.id) && is_locked(entry);
    });
    const Response unlock = toolbar_icon_button(locked_selected, "lock-open", tr("Unlock…"),
                                                tr("Select a password-protected file first"));
    if (unlock.clicked)
        frame.action =
            CombineAction{Unlock{{unlock.rect.Min.x, unlock.rect.Max.y + 6.0f}, std::nullopt}};

    toolbar_group_break(right_edge, 76.0f, palette);
    // Undo and redo run during drawing and not through frame.action. The object lock() returns
    // lasts until the end of the statement, so the raw pointer is good for that call alone.
    if (toolbar_icon_button(!combine.undo_steps.empty(), "undo-2", tr("Undo"),
                            tr("Nothing to undo"))
            .clicked)
        step_combine_history(combine, scope.shell.lock().get(), true);
    ImGui::SameLine();
    if (toolbar_icon_button(!combine.redo_steps.empty(), "redo-2", tr("Redo"),
                            tr("Nothing to redo"))
            .clicked)
        step_combine_history(combine, scope.shell.lock().get(), false);
    // The view switch and what follows stay usable while a combine runs.
    ImGui::EndDisabled();

    toolbar_group_break(right_edge, 76.0f, palette);
    // The panel derives frame.grid from view_mode before it draws, so a click changes the layout
    // on the next frame.
    if (icon_button("layout-grid", kToolbarButton, scope.view_mode == 0, tr("Grid view")).clicked)
        scope.view_mode = 0;
    ImGui::SameLine();
    if (icon_button("list", kToolbarButton, scope.view_mode == 1, tr("List view")).clicked)
        scope.view_mode = 1;
    if (frame.selected_count >= 2) {
        ImGui::SameLine(0.0f, 6.0f);
        ImGui::AlignTextToFramePadding();
        combine_label(
            fill_placeholders(tr("{n} selected"), {{"n", std::to_string(frame.selected_count)}}),
            {}, palette.text_secondary);
    }

    if (frame.grid && !combine.combine_files.empty()) {
        toolbar_group_break(right_edge, 76.0f, palette);
        // Enabled while at least one expandable file is still collapsed; collapsing needs just one
        // expanded file.
        const bool can_expand = std::ranges::any_of(combine.combine_files, [&](auto& entry) {
            return !combine.expanded_files.contains(entry.id) && is_expandable(entry);
        });
        ImGui::BeginDisabled(!can_expand);
        if (icon_button("maximize-2", kToolbarButton, false, tr("Expand all")).clicked &&
            can_expand)
            frame.action = CombineAction{SetAllExpanded{true}};
        ImGui::EndDisabled();
        ImGui::SameLine();
        const bool can_collapse = !combine.expanded_files.empty();
        ImGui::BeginDisabled(!can_collapse);
        if (icon_button("minimize-2", kToolbarButton, false, tr("Collapse all")).clicked &&
            can_collapse)
            frame.action = CombineAction{SetAllExpanded{false}};
        ImGui::EndDisabled();
        ImGui::SameLine();
        // The size control needs 232 points, 4 * 6 + 208; with less left it goes to a row of its
        // own.
        if (right_edge - ImGui::GetCursorScreenPos().x < 4.0f * 6.0f + 208.0f) ImGui::NewLine();
        if (scope.grid.page_size_control) {
            // An area to the row's right-hand edge, which the control fills
            // from that edge leftwards.
            const float width = std::max(right_edge - ImGui::GetCursorScreenPos().x, 1.0f);
            if (ImGui::BeginChild("combine-page-size", ImVec2(width, kToolbarButton), false,
                                  ImGuiWindowFlags_NoScrollbar |
                                      ImGuiWindowFlags_NoScrollWithMouse |
                                      ImGuiWindowFlags_NoBackground))
                scope.grid.page_size_control(frame);
            // EndChild is due even when BeginChild returned false.
            ImGui::EndChild();
        }
    }
    ImGui::PopStyleVar();
}

}  // namespace ts::ui
