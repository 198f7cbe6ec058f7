/*
 * Draws the rows of the assistant window: the model status with the settings control, the Preview,
 * Send and Clear or Cancel buttons, the Sources / Answer switch and the content below it. The
 * views read the state and change nothing in it, while the buttons pass their presses to the press
 * functions or write to the caller's variables. A Preview press gathers nothing here; it fills
 * content_request, which the caller acts on after drawing.
 */
#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <string>

#include "local_ai/local_client.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_ai/answer_blocks.hpp"
#include "ui/local_ai/assistant_actions.hpp"
#include "ui/local_ai/assistant_look.hpp"
#include "ui/local_ai/assistant_panel.hpp"
#include "ui/local_ai/model_settings.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

void wrapped(std::string_view text) { wrapped_text(text); }

// Shows the prepared request itself, down to the payload text, so the user reads what was prepared
// and not a fresh look at the document. Without a prepared request it draws a hint and stops.
void sources_view(const AssistantState& state) {
    if (!state.prepared) {
        wrapped(tr("Your selected content will appear here."));
        return;
    }
    const local_ai::PreparedRequest& prepared = *state.prepared;
    strong_label(tr("Content to send"));
    assistant_small_text(tr(prepared.source_label));
    if (state.keep_snapshot) assistant_small_text(tr("Selection captured from the right-click menu."));
    if (prepared.partial) assistant_small_text(tr("Partial selection. Review the excerpts below."));
    for (const local_ai::Excerpt& excerpt : prepared.excerpts) {
        ImGui::Dummy(ImVec2(0.0f, 6.0f));
        assistant_small_text(fmt::format("[{}] {}", excerpt.id, excerpt.location));
        wrapped(excerpt.text);
    }
    if (ImGui::CollapsingHeader(imgui_label(tr("Request details")).c_str())) {
        // The toolkit wants a writable buffer, but the read-only flag keeps it from editing the
        // string, which makes the const_cast acceptable. The size includes the terminating zero,
        // hence the + 1.
        ImGui::InputTextMultiline(
            "##tessolan-ai-payload", const_cast<char*>(prepared.payload.c_str()),
            prepared.payload.size() + 1, ImVec2(-1.0f, ImGui::GetTextLineHeight() * 8.0f),
            ImGuiInputTextFlags_ReadOnly);
        if (ImGui::CollapsingHeader(imgui_label(tr("System instruction")).c_str())) wrapped(local_ai::SYSTEM_INSTRUCTION);
    }
}

void answer_view(const AssistantState& state) {
    // With no answer yet, a request in flight of whatever kind shows the waiting text, as just the
    // presence of pending is checked.
    if (!state.answer) {
        wrapped(state.pending ? tr("Waiting for the local model…")
                              : tr("Your answer will appear here after you send."));
        return;
    }
    const local_ai::ChatAnswer& answer = *state.answer;
    // The name comes from sent_model and not from model, so choosing another model afterwards does
    // not relabel an answer already shown.
    assistant_small_text(fill_placeholders(tr("{model} · Verify important claims against the sources."),
                                           {{"model", state.sent_model}}));
    if (answer.warning) {
        ImGui::PushStyleColor(ImGuiCol_Text, assistant_warning_colour());
        wrapped(*answer.warning);
        ImGui::PopStyleColor();
    }
    if (answer.truncated) assistant_small_text(tr("Output limit reached. Try a narrower question."));
    draw_answer_blocks(answer.blocks, ImGui::GetContentRegionAvail().x,
                       current_answer_look(ImGui::GetCurrentContext()));
}

}  // namespace

void status_row(bool ready, AssistantState& state, bool& settings_open, ShellContext& context) {
    ImGui::AlignTextToFramePadding();
    if (ready)
        assistant_coloured_text(assistant_accent_colour(),
                                fill_placeholders(tr("Local · {model}"), {{"model", state.model}}));
    else
        assistant_coloured_text(assistant_weak_text_colour(), tr("Set up a local model in Settings"));
    ImGui::SameLine();
    // Reserves 106 pixels at the right edge for the settings control. In a narrow window the max
    // keeps the cursor where the status text ended, so the control is never moved left over it.
    const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), right - 106.0f));
    show_settings_control(settings_open, state, context);
}

