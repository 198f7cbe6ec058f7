/*
 * Draws the frame's dock layout and applies what the user did to it. show_dock_layout takes the
 * dock state out of the app, draws a display copy of its layout, puts the state back and only then
 * passes the gathered operations to apply_frame_operations. Each operation is turned into a JSON
 * request against the app's stored docking, and a refused one ends in a notice while the rest go
 * on.
 */
#include "ui/app/dock_frame.hpp"

#include <utility>

#include "ui/app/app.hpp"
#include "ui/app/panel_body.hpp"
#include "ui/docking/app_docking.hpp"
#include "ui/docking/dock_area.hpp"
#include "ui/docking/dock_layout.hpp"
#include "ui/docking/dock_request.hpp"
#include "ui/docking/operation_json.hpp"
#include "ui/docking/panel_table.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/settings/json_tree.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

using dock::DockOperation;

class AppPanelViewer final : public DockPanelViewer {
  public:
    AppPanelViewer(App& app, Color32 canvas) : app_(app), canvas_(canvas) {}
    void panel_body(PanelId panel) override { inspector_panel_body(app_, canvas_, panel); }

  private:
    App& app_;
    Color32 canvas_;
};

void dock_move_failed_notice(App& app, const std::string& error) {
    set_notice_text(app.notice, fill_placeholders(tr("Panel move was not applied: {error}"),
                                                  {{"error", error}}));
}

void apply_dock_operation(App& app, const DockOperation& operation) {
    // The operation goes through text because apply_dock_request_json takes the tree that
    // parse_json_tree builds, not an nlohmann value.
    const std::string text = nlohmann::json{{"action", dock_operation_to_json(operation)}}.dump();
    auto request = parse_json_tree(text);
    if (!request) {
        dock_move_failed_notice(app, request.error().detail);
        return;
    }
    if (auto applied = apply_dock_request_json(app.workspace, app.docking, false, *request);
        !applied) {
        dock_move_failed_notice(app, applied.error());
    }
}

}  // namespace

void apply_frame_operations(App& app, const dock::Layout& display,
                            std::vector<DockOperation> operations) {
    const bool document = app.documents.active_tab.has_value();
    for (DockOperation& operation : operations) {
        if (auto* resize = std::get_if<DockOperation::ResizeSplit>(&operation.value);
            resize && !document) {
            // Without a document the inspector was closed in the display only, so a split's path
            // on screen can differ from its path in the stored layout. The lookup uses the stored
            // layout as the earlier operations of this list left it; a split with no stored
            // counterpart is skipped.
            auto path = stored_split_path(display, resize->path, app.docking.layout);
            if (!path) continue;
            resize->path = std::move(*path);
        }
        apply_dock_operation(app, operation);
    }
}

void show_dock_layout(App& app) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    DockState state = take_dock_state(app.docking, app.workspace, app.notice);
    const DockStyle style = app_dock_style(palette);
    activate_requested_panels(app.workspace, state);

    // A copy, so that closing the inspector for drawing does not reach the state that is handed
    // back below.
    dock::Layout display = state.layout;
    const bool document = app.documents.active_tab.has_value();
    if (!document) close_inspector(display);
    AppPanelViewer viewer(app, palette.window_bg);
    const PanelCallbacks callbacks{panel_title, panel_capabilities, panel_size_limits};
    const bool focused = !app.gui_context || app.gui_context->viewport().focused;
    std::vector<DockOperation> operations =
        show_dock_area(dock_id(), display, style, callbacks, viewer, focused);

    // The state has to be back before the operations run: they change app.docking, and returning
    // it afterwards would put the older state over their results.
    return_dock_state(app.workspace, app.docking, std::move(state));

    apply_frame_operations(app, display, std::move(operations));
}

}  // namespace ts::ui
