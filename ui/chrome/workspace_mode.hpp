#pragma once
// Workspace modes and the tools pane.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dock/layout.hpp"
#include "ui/canvas/page_tool.hpp"
#include "ui/settings/workspace_modes.hpp"

namespace ts::ui {

struct AreaScope;
struct Workspace;

std::string_view workspace_mode_name(WorkspaceMode mode);

// Dock panels that can be queued for revealing.
using dock::PanelId;

void enter_workspace_mode(const AreaScope& scope, WorkspaceMode mode);
// Sets the mode (through the full switch when `full_switch`), then sets
// aside or brings back the side panel around Read mode.
void set_workspace_mode(const AreaScope& scope, WorkspaceMode mode, bool full_switch);
void open_tools_pane(const AreaScope& scope, std::string_view pane_id);
// Whether the form-authoring keys apply.
bool prepare_form_active(const Workspace& workspace);

}  // namespace ts::ui
