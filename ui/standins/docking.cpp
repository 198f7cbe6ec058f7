/*
 * Carries the stored docking arrangement from settings to settings as an opaque JSON object, while
 * drawing ignores it and uses the Read mode content.
 */
#include "ui/standins/docking.hpp"

#include <imgui.h>

#include <nlohmann/json.hpp>

#include "ui/app/app.hpp"
#include "ui/app/main_area.hpp"

namespace ts::ui {

Layout default_dock_layout() { return {}; }

// An array, text or number gives none, so what is stored is an object when it is written back.
std::optional<Layout> read_dock_workspace(const JsonValue& value) {
    if (!value.as_object()) return std::nullopt;
    return Layout{value};
}

nlohmann::json dock_workspace_to_json(const Layout& layout) {
    return layout.stored ? to_nlohmann(*layout.stored) : nlohmann::json::object();
}

bool layout_holds_tools_panel(const Layout&) { return true; }

// Read mode's choice, so documents show in every mode until docking lands.
void show_dock_layout(App& app) { show_read_mode_content(app); }

void draw_canvas_body() { ImGui::Dummy(ImGui::GetContentRegionAvail()); }

}  // namespace ts::ui
