/*
 * Keeps key presses in two lists, so a frame's events stay fixed while new ones arrive. record()
 * fills the pending list, and begin_frame() makes it the frame's, discarding the old frame's
 * events, taken or not. Handlers mark events consumed instead of erasing them, so the first to ask
 * wins and events() still lists them.
 */
#include "ui/toolkit/key_events.hpp"

#include <GLFW/glfw3.h>

namespace ts::ui {

namespace {

constexpr int kModifierMask = GLFW_MOD_CONTROL | GLFW_MOD_SHIFT | GLFW_MOD_ALT | GLFW_MOD_SUPER;

}  // namespace

void FrameKeys::record(int key, int action, int mods) {
    if (action != GLFW_PRESS && action != GLFW_REPEAT) return;
    pending_.push_back({key, mods & kModifierMask, action == GLFW_REPEAT, false});
}

void FrameKeys::begin_frame() {
    frame_.swap(pending_);
    pending_.clear();
}

bool FrameKeys::consume(int key, int mods) {
    for (KeyEvent& event : frame_) {
        if (!event.consumed && event.key == key && event.mods == (mods & kModifierMask)) {
            event.consumed = true;
            return true;
        }
    }
    return false;
}

bool FrameKeys::consume_shortcut(int key, int mods) {
    const int wanted = mods & kModifierMask;
    for (KeyEvent& event : frame_) {
        if (event.consumed || event.key != key) continue;
        // With Ctrl wanted, Ctrl+Shift leaves only Shift over and passes, while Ctrl+Alt leaves
        // Alt and fails.
        const int extra = event.mods & ~wanted;
        if ((event.mods & wanted) == wanted && (extra & ~GLFW_MOD_SHIFT) == 0) {
            event.consumed = true;
            return true;
        }
    }
    return false;
}

bool FrameKeys::consume_all(const std::function<bool(const KeyEvent&)>& matches) {
    bool taken = false;
    for (KeyEvent& event : frame_) {
        // An event already consumed is not shown to matches(), which may keep state of its own.
        if (event.consumed || !matches(event)) continue;
        event.consumed = true;
        taken = true;
    }
    return taken;
}

}  // namespace ts::ui
