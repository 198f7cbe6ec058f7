/*
 * Supplies the actions a user can choose from and draws them as a list beside the chosen action's
 * details. Actions are identified by name throughout: the selection is an optional name, looked up
 * in the list when needed, so it survives the list being rebuilt. The panes take that list ready
 * made, with keep_action_selection there to repair a name that no longer fits. Texts are
 * translated at the moment they are shown, while the data keeps the original wording.
 */
#include "ui/actions_ui/action_list.hpp"

#include <imgui.h>

#include <array>

#include "ui/i18n/translate.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

// Indexed by the numeric value of ActionStepKind, so the order must follow the enum. A label moved
// here would show under another kind.
constexpr std::array<std::string_view, 12> kStepLabels = {
    "Recognize text",     "Reduce file size",   "Remove hidden information",
    "Sanitize document",  "Flatten comments",   "Flatten form fields",
    "Add watermark",      "Add footer",         "Add header",
    "Set document title", "Detect form fields", "Run a JavaScript",
};

constexpr float kListPaneWidth = 220.0f;
constexpr float kListRowsWidth = 208.0f;
constexpr float kListRowsHeight = 260.0f;
constexpr float kListMargin = 6.0f;

}  // namespace

void action_wizard_text(const std::string& text, FontId font, Color32 colour) {
    card_text(text, font, colour);
    // The text is passed as an argument and not as the format, so a percent sign in a user's
    // action name is logged as it stands.
    ImGui::LogText("%s\n", text.c_str());
}

std::string_view step_label(engine::ActionStepKind kind) {
    // The remainder keeps the index inside the table for a value past its end: 12 would give entry
    // 0.
    return kStepLabels[static_cast<std::size_t>(kind) % kStepLabels.size()];
}

engine::ActionPreset clone_action_sequence(const engine::ActionPreset& action) {
    engine::ActionPreset copy{action.name, action.description, {}, action.built_in};
    for (const engine::ActionStep& step : action.steps) {
        // A text left on a kind that takes none is dropped here, so it can't make two otherwise
        // equal actions differ after copying.
        copy.steps.push_back(
            {step.kind, engine::action_step_takes_text(step.kind) ? step.text : std::string()});
    }
    return copy;
}

std::vector<engine::ActionPreset> all_action_sequences(
    const std::vector<engine::ActionPreset>& saved) {
    std::vector<engine::ActionPreset> list = engine::action_presets();
    for (const engine::ActionPreset& action : saved) list.push_back(clone_action_sequence(action));
    return list;
}

// The pointer refers into `list` and is good only while that vector lives and is not changed. In
// the combined list the presets stand first, so a preset wins over a saved action of the same
// name.
const engine::ActionPreset* find_action(const std::vector<engine::ActionPreset>& list,
                                        std::string_view name) {
    for (const engine::ActionPreset& action : list)
        if (action.name == name) return &action;
    return nullptr;
}

std::string action_shown_text(const engine::ActionPreset& action, const std::string& text) {
    // For a built-in action the stored English text serves as the key of the translation.
    return action.built_in ? std::string(tr(text)) : text;
}

std::string action_step_line(std::size_t index, const engine::ActionStep& step) {
    std::string line = std::to_string(index + 1) + ". " + std::string(tr(step_label(step.kind)));
    if (engine::action_step_takes_text(step.kind) && !step.text.empty()) line += ": " + step.text;
    return line;
}

void keep_action_selection(const std::vector<engine::ActionPreset>& list,
                           std::optional<std::string>& selected) {
    // The comparison is exact, so "mine" does not keep "Mine" chosen and falls back to the first
    // action.
    if (selected && find_action(list, *selected)) return;
    if (list.empty()) {
        selected.reset();
    } else {
        selected = list.front().name;
    }
}

void action_wizard_panes(const ThemePalette& palette, const std::vector<engine::ActionPreset>& list,
                         std::optional<std::string>& selected) {
    // The details read the choice as it was when the frame began; a press in
    // the list shows in the next frame.
    const std::optional<std::string> shown = selected;
    action_list_pane(palette, list, selected);
    ImGui::SameLine(0.0f, 12.0f);
    action_details_pane(list, shown, palette);
}

void action_list_pane(const ThemePalette& palette, const std::vector<engine::ActionPreset>& list,
                      std::optional<std::string>& selected) {
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_imgui(palette.hover_bg));
    // The style's row fills are this pane's own grey: the chosen row takes
    // the active fill and a row under the pointer one between the two, so
    // that both show.
    ImGui::PushStyleColor(ImGuiCol_Header, to_imgui(palette.active_bg));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered,
                          to_imgui(mix(palette.hover_bg, palette.active_bg, 0.5f)));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 6.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kListMargin, kListMargin));
    // The sizes include the margins: 208 + 2 * 6 gives the width of 220, and 260 + 2 * 6 a height
    // of 272. A child without a border ignores the window padding unless the flag asks for it.
    if (ImGui::BeginChild("action-list",
                          ImVec2(kListPaneWidth, kListRowsHeight + 2.0f * kListMargin), false,
                          ImGuiWindowFlags_AlwaysUseWindowPadding)) {
        action_list_rows(list, selected);
    }
    ImGui::EndChild();
    // The counts must match the pushes above, two variables and three colours, or the style would
    // leak into whatever is drawn next.
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(3);
}

void action_list_rows(const std::vector<engine::ActionPreset>& list,
                      std::optional<std::string>& selected) {
    ImGui::BeginGroup();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const engine::ActionPreset& action = list[i];
        ImGui::PushID(static_cast<int>(i));
        // ImGui shows only what stands before "##", while the whole label counts for the id. The
        // index pushed above keeps rows of equal names apart.
        const std::string label = action_shown_text(action, action.name) + "##action";
        if (fitted_selectable(label, selected == action.name, 0, ImVec2(kListRowsWidth, 0.0f))) {
            selected = action.name;
        }
        ImGui::PopID();
    }
    // An item of no height holds the group at its full width, even when the list has no rows.
    ImGui::Dummy(ImVec2(kListRowsWidth, 0.0f));
    ImGui::EndGroup();
}

void action_details_pane(const std::vector<engine::ActionPreset>& list,
                         const std::optional<std::string>& selected, const ThemePalette& palette) {
    // No choice and a name missing from the list both draw nothing, not even an empty group.
    if (!selected) return;
    const engine::ActionPreset* action = find_action(list, *selected);
    if (action == nullptr) return;
    ImGui::BeginGroup();
    action_wizard_text(action_shown_text(*action, action->name), semibold_font(15.0f),
                       palette.text_primary);
    // An empty description is skipped, so it leaves neither a blank row on screen nor an empty
    // line in the log.
    if (!action->description.empty()) {
        action_wizard_text(action_shown_text(*action, action->description), FontId{13.0f},
                           palette.text_secondary);
    }
    vertical_gap(6.0f);
    action_wizard_text(std::string(tr("Steps")), semibold_font(13.0f), palette.text_primary);
    for (std::size_t i = 0; i < action->steps.size(); ++i)
        action_wizard_text(action_step_line(i, action->steps[i]), FontId{13.0f},
                           palette.text_primary);
    ImGui::EndGroup();
}

}  // namespace ts::ui
