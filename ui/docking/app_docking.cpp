#include "ui/docking/app_docking.hpp"

#include "ui/chrome/side_panel.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void activate_requested_panels(Workspace& workspace, DockState& state) {
    const std::vector<PanelId> requested = std::exchange(workspace.panel_reveal_queue, {});
    for (PanelId panel : requested) {
        if (!panel_shown(state, panel)) continue;
        (void)run_dock_operation(state, dock::DockOperation{dock::DockOperation::Activate{panel}});
    }
}

void sync_panel_flags(Workspace& workspace, const DockState& state) {
    workspace.tools_panel_open = panel_shown(state, PanelId::Tools);
    const bool inspector = panel_shown(state, PanelId::Inspector);
    if (!inspector && workspace.side_panel != kNoSidePanel) {
        close_side_panel(workspace);
    } else if (inspector && workspace.side_panel == kNoSidePanel) {
        choose_side_panel(workspace, SidePanel::Comments);
    }
}

DockOutcome apply_panel_flags(const Workspace& workspace, DockState& state) {
    if (auto tools = set_panel_open(state, PanelId::Tools, workspace.tools_panel_open); !tools) {
        return tools;
    }
    return set_panel_open(state, PanelId::Inspector, workspace.side_panel != kNoSidePanel);
}

DockState take_dock_state(DockState& docking, const Workspace& workspace, NoticeState& notice) {
    DockState state = std::exchange(docking, default_dock_layout());
    DockOutcome checked = validate_dock_layout(state);
    if (checked) checked = apply_panel_flags(workspace, state);
    if (!checked) {
        set_notice_text(notice, fill_placeholders(tr("Panel layout could not be restored: {error}"),
                                                  {{"error", checked.error()}}));
        state = default_dock_layout();
        (void)apply_panel_flags(workspace, state);
    }
    return state;
}

void return_dock_state(Workspace& workspace, DockState& docking, DockState state) {
    (void)apply_panel_flags(workspace, state);
    activate_requested_panels(workspace, state);
    sync_panel_flags(workspace, state);
    docking = std::move(state);
}

}  // namespace ts::ui
