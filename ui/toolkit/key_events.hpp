#pragma once
// The frame's key events. ImGui 1.86 keeps only key states, so the GLFW
// key callback is recorded after ImGui's, and a shortcut takes its press
// with consume() so no second handler acts on it.
#include <vector>

struct GLFWwindow;

namespace ts::ui {

struct KeyEvent {
    int key = 0;   // GLFW key code
    int mods = 0;  // GLFW_MOD_CONTROL | SHIFT | ALT | SUPER
    bool repeat = false;
    bool consumed = false;
};

class FrameKeys {
  public:
    // From the GLFW key callback: presses and repeats are kept.
    void record(int key, int action, int mods);
    // At the start of a frame: what was recorded since becomes this frame's.
    void begin_frame();
    const std::vector<KeyEvent>& events() const { return frame_; }
    // Takes the first unconsumed press of `key` with exactly `mods` (Caps and
    // Num Lock ignored); false when there is none.
    bool consume(int key, int mods);
    // Takes the first unconsumed press of `key` that holds `mods` and
    // otherwise at most Shift: the rule for shortcuts, so a shortcut with
    // more modifiers must be tried first.
    bool consume_shortcut(int key, int mods);

  private:
    std::vector<KeyEvent> pending_;
    std::vector<KeyEvent> frame_;
};

// Installs a key callback on `window` that calls the one already there
// (ImGui's backend: install after ImGui_ImplGlfw_Init*) and records into
// `keys`. One window per process, as the program has.
void install_key_recorder(GLFWwindow* window, FrameKeys& keys);

}  // namespace ts::ui
