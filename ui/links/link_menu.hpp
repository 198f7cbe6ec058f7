#pragma once
// The entries of the page menu for the link it was opened on.
#include <optional>

#include "engine/document_edit.hpp"
#include "ui/canvas/link_tool_state.hpp"

namespace ts::ui {

// "Link Properties…" asks the document view to open the link's properties;
// "Delete link" leaves the edit that deletes it. Both need `allowed`.
void link_menu_entries(LinkToolState& links, std::optional<engine::DocumentEdit>& pending_edit,
                       bool allowed);

}  // namespace ts::ui
