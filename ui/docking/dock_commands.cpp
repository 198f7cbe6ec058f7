/*
 * Binds the reset command to a dock request with the reset flag set and an empty JSON value.
 */
#include "ui/docking/dock_commands.hpp"

#include "ui/docking/dock_request.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

bool reset_dock(DockState& docking, const AreaScope& scope, const TargetPages&) {
    if (auto reset = apply_dock_request_json(scope.workspace, docking, true, JsonValue{}); !reset)
        set_notice_text(scope.notice, reset.error());
    // The result is true even after a failure, which shows only as a notice.
    return true;
}

constexpr AreaCommand<DockState> kDockCommands[] = {
    {"ui.dock.reset", reset_dock},
};

}  // namespace

std::span<const AreaCommand<DockState>> dock_commands() { return kDockCommands; }

}  // namespace ts::ui
