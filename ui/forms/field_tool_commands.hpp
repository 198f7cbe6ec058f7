#pragma once
// The commands that choose a form-field creation tool.
#include <string_view>

#include "ui/requests/area_scope.hpp"

namespace ts::ui {

// Chooses the field tool of the command id, opens the Prepare Form pane and
// says how to place the field; false for any other id.
bool run_field_tool_command(const AreaScope& scope, std::string_view id);

}  // namespace ts::ui
