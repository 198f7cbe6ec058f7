#include "ui/shell/input_queue.hpp"

#include <GLFW/glfw3.h>

#include <bitset>

namespace ts::ui {

namespace {

void update_modifiers(ImGuiIO& io) {
    io.KeyCtrl = io.KeysDown[GLFW_KEY_LEFT_CONTROL] || io.KeysDown[GLFW_KEY_RIGHT_CONTROL];
    io.KeyShift = io.KeysDown[GLFW_KEY_LEFT_SHIFT] || io.KeysDown[GLFW_KEY_RIGHT_SHIFT];
    io.KeyAlt = io.KeysDown[GLFW_KEY_LEFT_ALT] || io.KeysDown[GLFW_KEY_RIGHT_ALT];
    io.KeySuper = io.KeysDown[GLFW_KEY_LEFT_SUPER] || io.KeysDown[GLFW_KEY_RIGHT_SUPER];
}

bool is_modifier(int key) { return key >= GLFW_KEY_LEFT_SHIFT && key <= GLFW_KEY_RIGHT_SUPER; }

constexpr int kKeySlots = static_cast<int>(sizeof(ImGuiIO::KeysDown) / sizeof(bool));

}  // namespace

std::optional<ImVec2> InputQueue::feed(ImGuiIO& io, FrameKeys& keys) {
    std::bitset<kKeySlots> keys_changed;
    unsigned buttons_changed = 0;
    bool any_key_changed = false;
    bool other_key_changed = false;
    bool text_fed = false;
    std::optional<ImVec2> position;
    while (!queue_.empty()) {
        const QueuedInput& next = queue_.front();
        if (const auto* key = std::get_if<QueuedKey>(&next)) {
            const bool in_range = key->key >= 0 && key->key < kKeySlots;
            const bool transition = key->action != GLFW_REPEAT && in_range;
            if (transition && (keys_changed.test(key->key) || text_fed)) break;
            // The toolkit reads the modifiers once a frame: one that changes
            // after another key did waits, or that key would be seen with the
            // wrong modifiers (xdotool lets go of Ctrl before Return).
            if (transition && is_modifier(key->key) && other_key_changed) break;
            if (transition) {
                io.KeysDown[key->key] = key->action == GLFW_PRESS;
                keys_changed.set(key->key);
                any_key_changed = true;
                other_key_changed = other_key_changed || !is_modifier(key->key);
                update_modifiers(io);
            }
            keys.record(key->key, key->action, key->mods);
        } else if (const auto* character = std::get_if<QueuedCharacter>(&next)) {
            if (any_key_changed || buttons_changed != 0) break;
            io.AddInputCharacter(character->code_point);
            text_fed = true;
        } else if (const auto* button = std::get_if<QueuedButton>(&next)) {
            if (button->button < 0 || button->button >= static_cast<int>(buttons_down_.size())) {
                queue_.pop_front();
                continue;
            }
            const unsigned bit = 1u << button->button;
            if (buttons_changed & bit) break;
            // Several buttons may change in one frame, but each at the
            // pointer position of its own event: a second position waits.
            if (position &&
                (position->x != button->position.x || position->y != button->position.y)) {
                break;
            }
            buttons_down_[static_cast<std::size_t>(button->button)] = button->down;
            buttons_changed |= bit;
            position = button->position;
        }
        queue_.pop_front();
    }
    return position;
}

void InputQueue::apply_buttons(ImGuiIO& io) const {
    for (std::size_t i = 0; i < buttons_down_.size(); ++i) io.MouseDown[i] = buttons_down_[i];
}

}  // namespace ts::ui
