#pragma once
// The handler tables of the composition: short glue from a command to App
// state or to the operation of the feature that does the work, each table
// until its area hands the program its own commands.
#include <span>
#include <string_view>

#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct App;

// A handler gives the command's result: true, except where a handler says
// whether it acted (Copy, Previous and Next view).
struct Handler {
    std::string_view id;
    bool (*run)(App& app, const TargetPages& pages);
};

std::span<const Handler> file_handlers();

// Runs the handler of `id`: the tables first, then the tool families.
bool run_handler(App& app, std::string_view id, const TargetPages& pages);

}  // namespace ts::ui
