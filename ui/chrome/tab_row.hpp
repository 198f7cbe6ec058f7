#pragma once
// The document tabs inside the scrolled row: one tab per open document,
// switching, closing, the context menus, dragging to reorder, and the
// Combine files tab at the end. At most one tab action per frame, carried
// out after the row.
#include <imgui.h>

#include <functional>
#include <optional>

#include "engine/engine.hpp"
#include "ui/chrome/tab_button.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct CombineState;
struct Documents;

// Carries out the frame's tab action (closing, reopening, revealing).
using TabActionRun = std::function<void(const TabAction& action)>;

// The memory scope of a document's tab: what the toolkit keeps for its
// widgets, dropped when the tab closes.
ImGuiID document_tab_scope(engine::DocumentId document);

struct TabRowInput {
    std::optional<float> max_tab_width;
    float min_tab_height = 30.0f;
    bool scroll_into_view = false;
};

// Draws the row in the current area, handing the frame's tab action to
// `run_action` after the document tabs; returns the pointer's horizontal
// position while a tab is dragged.
std::optional<float> document_tab_list(Documents& documents, CombineState& combine,
                                       const ThemePalette& palette, const TabRowInput& input,
                                       const TabActionRun& run_action);

}  // namespace ts::ui
