#pragma once
// The docked panels' bodies over the App, as the main area draws them: each
// over the records the App holds, the commands the panel chose explained
// once it is drawn.
#include <string>

#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/app/main_area.hpp"
#include "ui/organize/organize_panel.hpp"
#include "ui/panel_bodies/inspector_panel.hpp"
#include "ui/panel_bodies/panel_body.hpp"

namespace ts::ui {

inline InspectorRecords inspector_records(App& app) {
    return {app.panels, app.compare, app.sign, app.comment_tools, app.chrome.palette_open};
}

inline ToolsPanelRecords tools_panel_records(App& app) {
    return {app.panels, app.fill_sign, app.combine};
}

inline void explain_commands(App& app, const PanelCommands& commands) {
    for (const std::string& command : commands) explain_command(app, command);
}

inline void show_inspector_panel(App& app) {
    explain_commands(app, show_inspector_panel(inspector_records(app), area_scope(app)));
}

inline void carry_out_inspector_requests(App& app, DocumentId document,
                                         InspectorRequests requests) {
    explain_commands(app, carry_out_inspector_requests(inspector_records(app), area_scope(app),
                                                       document, std::move(requests)));
}

inline void inspector_panel_body(App& app, Color32 canvas, dock::PanelId panel) {
    const InspectorRecords inspector = inspector_records(app);
    const ToolsPanelRecords tools = tools_panel_records(app);
    explain_commands(
        app, inspector_panel_body({inspector, tools, [&app] { show_read_mode_content(area_scope(app), main_area_parts(app)); }},
                                  area_scope(app), canvas, panel));
}

inline void show_tools_panel(App& app, const ThemePalette& palette) {
    explain_commands(app, show_tools_panel(tools_panel_records(app), area_scope(app), palette));
}

inline void show_tools_pane(App& app, const ThemePalette& palette, const engine::ToolGroup& group) {
    explain_commands(app,
                     show_tools_pane(tools_panel_records(app), area_scope(app), palette, group));
}

// The organize panel's action carried out on the tab; a command id it
// names is explained.
inline void hand_on_organize_action(App& app, DocumentTab& tab, OrganizeAction action) {
    if (const auto command = hand_organize_action_to_tab(tab, std::move(action)))
        explain_command(app, *command);
}

}  // namespace ts::ui
