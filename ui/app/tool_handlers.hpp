#pragma once
// The tool commands' handlers that still run over the App; the tool
// families matched by their shape are their areas'.
#include <span>

#include "ui/app/handlers.hpp"

namespace ts::ui {

std::span<const Handler> tool_handlers();
std::span<const Handler> protect_tool_handlers();

}  // namespace ts::ui
