#include "ui/app/startup_opening.hpp"

#include <algorithm>
#include <utility>

#include "base/log.hpp"
#include "ui/app/app.hpp"
#include "ui/app/last_session.hpp"
#include "ui/app/launch_option_limits.hpp"
#include "ui/app/launch_options.hpp"
#include "ui/app/opening.hpp"
#include "ui/dialogs/create_images_dialog.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kTarget = "tessolan";

bool recovery_prompt_open(const App& app) {
    return app.requests.dialog && app.requests.dialog->kind == Dialog::Recovery;
}

bool still_waiting(const App& app, std::uint64_t job) {
    return std::ranges::any_of(app.opening.pending_opens,
                               [job](const PendingOpen& open) { return open.job_id == job; });
}

void submit_files(App& app, StartupOpening& startup) {
    startup.submitted = true;
    const std::uint64_t last_before = app.opening.last_open_job_id;
    if (startup.reopen_session) open_startup_files(app, startup.files);
    for (const std::string& file : startup.files) open_paths(app, file);
    for (const PendingOpen& open : app.opening.pending_opens)
        if (open.job_id > last_before) startup.jobs.push_back(open.job_id);
}

}  // namespace

void defer_startup_opening(App& app, std::vector<std::string> files,
                           std::vector<LaunchOption> options, bool reopen_session) {
    app.startup_opening =
        StartupOpening{std::move(files), std::move(options), reopen_session, false, {}, {}};
}

void continue_startup_opening(App& app) {
    if (!app.startup_opening) return;
    StartupOpening& startup = *app.startup_opening;
    if (!startup.submitted) submit_files(app, startup);
    std::erase_if(startup.jobs, [&app](std::uint64_t job) { return !still_waiting(app, job); });
    if (!startup.jobs.empty()) return;
    // A dialog the command line asks for would take the prompt's place.
    if (recovery_prompt_open(app)) return;
    std::vector<ReadFile> images = std::move(startup.images);
    const std::vector<LaunchOption> options = std::move(startup.options);
    app.startup_opening.reset();
    open_create_images_dialog(app.dialogs, app.requests, std::move(images));
    for (const LaunchOption& option : options) apply_startup_option(app, option);
}

void apply_startup_option(App& app, const LaunchOption& option) {
    if (auto reason = launch_option_adjustment(app, option.name, option.value))
        base::logf(base::LogLevel::warn, kTarget, "--{} {}: {}", option.name, option.value,
                   *reason);
    if (auto error = apply_launch_option(app, option.name, option.value))
        base::logf(base::LogLevel::warn, kTarget, "--{} {}: {}", option.name, option.value, *error);
}

void show_open_progress(App& app, double now, double delay) {
    if (app.opening.pending_opens.empty()) {
        if (app.opening.open_progress_since) app.progress_notice.reset();
        app.opening.open_progress_since.reset();
        return;
    }
    if (!app.opening.open_progress_since) app.opening.open_progress_since = now;
    const double waited = now - *app.opening.open_progress_since;
    if (waited < delay) {
        if (app.gui_context) app.gui_context->request_repaint_after(delay - waited);
        return;
    }
    ProgressNotice notice;
    notice.message = fill_placeholders(tr("Opening {name}…"),
                                       {{"name", app.opening.pending_opens.front().name}});
    app.progress_notice = std::move(notice);
}

}  // namespace ts::ui
