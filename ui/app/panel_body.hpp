#pragma once
// The body of one docked panel: the document area, the tools panel in its
// frame, or the inspector.
#include "dock/layout.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

struct App;

// The memory key under which the inspector's rectangle (an ImRect) is kept
// while it is drawn.
inline constexpr const char* kInspectorBodyKey = "tessolan-inspector-body";

void inspector_panel_body(App& app, Color32 canvas, dock::PanelId panel);

}  // namespace ts::ui
