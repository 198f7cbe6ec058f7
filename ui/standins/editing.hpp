#pragma once
// Stand-in for the editing commands until they land.
#include <optional>
#include <string>

#include "ui/canvas/document_tab.hpp"
#include "ui/open_worker/open_worker.hpp"

namespace ts::ui {

struct App;

// Carries out the action queued on the active tab; true lets the commands
// queued in the previous frame run.
bool run_pending_tab_action(App& app);
// Opens a PDF from a local file or from bytes on this thread; the error text.
std::optional<std::string> open_file_path(App& app, const std::string& name,
                                          const OpenSource& source, bool take_focus);

}  // namespace ts::ui
