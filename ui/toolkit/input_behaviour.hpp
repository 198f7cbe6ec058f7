#pragma once
// How the toolkit answers the pointer and keys, set once on each context
// the interface draws in.
#include <imgui.h>

namespace ts::ui {

// A click on a number field without moving starts typing in it (a drag
// still changes the number), so a page or size can be typed as in any field.
void set_input_behaviour(ImGuiIO& io);

}  // namespace ts::ui
