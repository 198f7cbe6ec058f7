#pragma once
// The control methods that run commands, set launch options, open files and
// rearrange the docked panels.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "ui/automation/control_channel.hpp"

namespace ts::ui {

struct App;

// {"commands": one entry per command row, then the docking entry}.
nlohmann::json list_control_commands(const App& app);

// {"ran": id}; unknown, disabled and failed commands answer their text.
ControlAnswer run_control_command(App& app, std::string_view id);

ControlAnswer set_control_option(App& app, const std::string& key, const std::string& value);

ControlAnswer open_control_file(App& app, const std::string& path);

// The docking request on a copy of the layout; the App changes only when it
// all succeeds.
ControlAnswer run_dock_request(App& app, bool reset, const nlohmann::json& request);

}  // namespace ts::ui
