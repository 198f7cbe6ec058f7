#pragma once
// The pointer where the frame's input events put it (synthetic input, a
// drop). The window backend reads the real cursor again every frame, so the
// place an event gave holds until the window reports the pointer itself.
#include <imgui.h>

#include <optional>
#include <vector>

#include "ui/shell/shell_context.hpp"

namespace ts::ui {

class HeldPointer {
  public:
    // The window reported the pointer: a move, entering or leaving, a button.
    void window_reported() { position_.reset(); }

    // After the backend's new frame, with io.MousePos in points: the last
    // place the events give, else the one an earlier frame's events gave.
    void apply(const std::vector<InputEvent>& events, ImGuiIO& io);

  private:
    std::optional<ImVec2> position_;  // points
};

}  // namespace ts::ui
