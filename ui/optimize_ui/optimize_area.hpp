#pragma once
// The optimizer's part of the program: the records a run works on, gathered
// from the scope, its commands (Reduce File Size and the one that opens the
// PDF Optimizer), and the PDF Optimizer and Space Audit dialogs with the
// dialog's OK.
#include <span>

#include "ui/optimize_ui/optimize_run.hpp"
#include "ui/optimize_ui/optimize_state.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

OptimizeScope optimize_scope(OptimizeState& state, const AreaScope& scope);

std::span<const AreaCommand<OptimizeState>> optimize_commands();
std::span<const DialogEntry<OptimizeState>> optimize_dialogs();

}  // namespace ts::ui
