#pragma once
// Test support: the texts a frame draws, each with its window and the
// rectangles it covers. The link step of the interface's tests (ld's --wrap,
// ui/CMakeLists.txt) sends every ImDrawList::AddText through
// ui/testing/drawn_texts_test.cpp, which notes the text while recording is on.
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <utility>
#include <vector>

namespace ts::ui::testing {

struct DrawnText {
    std::string text;
    ImGuiID window = 0;  // none: a list of no window (the foreground's)
    std::string window_name;
    ImRect rect;   // the whole text, laid out
    ImRect shown;  // its part inside the list's clip and its own
    // Cut sideways by the clip its widget gave (ImGui cuts a button's or a
    // drop-down's label at its frame, without "…").
    bool cut = false;
};

void start_text_recording();
// The texts drawn since the start; recording stops.
std::vector<DrawnText> take_drawn_texts();

template <typename Frame>
std::vector<DrawnText> drawn_texts(Frame&& draw_frame) {
    start_text_recording();
    std::forward<Frame>(draw_frame)();
    return take_drawn_texts();
}

}  // namespace ts::ui::testing
