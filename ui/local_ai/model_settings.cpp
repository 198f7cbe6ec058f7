/*
 * Draws the assistant's Settings button and the popup behind it, and writes the popup's widgets
 * straight into the assistant's state. show_settings_control expects to be called each frame,
 * since it keeps the caller's open flag and ImGui's own popup state in step and only then draws
 * the body. A new port or token empties both the model list and the chosen model, so a list
 * fetched under other settings is not left to choose from. The token is also held in ImGui's text
 * editing state, which is why leaving the field and switching the assistant off both lead to
 * wipe_text_edit_state.
 */
#include "ui/local_ai/model_settings.hpp"

#include <imgui_internal.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "ui/i18n/translate.hpp"
#include "ui/local_ai/assistant_actions.hpp"
#include "ui/local_ai/assistant_look.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/shared_labels.hpp"

namespace ts::ui {

namespace {

const ImVec2 kSettingsButtonSize(106.0f, 32.0f);
constexpr const char* kTokenFieldLabel = "##tessolan-local-ai-token";

void draw_gear(ImDrawList& draw, ImVec2 centre, ImU32 colour) {
    draw.AddCircle(centre, 5.5f, colour, 24, 1.5f);
    draw.AddCircle(centre, 2.0f, colour, 12, 1.5f);
    for (int k = 0; k < 8; ++k) {
        const float angle = static_cast<float>(k) * std::numbers::pi_v<float> / 4.0f;
        const ImVec2 direction(std::cos(angle), std::sin(angle));
        draw.AddLine(ImVec2(centre.x + direction.x * 5.0f, centre.y + direction.y * 5.0f),
                     ImVec2(centre.x + direction.x * 8.0f, centre.y + direction.y * 8.0f), colour,
                     1.5f);
    }
}

bool settings_button() {
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    // The id is the untranslated word, so the button stays the same item when the interface
    // language changes. The calls below that ask about the last item depend on no other item being
    // submitted in between.
    const bool pressed = ImGui::InvisibleButton("Settings", kSettingsButtonSize);
    const std::string label_text(tr("Settings"));
    record_last_item(WidgetRole::Button, label_text);
    const bool held = ImGui::IsItemActive();
    const bool hovered = ImGui::IsItemHovered();
    const ImVec2 bottom_right(top_left.x + kSettingsButtonSize.x,
                              top_left.y + kSettingsButtonSize.y);
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    const ImU32 fill = ImGui::GetColorU32(held      ? ImGuiCol_ButtonActive
                                          : hovered ? ImGuiCol_ButtonHovered
                                                    : ImGuiCol_Button);
    draw.AddRectFilled(top_left, bottom_right, fill, 6.0f);
    draw.AddRect(top_left, bottom_right, ImGui::GetColorU32(ImGuiCol_Border), 6.0f);
    const ImU32 text = ImGui::GetColorU32(ImGuiCol_Text);
    const float middle = top_left.y + kSettingsButtonSize.y * 0.5f;
    // The gear reaches 8 units either side of x = 17, that is from 9 to 25, which leaves 7 units
    // before the label at 32.
    draw_gear(draw, ImVec2(top_left.x + 17.0f, middle), text);
    const ImVec2 label = ImGui::CalcTextSize(label_text.c_str());
    draw.AddText(ImVec2(top_left.x + 32.0f, middle - label.y * 0.5f), text, label_text.c_str());
    if (hovered) ImGui::SetTooltip("%s", imgui_text(tr("Local model settings")).c_str());
    return pressed;
}

void model_choice(AssistantState& state) {
    const std::string shown(state.model.empty() ? tr("Choose model") : state.model);
    if (!ImGui::BeginCombo((std::string("##") + kModelComboId).c_str(), shown.c_str())) return;
    for (const std::string& id : state.models) {
        const bool chosen = id == state.model;
        // Picking the model that is already chosen changes nothing; the choice is written only
        // when it differs.
        if (ImGui::Selectable(id.c_str(), chosen) && !chosen) state.model = id;
    }
    ImGui::EndCombo();
}

void token_field(AssistantState& state) {
    if (!ImGui::CollapsingHeader(
            std::string(tr("API token (optional)")).c_str()))
        return;
    // This lives on the stack, which is long enough because ImGui runs the edit callback inside
    // the InputText call that receives the pointer.
    const CharacterLimit limit{state.api_token.bytes.data(), kMaxTokenCharacters};
    ImGui::SetNextItemWidth(-1.0f);
    const bool changed =
        ImGui::InputTextWithHint(kTokenFieldLabel,
                                 std::string(tr("Stored only for this session")).c_str(),
                                 state.api_token.bytes.data(), state.api_token.bytes.size(),
                                 ImGuiInputTextFlags_Password | ImGuiInputTextFlags_NoUndoRedo |
                                     ImGuiInputTextFlags_CallbackEdit,
                                 limit_inserted_characters, const_cast<CharacterLimit*>(&limit));
    // True in the one frame in which the field loses focus. It refers to the last item, so it has
    // to follow the input directly.
    if (ImGui::IsItemDeactivated()) wipe_text_edit_state(ImGui::GetItemID());
    if (changed) {
        state.models.clear();
        state.model.clear();
    }
}

void settings_popup_body(AssistantState& state, ShellContext& context) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(10.0f, 10.0f));
    // Taken at the popup's own id level, where token_field also submits its input, so both give
    // the same id. It is needed here because the wipe below runs without the field having been
    // drawn in this frame.
    const ImGuiID token_id = ImGui::GetID(kTokenFieldLabel);
    strong_label(tr("Local model"));
    // The old value is kept so that only the change from on to off triggers the cleanup, not every
    // frame in which the assistant is off.
    const bool was_enabled = state.enabled;
    styled_checkbox(tr("Enable local AI for this session"), state.enabled);
    if (was_enabled && !state.enabled) {
        switch_off_assistant(state);
        wipe_text_edit_state(token_id);
    }
    // Everything below is locked while a request is pending or the assistant is off. The check box
    // above stays outside the block, so the assistant can still be switched off during a request.
    ImGui::BeginDisabled(state.pending.has_value() || !state.enabled);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr("LM Studio · 127.0.0.1:")).c_str());
    ImGui::SameLine();
    int port = state.port;
    ImGui::SetNextItemWidth(90.0f);
    if (ImGui::DragInt("##tessolan-local-ai-port", &port, 1.0f, 1, 65535, "%d",
                       ImGuiSliderFlags_AlwaysClamp)) {
        // The edit goes through an int, and the clamp comes before the narrowing: 70000 becomes
        // 65535, whereas a bare cast to 16 bits would wrap it to 4464.
        const auto clamped = static_cast<std::uint16_t>(std::clamp(port, 1, 65535));
        if (clamped != state.port) {
            state.port = clamped;
            state.models.clear();
            state.model.clear();
        }
    }
    styled_checkbox(tr("On-device model; remote routes disabled"), state.on_device);
    // This nests in the outer block, so listing needs the on-device box ticked as well as an
    // enabled, idle assistant. The model choice and the token depend on the outer block alone.
    ImGui::BeginDisabled(!state.on_device);
    if (ImGui::Button(imgui_label(tr("List local models")).c_str()))
        start_model_list(state, repaint_from_worker(context.weak_from_this()));
    ImGui::EndDisabled();
    ImGui::SameLine();
    model_choice(state);
    token_field(state);
    ImGui::EndDisabled();
    ImGui::PopStyleVar();
}

}  // namespace

