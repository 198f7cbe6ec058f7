/*
 * Runs one frame of docking: takes the dock state out, draws a display copy of its layout, puts
 * the state back and then applies the operations the drawing returned. Each operation goes through
 * the JSON request path, and a failure becomes a notice without stopping the rest.
 */
#include "ui/docking/dock_frame.hpp"

#include <utility>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/docking/app_docking.hpp"
#include "ui/docking/dock_area.hpp"
#include "ui/docking/dock_layout.hpp"
#include "ui/docking/dock_request.hpp"
#include "ui/docking/operation_json.hpp"
#include "ui/docking/panel_table.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/settings/json_tree.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

using dock::DockOperation;

// Keeps a reference to the drawer, so it must not outlive the call that passed it in.
class PanelBodies final : public DockPanelViewer {
  public:
    PanelBodies(const PanelBodyDrawer& draw, Color32 canvas) : draw_(draw), canvas_(canvas) {}
    void panel_body(PanelId panel) override { draw_(panel, canvas_); }

  private:
    const PanelBodyDrawer& draw_;
    Color32 canvas_;
};

void dock_move_failed_notice(NoticeState& notice, const std::string& error) {
    set_notice_text(
        notice, fill_placeholders(tr("Panel move was not applied: {error}"), {{"error", error}}));
}

void apply_dock_operation(DockState& docking, const AreaScope& scope,
                          const DockOperation& operation) {
    // The operation is written out as JSON and parsed again, so it enters by the same function as
    // the reset request.
    const std::string text = nlohmann::json{{"action", dock_operation_to_json(operation)}}.dump();
    auto request = parse_json_tree(text);
    if (!request) {
        dock_move_failed_notice(scope.notice, request.error().detail);
        return;
    }
    if (auto applied = apply_dock_request_json(scope.workspace, docking, false, *request);
        !applied) {
        dock_move_failed_notice(scope.notice, applied.error());
    }
}

}  // namespace

void apply_frame_operations(DockState& docking, const AreaScope& scope, const dock::Layout& display,
                            std::vector<DockOperation> operations) {
    const bool document = scope.documents.active_tab.has_value();
    for (DockOperation& operation : operations) {
        if (auto* resize = std::get_if<DockOperation::ResizeSplit>(&operation.value);
            resize && !document) {
            // Without an active document the inspector was closed in the display copy, so a
            // split's path there may differ from the stored one. A resize with no stored
            // counterpart is dropped. The lookup uses the layout as left by earlier operations in
            // the list.
            auto path = stored_split_path(display, resize->path, docking.layout);
            if (!path) continue;
            resize->path = std::move(*path);
        }
        apply_dock_operation(docking, scope, operation);
    }
}

void show_dock_layout(DockState& docking, const AreaScope& scope,
                      const PanelBodyDrawer& panel_body) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    DockState state = take_dock_state(docking, scope.workspace, scope.notice);
    const DockStyle style = app_dock_style(palette);
    activate_requested_panels(scope.workspace, state);

    // Closing the inspector changes only this copy; the stored layout keeps it for when a document
    // is open again.
    dock::Layout display = state.layout;
    const bool document = scope.documents.active_tab.has_value();
    if (!document) close_inspector(display);
    PanelBodies viewer(panel_body, palette.window_bg);
    const PanelCallbacks callbacks{panel_title, panel_capabilities, panel_size_limits};
    const bool focused = !scope.shell || scope.shell->viewport().focused;
    std::vector<DockOperation> operations =
        show_dock_area(dock_id(), display, style, callbacks, viewer, focused);

    // The state must be back before the operations run, as they read and change docking itself.
    return_dock_state(scope.workspace, docking, std::move(state));

    apply_frame_operations(docking, scope, display, std::move(operations));
}

}  // namespace ts::ui
