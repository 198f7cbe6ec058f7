#pragma once
// From a command id to its effect: the checks before it runs, its handler,
// and the tool launchers' entry point.
#include <string_view>

#include "ui/command_rules/availability.hpp"

namespace ts::ui {

struct App;

// Finds, checks and runs the command. False for an unknown id (nothing else
// happens), for a refused command (only the notice changes), and where a
// handler's own result says so (Copy, Previous and Next view).
bool run_command(App& app, std::string_view id);

// The tool launchers' entry point: explains an id that is no command, asks
// for a file first when the command needs a document and none is open, and
// otherwise runs the command.
void explain_command(App& app, std::string_view id);

// Tells in the notice whether the command can be used now, without running
// it: "`{command}` is available", or the refusal that running it would give.
void tell_command_availability(App& app, std::string_view id);

}  // namespace ts::ui
