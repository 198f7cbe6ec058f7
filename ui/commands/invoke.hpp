#pragma once
// The one road by which menus, shortcuts, the palette, tool buttons and the
// other parts of the interface run a command, and the tab cycling that the
// tab commands and the tab strip share.
#include <string_view>

namespace ts::ui {

struct App;
struct Documents;

// Runs the command through the dispatcher and gives its result. A fault
// inside the command does not escape: it becomes the notice "That didn't
// work: an internal error stopped it ({m}). Your documents are unchanged."
// and the result is true.
bool invoke_command(App& app, std::string_view id);

// Selects the neighbouring tab: the document tabs, then the Combine tab while
// it is open, then the Home page when open as a tab. Wraps around at both ends.
void cycle_tab(Documents& documents, bool forward);

}  // namespace ts::ui
