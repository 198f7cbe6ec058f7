#pragma once
// The body of one docked panel: the document area, the tools panel in its
// frame, or the inspector; and the tools panel composed over the areas: the
// panels' own drawing, the Edit pane's sections and the commands the rows
// chose, handed back for the caller to explain once the panel is drawn.
#include <functional>
#include <string>

#include "dock/layout.hpp"
#include "ui/panel_bodies/inspector_panel.hpp"
#include "ui/panels/tools_panel.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::engine {
struct ToolGroup;
}

namespace ts::ui {

struct ThemePalette;

// The memory key under which the inspector's rectangle (an ImRect) is kept
// while it is drawn.
inline constexpr const char* kInspectorBodyKey = "tessolan-inspector-body";

// What the docked panels draw over besides the scope.
struct PanelBodyRecords {
    const InspectorRecords& inspector;
    const ToolsPanelRecords& tools;
    // The document area's content, which the composition draws.
    std::function<void()> document_area;
};

PanelCommands inspector_panel_body(const PanelBodyRecords& records, const AreaScope& scope,
                                   Color32 canvas, dock::PanelId panel);

PanelCommands show_tools_panel(const ToolsPanelRecords& records, const AreaScope& scope,
                               const ThemePalette& palette);
PanelCommands show_tools_pane(const ToolsPanelRecords& records, const AreaScope& scope,
                              const ThemePalette& palette, const engine::ToolGroup& group);

}  // namespace ts::ui
