#pragma once
// View operations that commands and other controls share: the workspace
// mode, the side panel, the tools pane, the page history and the page field.
#include <imgui.h>

#include <cstdint>

#include "engine/engine.hpp"
#include "ui/app/side_panels.hpp"
#include "ui/app/workspace_mode.hpp"
#include "ui/chrome/side_panel.hpp"

namespace ts::ui {

struct App;
struct DocumentTab;

// Sets the mode (through the full switch when `full_switch`), then sets
// aside or brings back the side panel around Read mode.
void set_workspace_mode(App& app, WorkspaceMode mode, bool full_switch);
void reveal_tools_pane(App& app);
// Back (forward = false) or forward through the tab's page history; false
// when that list is empty.
bool step_view_history(DocumentTab& tab, bool forward);
// The toolkit id of a document's page-number field.
ImGuiID page_input_id(engine::DocumentId document);
// Gives the active tab's page-number field the keyboard with its whole text
// selected, refilled from the current page unless it was being typed in.
void focus_page_input(App& app);

}  // namespace ts::ui
