/*
 * Connects the optimizer to the program's tables of commands and dialogs. A command or dialog
 * callback gets the OptimizeState and an AreaScope, and optimize_scope picks from these the
 * records a run works on. The advanced path goes in steps: the command requests the dialog, a
 * confirmed dialog leaves a flag in the state, and the hook called before closing turns that flag
 * into a run.
 */
#include "ui/optimize_ui/optimize_area.hpp"

#include <utility>

#include "ui/canvas/documents.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/optimize_ui/optimizer_dialog.hpp"
#include "ui/requests/requests.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

bool reduce_file_size(OptimizeState& state, const AreaScope& scope, const TargetPages&) {
    start_reduce_file_size(scope.edit_scope(), optimize_scope(state, scope));
    return true;
}

void optimizer_dialog(OptimizeState& state, const AreaScope& scope, DialogFrame& frame,
                      ShellContext& context) {
    optimizer_body(scope.documents, state, frame, theme_palette(context.imgui()));
}

void space_audit_dialog(OptimizeState& state, const AreaScope&, DialogFrame& frame,
                        ShellContext& context) {
    space_audit_body(state, frame, theme_palette(context.imgui()));
}

void start_confirmed_optimization(OptimizeState& state, const AreaScope& scope, DialogFrame&) {
    // The exchange reads and clears the flag in one step, so one OK starts one run and a dialog
    // closed without OK starts none.
    if (!std::exchange(state.dialog_confirmed, false)) return;
    start_optimization(scope.edit_scope(), optimize_scope(state, scope), OptimizeKind::Advanced,
                       state.settings.options, state.settings.discard);
}

bool open_optimizer(OptimizeState&, const AreaScope& scope, const TargetPages&) {
    scope.requests.dialog = DialogKind{Dialog::Optimize, 0};
    return true;
}

constexpr AreaCommand<OptimizeState> kOptimizeCommands[] = {
    {"optimize.reduce", reduce_file_size},
    {"optimize.advanced", open_optimizer},
};

constexpr DialogEntry<OptimizeState> kOptimizeDialogs[] = {
    {.kind = Dialog::Optimize,
     .draw = optimizer_dialog,
     .before_close = start_confirmed_optimization},
    {.kind = Dialog::AuditSpace, .draw = space_audit_dialog},
};

}  // namespace

// The result holds references, so it must not outlive the records behind the scope; callers build
// a new one for each call.
OptimizeScope optimize_scope(OptimizeState& state, const AreaScope& scope) {
    return {scope.documents, state, scope.notice, scope.progress_notice, scope.transfers,
            scope.shell};
}

std::span<const AreaCommand<OptimizeState>> optimize_commands() { return kOptimizeCommands; }

std::span<const DialogEntry<OptimizeState>> optimize_dialogs() { return kOptimizeDialogs; }

}  // namespace ts::ui
