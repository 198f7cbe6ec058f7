#pragma once
// Stand-in for the docking layout until it lands: the central panel shows the
// document area ("canvas") in every mode, and the stored arrangement (the
// settings member "docking") is kept as read and written back unchanged.
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "ui/settings/json_tree.hpp"

namespace ts::ui {

struct App;

struct Layout {
    std::optional<JsonValue> stored;  // none: the default arrangement
};

Layout default_dock_layout();
// Any object is kept; the real reader checks the layout.
std::optional<Layout> read_dock_workspace(const JsonValue& value);
// The stored object, or {} (the default layout, nothing hidden).
nlohmann::json dock_workspace_to_json(const Layout& layout);
// Whether the "tools" panel is in the layout; the default layout holds it.
bool layout_holds_tools_panel(const Layout& layout);
void show_dock_layout(App& app);
// The "canvas" body: the document area, an empty light area for now.
void draw_canvas_body();

}  // namespace ts::ui