void wipe_text_edit_state(ImGuiID field) {
    ImGuiContext* g = ImGui::GetCurrentContext();
    if (!g || field == 0) return;
    ImGuiInputTextState& edit = g->InputTextState;
    // ImGui keeps one editing state for all text fields. If another field has taken it over, its
    // text must not be destroyed.
    if (edit.ID != field) return;
    // Editing is ended before the buffers it works on are zeroed. The wipe covers each buffer's
    // capacity rather than its length, because deleted characters can remain past the end, and
    // explicit_bzero is a call the optimiser may not drop.
    if (g->ActiveId == field) ImGui::ClearActiveID();
    ::explicit_bzero(edit.TextW.Data,
                     static_cast<std::size_t>(edit.TextW.Capacity) * sizeof(ImWchar));
    ::explicit_bzero(edit.TextA.Data, static_cast<std::size_t>(edit.TextA.Capacity));
    ::explicit_bzero(edit.InitialTextA.Data, static_cast<std::size_t>(edit.InitialTextA.Capacity));
    ::explicit_bzero(&edit.Stb, sizeof edit.Stb);
    // Typed characters wait in the toolkit's input queue, whose spare
    // capacity keeps them after the field took them.
    ImVector<ImWchar>& queue = g->IO.InputQueueCharacters;
    ::explicit_bzero(queue.Data + queue.Size,
                     static_cast<std::size_t>(queue.Capacity - queue.Size) * sizeof(ImWchar));
    edit.CurLenW = 0;
    edit.CurLenA = 0;
    // With no owner recorded, a second call for the same field returns at the id test above.
    edit.ID = 0;
}

