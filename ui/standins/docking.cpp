#include "ui/standins/docking.hpp"

#include <imgui.h>

#include "ui/app/app.hpp"
#include "ui/app/main_area.hpp"

namespace ts::ui {

Layout default_dock_layout() { return {}; }

// Read mode's choice, so documents show in every mode until docking lands.
void show_dock_layout(App& app) { show_read_mode_content(app); }

void draw_canvas_body() { ImGui::Dummy(ImGui::GetContentRegionAvail()); }

}  // namespace ts::ui
