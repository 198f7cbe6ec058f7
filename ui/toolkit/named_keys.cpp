/*
 * Turns a named key into the backend's key index before asking ImGui for its state; a negative
 * index answers false without asking.
 */
#include "ui/toolkit/named_keys.hpp"

namespace ts::ui {

bool named_key_pressed(ImGuiKey key, bool repeat) {
    const int index = ImGui::GetKeyIndex(key);
    return index >= 0 && ImGui::IsKeyPressed(index, repeat);
}

bool named_key_down(ImGuiKey key) {
    const int index = ImGui::GetKeyIndex(key);
    return index >= 0 && ImGui::IsKeyDown(index);
}

bool enter_pressed() {
    return named_key_pressed(ImGuiKey_Enter) || named_key_pressed(ImGuiKey_KeyPadEnter);
}

}  // namespace ts::ui
