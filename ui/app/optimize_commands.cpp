/*
 * Narrows App to the parts the optimizer works on, and passes the commands, the poll and the
 * cancel lookup on to functions that take those parts instead of the whole App.
 */
#include "ui/app/optimize_commands.hpp"

#include "ui/app/app.hpp"
#include "ui/optimize_ui/optimize_run.hpp"

namespace ts::ui {

OptimizeScope optimize_scope(App& app) {
    // The values fill the scope by position, so their order must match its members.
    return {app.documents,       app.optimize,  app.notice,
            app.progress_notice, app.transfers, app.gui_context};
}

void start_reduce_file_size(App& app) {
    start_reduce_file_size(edit_scope(app), optimize_scope(app));
}

void start_optimization_from_dialog(App& app) {
    const OptimizeSettings& settings = app.optimize.settings;
    start_optimization(edit_scope(app), optimize_scope(app), OptimizeKind::Advanced,
                       settings.options, settings.discard);
}

void poll_optimization(App& app) { poll_optimization(optimize_scope(app)); }

OptimizationCancel* optimization_cancel(App& app) { return optimization_cancel(app.optimize); }

}  // namespace ts::ui
