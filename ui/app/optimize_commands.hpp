#pragma once
// The optimizer's entries from the program: the commands, the dialog's OK,
// the frame's poll and the progress notice's Cancel.
namespace ts::ui {

struct App;
struct OptimizeScope;
struct OptimizationCancel;

OptimizeScope optimize_scope(App& app);

void start_reduce_file_size(App& app);
void start_optimization_from_dialog(App& app);
void poll_optimization(App& app);
OptimizationCancel* optimization_cancel(App& app);

}  // namespace ts::ui
