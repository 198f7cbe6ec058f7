/*
 * Builds the list of documents that can serve as the older version and draws the dialog that picks
 * one of them. The body runs anew each frame: it collects the candidates, repairs the remembered
 * choice against them, and only then draws the grid and the footer. That order lets the grid and
 * the Compare button rely on a choice that is either empty or a present candidate. The choice
 * belongs to the caller and outlives the frame, while the candidates are rebuilt each time.
 */
#include "ui/compare_ui/compare_files_dialog.hpp"

#include <imgui.h>

#include <algorithm>

#include "ui/i18n/translate.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

constexpr float kChoiceWidth = 320.0f;

// The result points into the vector passed in, so it is valid only while that vector lives
// unchanged. Null stands for both no choice and a choice that is no longer listed.
const CompareCandidate* chosen_candidate(const std::vector<CompareCandidate>& candidates,
                                         const std::optional<DocumentId>& choice) {
    if (!choice) return nullptr;
    const auto found = std::ranges::find(candidates, *choice, &CompareCandidate::id);
    return found == candidates.end() ? nullptr : &*found;
}

void compare_grid_label(std::string_view text) {
    ImGui::AlignTextToFramePadding();
    // The end pointer is passed because a string_view need not end in a null character.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

}  // namespace

std::vector<CompareCandidate> compare_candidates(const Documents& documents) {
    std::vector<CompareCandidate> candidates;
    const DocumentTab* active = active_document_tab(documents);
    if (!active) return candidates;
    for (const DocumentTab& tab : documents.tabs) {
        // Compares document ids rather than tabs, so a second tab of the active document is left
        // out too.
        if (tab.document_id == active->document_id) continue;
        // A document shown in several tabs is offered once, at the place of its first tab.
        if (std::ranges::find(candidates, tab.document_id, &CompareCandidate::id) !=
            candidates.end())
            continue;
        if (const engine::Session* session = session_of(documents, tab.document_id))
            candidates.push_back({tab.document_id, session->file_name});
    }
    return candidates;
}

void keep_compare_choice(std::optional<DocumentId>& choice,
                         const std::vector<CompareCandidate>& candidates) {
    // With candidates 4 and 7, a choice of 7 stays, while a choice of 9 or none becomes 4; with no
    // candidates the choice is cleared.
    if (chosen_candidate(candidates, choice)) return;
    choice = candidates.empty() ? std::nullopt : std::optional(candidates.front().id);
}

bool compare_old_file_choices(const std::vector<CompareCandidate>& candidates,
                              std::optional<DocumentId>& choice) {
    bool changed = false;
    for (const CompareCandidate& candidate : candidates) {
        // The id keeps lines apart when two documents share a file name, since ImGui otherwise
        // derives identity from the label.
        ImGui::PushID(static_cast<int>(candidate.id));
        const bool selected = choice == candidate.id;
        // A click on the line already selected is not reported as a change.
        if (ImGui::Selectable(imgui_label(candidate.name).c_str(), selected) && !selected) {
            choice = candidate.id;
            changed = true;
        }
        ImGui::PopID();
    }
    return changed;
}

void show_compare_files_grid(std::string_view new_name,
                             const std::vector<CompareCandidate>& candidates,
                             std::optional<DocumentId>& choice) {
    // Popped after the table's if, so the push is balanced even when BeginTable returns false and
    // the table is skipped.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6.0f, 5.0f));
    if (ImGui::BeginTable("compare-files", 2, ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        compare_grid_label(tr("Old file:"));
        ImGui::TableNextColumn();
        const CompareCandidate* chosen = chosen_candidate(candidates, choice);
        // The name is copied before the list below can alter the choice, so a new pick shows in
        // the closed box from the next frame.
        const std::string closed =
            chosen ? chosen->name : std::string(tr("Open the older version first"));
        ImGui::SetNextItemWidth(kChoiceWidth);
        if (ImGui::BeginCombo("##compare-old", imgui_text(closed).c_str())) {
            compare_old_file_choices(candidates, choice);
            ImGui::EndCombo();
        }
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        compare_grid_label(tr("New file:"));
        ImGui::TableNextColumn();
        compare_grid_label(new_name);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

CompareAnswer compare_cancel_footer(bool can_compare) {
    const std::string compare(tr("Compare")), cancel(tr("Cancel"));
    CompareAnswer answer;
    RightToLeftRow row;
    row.place(dialog_button_width(compare));
    if (footer_button(compare, true, can_compare).clicked) answer.confirm = true;
    row.place(dialog_button_width(cancel));
    if (dialog_button(cancel, false).clicked) answer.cancel = true;
    return answer;
}

CompareAnswer compare_files_body(const Documents& documents, std::optional<DocumentId>& choice,
                                 const ThemePalette& palette) {
    card_text(tr("Compare Files"), semibold_font(18.0f), palette.text_primary);
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    const DocumentTab* active = active_document_tab(documents);
    // The second value is cancel: the caller closes the dialog and no comparison follows.
    if (!active) return {false, true};
    const std::vector<CompareCandidate> candidates = compare_candidates(documents);
    keep_compare_choice(choice, candidates);
    const engine::Session* session = session_of(documents, active->document_id);
    show_compare_files_grid(session ? session->file_name : std::string(), candidates, choice);
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_secondary));
    wrapped_text(tr("Text is compared word by word; the differences are shown on the new file."));
    ImGui::PopStyleColor();
    ImGui::Dummy(ImVec2(0.0f, 10.0f));
    // After the repair above, a value is present exactly when there is at least one candidate.
    return compare_cancel_footer(choice.has_value());
}

}  // namespace ts::ui
