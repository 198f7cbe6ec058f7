#pragma once
// The frame's key events. ImGui 1.86 keeps only key states, so the window
// shell records each press it feeds the toolkit here too, and a shortcut
// takes its press with consume() so no second handler acts on it.
#include <functional>
#include <vector>

namespace ts::ui {

struct KeyEvent {
    int key = 0;   // GLFW key code
    int mods = 0;  // GLFW_MOD_CONTROL | SHIFT | ALT | SUPER
    bool repeat = false;
    bool consumed = false;
};

class FrameKeys {
  public:
    // A key event as the window reported it: presses and repeats are kept.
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
    // Takes every unconsumed press that `matches` accepts; false when there
    // is none.
    bool consume_all(const std::function<bool(const KeyEvent&)>& matches);

  private:
    std::vector<KeyEvent> pending_;
    std::vector<KeyEvent> frame_;
};

}  // namespace ts::ui
