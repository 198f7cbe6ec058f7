#pragma once
// The body of one docked panel: the document area, the tools panel in its
// frame, or the inspector; and the tools panel composed over the App: the
// panels' own drawing, the Edit pane's sections and the commands the rows
// chose.
#include <string_view>

#include "dock/layout.hpp"
#include "ui/panels/organize_action.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::engine {
struct ToolGroup;
}

namespace ts::ui {

struct App;
struct DocumentTab;
struct ThemePalette;

// The memory key under which the inspector's rectangle (an ImRect) is kept
// while it is drawn.
inline constexpr const char* kInspectorBodyKey = "tessolan-inspector-body";

void inspector_panel_body(App& app, Color32 canvas, dock::PanelId panel);

void show_tools_panel(App& app, const ThemePalette& palette);
void show_tools_pane(App& app, const ThemePalette& palette, const engine::ToolGroup& group);

// Carries the organize panel's action out: on the tab, or a command id is
// explained.
void hand_on_organize_action(App& app, DocumentTab& tab, OrganizeAction action);

}  // namespace ts::ui
