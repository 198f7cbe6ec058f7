#pragma once
// The close test of the centred modal windows: a primary click on the
// window's own dimmed backdrop, or Escape while the window is the top-most
// modal and no pop-up is open. Escape is then consumed, so one press closes
// one modal.
#include <imgui.h>

#include <string_view>

namespace ts::ui {

// Call after the window of `id` was drawn this frame.
bool modal_close_requested(std::string_view id, bool top_most);

// Takes this frame's press of the named key away from later readers.
void consume_key_press(ImGuiKey key);

}  // namespace ts::ui
