/*
 * Draws nothing when the local assistant's panel is asked for.
 */
#include "ui/standins/workspace_panels.hpp"

namespace ts::ui {

void show_local_ai_panel(App&) {}

}  // namespace ts::ui
