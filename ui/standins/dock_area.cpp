/*
 * Settles the docking state, then draws the Read mode content; the canvas body takes up the space
 * left with an empty item.
 */
#include "ui/standins/dock_area.hpp"

#include <imgui.h>

#include "ui/app/app.hpp"
#include "ui/app/main_area.hpp"
#include "ui/docking/app_docking.hpp"

namespace ts::ui {

void show_dock_layout(App& app) {
    settle_dock_state(app);
    show_read_mode_content(app);
}

void draw_canvas_body() { ImGui::Dummy(ImGui::GetContentRegionAvail()); }

}  // namespace ts::ui
