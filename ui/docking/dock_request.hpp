#pragma once
// Docking requests: the one entry point that changes the App's docking
// state from outside the layout model (automation, the reset command, the
// dock area's own operations). A request works on a copy and commits it
// whole with the panel flags, or leaves the App untouched and answers one
// error text.
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "dock/operation.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/docking/dock_state.hpp"
#include "ui/settings/json_tree.hpp"

namespace ts::ui {

// {"docking": the new state's stored form}, or the error text. With reset
// the request is not read: the default state replaces `docking`.
std::expected<nlohmann::json, std::string> apply_dock_request_json(Workspace& workspace,
                                                                   DockState& docking, bool reset,
                                                                   const JsonValue& request);

// The operation of an "action" request: the variant's name and its body
// (none when the variant was given without one).
std::expected<dock::DockOperation, std::string> parse_dock_operation(std::string_view variant,
                                                                     const JsonValue* body);

}  // namespace ts::ui
