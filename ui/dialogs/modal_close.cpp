/*
 * Decides each frame whether a centred modal should close, and uses up the Escape press that
 * closes it.
 */
#include "ui/dialogs/modal_close.hpp"

#include <imgui_internal.h>

#include <cfloat>

#include "ui/toolkit/named_keys.hpp"
#include "ui/widgets/prompt_window.hpp"

namespace ts::ui {

namespace {

bool any_popup_open() {
    return ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

}  // namespace

void consume_key_press(ImGuiKey key) {
    const int index = ImGui::GetKeyIndex(key);
    // A key without a slot in the array is left alone.
    if (index < 0 || index >= IM_ARRAYSIZE(ImGui::GetIO().KeysDownDuration)) return;
    // Held but no longer new: IsKeyPressed reads a duration of exactly 0.
    ImGui::GetIO().KeysDownDuration[index] = FLT_MIN;
}

bool modal_close_requested(std::string_view id, bool top_most) {
    // A backdrop click counts even when the window is not top-most; only Escape needs that.
    if (prompt_backdrop_clicked(id)) return true;
    if (!top_most || any_popup_open() || !named_key_pressed(ImGuiKey_Escape)) return false;
    consume_key_press(ImGuiKey_Escape);
    return true;
}

}  // namespace ts::ui
