#pragma once
// The tool commands' handlers: the table of exact ids, and the families
// matched by their shape (measuring, comment tools, field tools, Fill & Sign).
#include <span>
#include <string_view>

#include "ui/app/handlers.hpp"

namespace ts::ui {

std::span<const Handler> tool_handlers();
std::span<const Handler> protect_tool_handlers();

// Runs a command of the tool families; false for any other id.
bool run_tool_command(App& app, std::string_view id);

}  // namespace ts::ui