void action_row(AssistantState& state, bool question_fits,
                std::optional<std::uint64_t>& content_request, bool ready_to_send,
                ShellContext& context) {
    // Preview needs a document key, a question that fits and no request in flight; the caller
    // works out the matching condition for Send.
    ImGui::BeginDisabled(!state.source_key || !question_fits || state.pending);
    if (ImGui::Button(imgui_label(tr("Preview")).c_str(), ImVec2(90.0f, 30.0f))) content_request = press_preview(state);
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!ready_to_send);
    ImGui::PushStyleColor(ImGuiCol_Button, assistant_accent_fill());
    if (ImGui::Button(imgui_label(tr("Send to local AI")).c_str(), ImVec2(145.0f, 30.0f)))
        press_send(state, repaint_from_worker(context.weak_from_this()));
    ImGui::PopStyleColor();
    ImGui::EndDisabled();
    ImGui::SameLine();
    // Read after the two buttons, so a request started by a press in this very frame already shows
    // Cancel in place of Clear.
    if (!state.pending) {
        if (ImGui::Button(imgui_label(tr("Clear")).c_str())) press_clear(state);
        return;
    }
    // A small turning arc: the toolkit has no spinner of its own.
    const float radius = ImGui::GetTextLineHeight() * 0.4f;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 centre(at.x + radius + 2.0f, at.y + ImGui::GetFrameHeight() * 0.5f);
    // The start angle advances by 6 radians a second, so a turn takes a little over one second;
    // the arc covers 4.5 radians, about 258 degrees.
    const float start = static_cast<float>(ImGui::GetTime()) * 6.0f;
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    draw.PathArcTo(centre, radius, start, start + 4.5f, 16);
    draw.PathStroke(ImGui::GetColorU32(ImGuiCol_Text), 0, 2.0f);
    // Drawing through the draw list does not move the layout cursor. This item takes up the arc's
    // room, its diameter plus 2 pixels on either side, so that Cancel does not land on it.
    ImGui::Dummy(ImVec2(radius * 2.0f + 4.0f, ImGui::GetFrameHeight()));
    ImGui::SameLine();
    if (ImGui::Button(imgui_label(tr("Cancel")).c_str())) press_cancel(state);
    // Asks for another frame soon, so the arc keeps turning when no input arrives.
    context.request_repaint_after(0.1);
}

void view_switch(const std::optional<local_ai::ChatAnswer>& answer, bool& show_answer) {
    // The selected flag is passed by value, so the push and the pop agree even when the click
    // between them changes show_answer.
    const auto toggle = [&](std::string_view label, bool selected, bool value) {
        if (selected) ImGui::PushStyleColor(ImGuiCol_Button, assistant_accent_fill());
        if (ImGui::Button(std::string(label).c_str())) show_answer = value;
        if (selected) ImGui::PopStyleColor();
    };
    toggle(tr("Sources"), !show_answer, false);
    ImGui::SameLine();
    toggle(tr("Answer"), show_answer, true);
    // Copies the answer's text as received, not the blocks that are drawn from it.
    if (show_answer && answer) {
        ImGui::SameLine();
        if (ImGui::Button(imgui_label(tr("Copy answer")).c_str())) ImGui::SetClipboardText(answer->text.c_str());
    }
}

void content_area(const AssistantState& state) {
    if (state.show_answer)
        answer_view(state);
    else
        sources_view(state);
    ImGui::Dummy(ImVec2(0.0f, 12.0f));
    if (ImGui::CollapsingHeader(imgui_label(tr("Privacy & help")).c_str()))
        assistant_small_text(
            tr("Text only; images need readable text or OCR. No cloud fallback or document "
               "edits. Tokens and conversations stay in memory. LM Studio has its own logging "
               "and routing settings."));
}

}  // namespace ts::ui
