/*
 * Draws the assistant window and keeps its record in step with the active document. A frame first
 * joins finished workers, resets the record if the document key changed and takes a worker's
 * reply, and then draws the window if it is open. The body goes from top to bottom through status,
 * question, buttons, notice and content, and later rows rely on what earlier ones changed in the
 * same frame. A Preview press travels back through content_request to the caller, which gathers
 * the content.
 */
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "ui/i18n/translate.hpp"
#include "ui/local_ai/assistant_actions.hpp"
#include "ui/local_ai/assistant_look.hpp"
#include "ui/local_ai/assistant_panel.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/outlined_frames.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

// Called when the scope or the question changes, since the prepared request no longer matches
// them. The kept snapshot stays, as it depends on neither.
void drop_preview(AssistantState& state) {
    state.prepared.reset();
    state.answer.reset();
    state.status.reset();
}

void question_box(AssistantState& state) {
    // The box edits a copy sized for 2000 characters of four bytes; the
    // record keeps only the text.
    std::string edited = state.question;
    // The zeros give the toolkit a fixed buffer of 8001 bytes, which is 2000 times 4 plus the
    // terminator.
    edited.resize(kMaxQuestionCharacters * 4 + 1, '\0');
    // The limit points at the record's own text, which must stay unchanged until the field
    // returns: the callback compares it with the edited copy.
    const CharacterLimit limit{state.question.c_str(), kMaxQuestionCharacters};
    const float rows = ImGui::GetTextLineHeight() * 2.0f + ImGui::GetStyle().FramePadding.y * 2.0f;
    const bool changed =
        ImGui::InputTextMultiline("##tessolan-local-ai-question", edited.data(), edited.size(),
                                  ImVec2(-1.0f, rows), ImGuiInputTextFlags_CallbackEdit,
                                  limit_inserted_characters, const_cast<CharacterLimit*>(&limit));
    // The copy is 8001 bytes long even with no text in it, so its first byte is tested and not its
    // size. The hint is painted over the field and never becomes part of the question.
    if (edited.c_str()[0] == '\0') {
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 padding = ImGui::GetStyle().FramePadding;
        ImGui::GetWindowDrawList()->AddText(ImVec2(min.x + padding.x, min.y + padding.y),
                                            ImGui::GetColorU32(ImGuiCol_TextDisabled),
                                            std::string(tr("Summarize, explain or compare…")).c_str());
    }
    if (!changed) return;
    // Assigning from the C string stops at the first zero and so leaves the padding behind.
    state.question = edited.c_str();
    drop_preview(state);
}

}  // namespace

void show_scope_picker(std::span<const std::string_view> scopes, AssistantState& state) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr("Content")).c_str());
    ImGui::SameLine();
    // A scope beyond the list still gets a label, so the index is never used out of range.
    const std::string shown(state.scope < scopes.size() ? tr(scopes[state.scope]) : tr("Selection"));
    if (!ImGui::BeginCombo((std::string("##") + kScopeComboId).c_str(), shown.c_str())) return;
    for (std::size_t i = 0; i < scopes.size(); ++i) {
        const std::string label(tr(scopes[i]));
        const bool chosen = i == state.scope;
        // The index makes the item identities distinct even if two labels translate to the same
        // text.
        ImGui::PushID(static_cast<int>(i));
        // Picking the scope that is already chosen changes nothing, so the preview survives it.
        if (ImGui::Selectable(label.c_str(), chosen) && !chosen) {
            state.scope = i;
            drop_preview(state);
        }
        ImGui::PopID();
    }
    ImGui::EndCombo();
}

void show_question_area(bool idle, std::span<const std::string_view> scopes,
                        AssistantState& state) {
    ImGui::BeginDisabled(!idle);
    show_scope_picker(scopes, state);
    ImGui::TextUnformatted(imgui_text(tr("Ask a question")).c_str());
    question_box(state);
    ImGui::EndDisabled();
}

void show_content_area(AssistantState& state) {
    // With 50 pixels left the area is 100 high and the window scrolls; with 500 left it is 320.
    const float height = std::clamp(ImGui::GetContentRegionAvail().y, 100.0f, 320.0f);
    if (ImGui::BeginChild(kContentAreaId, ImVec2(0.0f, height), false)) content_area(state);
    // The toolkit requires EndChild whatever BeginChild returned, so it stands outside the
    // condition.
    ImGui::EndChild();
}

void show_panel_body(AssistantState& state, ShellContext& context,
                     std::span<const std::string_view> scopes,
                     std::optional<std::uint64_t>& content_request) {
    // The window is of the field colour: fields and buttons show by their
    // outline.
    const OutlinedFrames outlined;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(10.0f, 9.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10.0f, 6.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 6.0f);
    // The row edits a local flag that is written back afterwards, so this copy decides over a
    // value the row might set in the record directly.
    bool settings_open = state.settings_open;
    status_row(model_ready(state), state, settings_open, context);
    state.settings_open = settings_open;
    ImGui::Separator();
    show_question_area(!state.pending, scopes, state);
    // These two conditions are worked out after the question area. An edit in this frame has then
    // already dropped the preview, and Send is disabled before it could send the old one.
    const bool question_fits = question_ok(state.question);
    const bool ready_to_send = model_ready(state) && state.prepared && !state.pending;
    action_row(state, question_fits, content_request, ready_to_send, context);
    assistant_small_text(preview_hint(state));
    if (state.status) {
        ImGui::PushStyleColor(ImGuiCol_Text, assistant_warning_colour());
        wrapped_text(tr(*state.status));
        ImGui::PopStyleColor();
    }
    ImGui::Separator();
    view_switch(state.answer, state.show_answer);
    show_content_area(state);
    ImGui::PopStyleVar(3);
}

std::optional<std::uint64_t> show_assistant_window(AssistantState& state, ShellContext& context,
                                                   const std::optional<std::string>& source_key,
                                                   std::span<const std::string_view> scopes) {
    state.workers.join_finished();
    // No key compares as a value too, so closing the last document resets as a switch does. The
    // key is stored at once, or the reset would repeat in each frame.
    if (source_key != state.source_key) {
        reset_assistant(state);
        state.source_key = source_key;
        state.status.reset();
    }
    // Comes before the check for a closed window, so that a reply is not left waiting until the
    // window opens.
    take_worker_reply(state);
    std::optional<std::uint64_t> content_request;
    if (!state.open) return content_request;
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    ImGui::SetNextWindowPos(ImVec2(70.0f, 60.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(620.0f, 600.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSizeConstraints(ImVec2(400.0f, 32.0f), ImVec2(FLT_MAX, FLT_MAX));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(16.0f, 16.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 12.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imgui(palette.window_bg));
    ImGui::PushStyleColor(ImGuiCol_Border, to_imgui(palette.border));
    bool open = true;
    const std::string title = std::string(tr("Ask local AI")) + kAssistantWindowIdSuffix;
    if (ImGui::Begin(title.c_str(), &open))
        show_panel_body(state, context, scopes, content_request);
    ImGui::End();
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(2);
    // The close box also empties the question and folds the settings. A Preview pressed in the
    // same frame is withdrawn, so no worker starts for a closed window. The notice is not cleared
    // here, unlike on a change of document.
    if (!open) {
        reset_assistant(state);
        state.question.clear();
        state.settings_open = false;
        content_request.reset();
    }
    state.open = open;
    return content_request;
}

}  // namespace ts::ui
