#pragma once
// The once-per-frame driver of the main window's docked panels: takes the
// App's docking state out, checks it against the panel flags, draws a
// display copy through the dock area, puts the state back and then applies
// each operation the user made as a docking request.
#include <imgui.h>

#include <optional>
#include <vector>

#include "dock/operation.hpp"

namespace ts::ui {

struct App;
struct ThemePalette;
struct DockStyle;

void show_dock_layout(App& app);

// Applies the frame's operations one at a time as docking requests; a
// refusal becomes the notice "Panel move was not applied: {error}" and the
// next one is still applied. Without a document tab a split resize is
// moved from the display copy's path to the stored tree's, or dropped.
void apply_frame_operations(App& app, const dock::Layout& display,
                            std::vector<dock::DockOperation> operations);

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