bool styled_checkbox(std::string_view label, bool& value) {
    ImGuiStyle& style = ImGui::GetStyle();
    const bool dark = theme_palette(ImGui::GetCurrentContext()).dark;
    const float kept_rounding = style.FrameRounding;
    const float kept_border = style.FrameBorderSize;
    // These two values are changed in the shared style itself, so both must be put back before
    // returning or every later frame would inherit them. The border is raised to 1 only if the
    // theme has none; a thicker one stays.
    style.FrameRounding = 3.0f;
    if (style.FrameBorderSize <= 0.0f) style.FrameBorderSize = 1.0f;
    ImGui::PushStyleColor(ImGuiCol_Border, style.Colors[ImGuiCol_Text]);
    ImGui::PushStyleColor(ImGuiCol_FrameBg,
                          dark ? IM_COL32(60, 60, 60, 255) : IM_COL32(240, 240, 240, 255));
    const bool before = value;
    ImGui::Checkbox(imgui_label(label).c_str(), &value);
    ImGui::PopStyleColor(2);
    style.FrameRounding = kept_rounding;
    style.FrameBorderSize = kept_border;
    return before != value;
}

void show_settings_control(bool& settings_open, AssistantState& state, ShellContext& context) {
    // Read before the button is submitted, because that moves the cursor.
    const ImVec2 below(ImGui::GetCursorScreenPos().x,
                       ImGui::GetCursorScreenPos().y + kSettingsButtonSize.y);
    if (settings_button()) {
        settings_open = !settings_open;
        if (settings_open) ImGui::OpenPopup(kSettingsPopupId);
    }
    // Whether the popup was drawn last frame: if it is no longer open, a
    // click outside closed it.
    const ImGuiID shown_id = ImGui::GetID("tessolan-local-ai-settings-shown");
    // The flag is set but ImGui has no open popup. If the body was drawn last frame, the user
    // dismissed it and the flag follows; if not, the flag was set without a click on the button
    // and the popup is opened to match.
    if (settings_open && !ImGui::IsPopupOpen(kSettingsPopupId)) {
        if (ImGui::GetStateStorage()->GetBool(shown_id))
            settings_open = false;
        else
            ImGui::OpenPopup(kSettingsPopupId);
    }
    bool shown = false;
    // Lines up the right edges: with a button 106 wide and a popup 360 wide, the popup starts 254
    // left of the button. The position is set only when it appears.
    ImGui::SetNextWindowPos(ImVec2(below.x + kSettingsButtonSize.x - 360.0f, below.y + 4.0f),
                            ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(ImVec2(360.0f, 0.0f));
    if (ImGui::BeginPopup(kSettingsPopupId)) {
        // The flag was cleared while ImGui still had the popup open, so the popup is closed from
        // inside, where CloseCurrentPopup applies to it.
        if (!settings_open) {
            ImGui::CloseCurrentPopup();
        } else {
            settings_popup_body(state, context);
            shown = true;
        }
        ImGui::EndPopup();
    }
    // Stored after EndPopup, when the parent window is current again, so it lands in the same
    // storage that the test above reads.
    ImGui::GetStateStorage()->SetBool(shown_id, shown);
}

}  // namespace ts::ui
