/*
 * Sets one ImGui option on the IO object it is given.
 */
#include "ui/toolkit/input_behaviour.hpp"

namespace ts::ui {

void set_input_behaviour(ImGuiIO& io) { io.ConfigDragClickToInputText = true; }

}  // namespace ts::ui
