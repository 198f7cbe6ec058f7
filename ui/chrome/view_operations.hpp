#pragma once
// View operations that commands and other controls share: the side panel,
// the page history and the page field.
#include <imgui.h>

#include <cstdint>

#include "engine/engine.hpp"
#include "ui/chrome/side_panel.hpp"

namespace ts::ui {

struct Documents;
struct DocumentTab;
struct Workspace;

// Back (forward = false) or forward through the tab's page history; false
// when that list is empty.
bool step_view_history(DocumentTab& tab, bool forward);
// The toolkit id of a document's page-number field.
ImGuiID page_input_id(engine::DocumentId document);
// Gives the active tab's page-number field the keyboard with its whole text
// selected, refilled from the current page unless it was being typed in.
void focus_page_input(Documents& documents, bool has_window);

}  // namespace ts::ui
