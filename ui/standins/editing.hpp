#pragma once
// Stand-in for the editing commands until they land.
#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/open_worker/open_worker.hpp"
#include "ui/panels/organize_action.hpp"

namespace ts::ui {

struct App;
struct ThemePalette;

// Carries out the action queued on the active tab; true lets the commands
// queued in the previous frame run.
bool run_pending_tab_action(App& app);
// Opens a PDF from a local file or from bytes on this thread; the error text.
std::optional<std::string> open_file_path(App& app, const std::string& name,
                                          const OpenSource& source, bool take_focus);

// The Organize Pages tool's page options for the tab's selection; a choice
// goes into `action` (not built yet: nothing is drawn or chosen).
void organize_page_options(DocumentTab& tab, std::uint64_t page_count,
                           const engine::DocumentSummary& summary, bool can_organize,
                           OrganizeAction& action, const ThemePalette& palette);

}  // namespace ts::ui
