#pragma once
// Running one control request: the seventeen methods, their parameters read
// before any effect, and the outcome the per-frame step acts on.
#include <nlohmann/json.hpp>
#include <string_view>

#include "ui/automation/control_channel.hpp"

namespace ts::ui {

struct App;
class ShellContext;

struct ControlRequestContext {
    std::string_view method;
    App& app;
    ShellContext& gui;
    const nlohmann::json& params;
    ControlChannel& channel;
};

ControlOutcome run_control_request(const ControlRequestContext& request);

// The batches of a drag: to the start, press, `steps` moves, release, and
// with modifiers one more batch that lets them go.
std::vector<InputBatch> drag_request(ImVec2 from, ImVec2 to, int steps, Modifiers modifiers,
                                     PointerButton button);

// A finite float as a JSON number, else null.
nlohmann::json finite_or_null(double value);

}  // namespace ts::ui
