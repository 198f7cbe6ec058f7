#pragma once
// The handler of a command's id: the commands the areas hand the program,
// then the tool families matched by the shape of their ids.
#include <string_view>

#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct App;

// Runs the handler of `id`; its result is the command's.
bool run_handler(App& app, std::string_view id, const TargetPages& pages);

}  // namespace ts::ui
