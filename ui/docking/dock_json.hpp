#pragma once
// The docking state's stored JSON form (the settings member "docking", the
// automation snapshot and the answers of docking requests). The writer
// always succeeds; the reader is more lenient than the writer (array forms
// of records, object forms of names, any number for a float) and keeps no
// limits of its own: the parsed tree is bounded by the JSON reader, and
// validate_dock_layout bounds the result.
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "ui/docking/dock_state.hpp"
#include "ui/settings/json_tree.hpp"

namespace ts::ui {

// {"hidden": [...], "layout": {"floating": [...], "root": node or null}}.
nlohmann::json dock_layout_to_json(const DockState& state);
// {"Split": {...}}, {"Tabs": {...}} or {"Stack": {...}}.
nlohmann::json dock_node_to_json(const dock::DockNode& node);
void json_object_put_dock_node(nlohmann::json& object, std::string_view name,
                               const dock::DockNode& node);

// Members missing from the state come whole from the default state.
std::expected<DockState, std::string> parse_dock_state(const JsonValue& value);

}  // namespace ts::ui
