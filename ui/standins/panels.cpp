/*
 * Supplies the frame's panel and polling calls with bodies that mostly do nothing.
 */
#include "ui/standins/panels.hpp"

#include <imgui.h>

#include "ui/app/app.hpp"
#include "ui/comments/measure_panel.hpp"

namespace ts::ui {

void show_inspector_panel(App&) {}
// Only the measure tool has its panel yet.
void show_tools_pane(App& app) {
    // Both conditions are needed: the pane's name alone does not say that the panel is open.
    if (app.tools_panel_open && app.tools_pane == "measure") show_measure_tool(app);
}
// The dummy item claims all the remaining space, so the layout advances.
void show_compare_view(App&, std::size_t, std::size_t) {
    ImGui::Dummy(ImGui::GetContentRegionAvail());
}
void show_combine_panel(App&) {}
void show_local_ai_panel(App&) {}
void poll_text_recognition(App&) {}
void poll_optimization(App&) {}
void poll_action_run(App&) {}
void add_combine_folder(App&, const std::string&, bool) {}

}  // namespace ts::ui
