#pragma once
// From a command id to its effect over the whole program: the checks before
// it runs, its handler, the one road by which menus, shortcuts, the palette,
// tool buttons and the other parts of the composition run a command, and the
// tool launchers' entry point. An area asks for a command through the
// queued commands of its requests instead.
#include <string_view>

#include "ui/command_rules/availability.hpp"

namespace ts::ui {

struct App;

// Finds, checks and runs the command. False for an unknown id (nothing else
// happens), for a refused command (only the notice changes), and where a
// handler's own result says so (Copy, Previous and Next view).
bool run_command(App& app, std::string_view id);

// Runs the command through the dispatcher and gives its result. A fault
// inside the command does not escape: it becomes the notice "That didn't
// work: an internal error stopped it ({m}). Your documents are unchanged."
// and the result is true.
bool invoke_command(App& app, std::string_view id);

// The tool launchers' entry point: explains an id that is no command, asks
// for a file first when the command needs a document and none is open, and
// otherwise runs the command.
void explain_command(App& app, std::string_view id);

// Tells in the notice whether the command can be used now, without running
// it: "`{command}` is available", or the refusal that running it would give.
void tell_command_availability(App& app, std::string_view id);

}  // namespace ts::ui
