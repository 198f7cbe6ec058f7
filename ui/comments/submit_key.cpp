/*
 * Matches a frame's key events against the submit rule, once the field is known to be active.
 */
#include "ui/comments/submit_key.hpp"

#include <GLFW/glfw3.h>
#include <imgui_internal.h>

namespace ts::ui {

bool take_submit_key(FrameKeys& keys, ImGuiID field, bool plain_enter_allowed) {
    // Zero is ImGui's id for no active item, so a zero field would otherwise match whenever
    // nothing is active.
    if (field == 0 || ImGui::GetActiveID() != field) return false;
    return keys.consume_all([plain_enter_allowed](const KeyEvent& event) {
        if (event.key != GLFW_KEY_ENTER && event.key != GLFW_KEY_KP_ENTER) return false;
        if (event.mods & (GLFW_MOD_ALT | GLFW_MOD_SHIFT)) return false;
        return plain_enter_allowed || (event.mods & (GLFW_MOD_CONTROL | GLFW_MOD_SUPER)) != 0;
    });
}

}  // namespace ts::ui
