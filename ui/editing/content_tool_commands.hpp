#pragma once
// The commands that choose a tool over the page content: adding text,
// editing text and drawing a link; and adding a picture, which asks for
// its file.
#include <span>

#include "ui/editing/editing_state.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<Editing>> content_tool_commands();

}  // namespace ts::ui
