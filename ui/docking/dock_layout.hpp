#pragma once
// The pieces of the main window's docked panels that each frame uses: the
// dock area's ids, its style, and the stored form of a split resized in the
// copy shown without the inspector.
#include <imgui.h>

#include <optional>
#include <vector>

#include "dock/operation.hpp"

namespace ts::ui {

struct ThemePalette;
struct DockStyle;

// Closes the inspector where the layout shows it (the copy shown without a
// document tab).
void close_inspector(dock::Layout& layout);

// The id every id of the dock area derives from.
ImGuiID dock_id();
ImGuiID drop_preview_id(ImGuiID dock_id);
// Ends a floating window's move by the grip of its header.
void clear_group_drag(ImGuiContext* context, ImGuiID dock_id);

DockStyle app_dock_style(const ThemePalette& palette);

// The stored path of the split drawn at `display_path` in `display` (the
// stored layout with the inspector closed); none when no split matches.
std::optional<std::vector<bool>> stored_split_path(const dock::Layout& display,
                                                   const std::vector<bool>& display_path,
                                                   const dock::Layout& stored);

}  // namespace ts::ui
