#pragma once
// The one road by which menus, shortcuts, the palette, tool buttons and the
// other parts of the interface run a command.
#include <string_view>

namespace ts::ui {

struct App;

// Runs the command through the dispatcher and gives its result. A fault
// inside the command does not escape: it becomes the notice "That didn't
// work: an internal error stopped it ({m}). Your documents are unchanged."
// and the result is true.
bool invoke_command(App& app, std::string_view id);

}  // namespace ts::ui
