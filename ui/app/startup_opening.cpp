/*
 * Takes the start-up files through one step per frame. list_files fills `waiting` once,
 * submit_waiting moves entries on to `opening` with their job ids, and continue_startup_opening
 * drops those whose job has left pending_opens. When both lists are empty and no recovery prompt
 * is open, the record is cleared and the images and launch options have their turn.
 * session_still_reopening reads the same lists to tell which saved documents are still on their
 * way.
 */
#include "ui/app/startup_opening.hpp"

#include <algorithm>
#include <utility>

#include "base/log.hpp"
#include "ui/app/app_scopes.hpp"
#include "ui/app/launch_options.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/dialogs/create_images_dialog.hpp"
#include "ui/file_watch/file_stamp.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/open_worker/opening.hpp"
#include "ui/requests/requests.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kTarget = "tessolan";

bool recovery_prompt_open(const Requests& requests) {
    return requests.dialog && requests.dialog->kind == Dialog::Recovery;
}

// Only the job's presence counts, not its outcome: an open that failed or that asked for a
// password has answered too.
bool still_waiting(const Opening& opening, std::uint64_t job) {
    return std::ranges::any_of(opening.pending_opens,
                               [job](const PendingOpen& open) { return open.job_id == job; });
}

// With a window the files wait for the worker; without one they open now.
void list_files(const AreaScope& scope, StartupOpening& startup) {
    // Set even when there is nothing to list, so that later frames don't queue the same files
    // again.
    startup.listed = true;
    // On this path `waiting` stays empty, so the caller can go on to the options in the same
    // frame.
    if (!can_use_worker(scope)) {
        if (startup.reopen_session) open_startup_files(scope, startup.files);
        for (const std::string& file : startup.files) open_paths(scope, file);
        return;
    }
    if (startup.reopen_session) {
        LastSession session = take_session_to_reopen(scope, startup.files);
        // The one that was active becomes active again; when it is not among
        // them, each becomes active in turn.
        const bool active_reopened = std::ranges::any_of(
            session.files, [&](const SessionFile& file) { return file.path == session.active; });
        // With a, b and c saved and b active, only b is marked to activate. If b is not among
        // them, all three are marked.
        for (const SessionFile& file : session.files)
            startup.waiting.push_back(
                {file.path, file.page, !active_reopened || file.path == session.active});
        // Moved only now, as the loop above still compares against it.
        if (active_reopened) startup.session_active = std::move(session.active);
    }
    // Having no page marks a file as named on the command line. `activate` keeps its default of
    // true, so a named file comes to the front when it opens.
    for (const std::string& file : startup.files) startup.waiting.push_back({file, std::nullopt});
}

// A document of the last session, unless it was opened meanwhile.
void reopen_session_file(Opening& opening, const AreaScope& scope, const StartupFile& file) {
    if (tab_showing(scope.documents, file.path) || waiting_to_open(opening, file.path)) return;
    OpenRequest request;
    request.name = display_name(file.path);
    request.path = file.path;
    request.source = open_source::LocalFile{file.path};
    request.stamp = read_path_stamp(file.path);
    request.activate = file.activate;
    request.page = file.page;
    // A refusal queues no job, so submit_waiting sees an unchanged job id and drops the file after
    // this message.
    if (auto refusal =
            submit_open_job(opening, scope.documents.engine, scope.shell.get(), std::move(request)))
        set_status_message(scope.notice, "Couldn't open {name}: {e}",
                           {{"name", display_name(file.path)}, {"e", *refusal}});
}

// No more start-up opens wait for answers than the queue holds, so that
// answers held behind the recovery prompt stay few and the documents it
// recovers find room.
bool room_for_more(Opening& opening, const StartupOpening& startup) {
    // Both limits are needed: the first counts start-up's own unanswered opens, the second the
    // room left in the queue, which other opens use as well.
    return startup.opening.size() < kMaxWaitingOpenJobs && open_queue_has_room(opening);
}

void submit_waiting(Opening& opening, const AreaScope& scope, StartupOpening& startup) {
    while (!startup.waiting.empty() && room_for_more(opening, startup)) {
        // Taken off the list before it is tried, so a file that queues nothing is not tried again
        // and the loop always moves on.
        StartupFile file = std::move(startup.waiting.front());
        startup.waiting.pop_front();
        // The opening functions don't return a job id here; a changed last_open_job_id is the sign
        // that a job was queued.
        const std::uint64_t last_before = opening.last_open_job_id;
        if (file.page) {
            reopen_session_file(opening, scope, file);
        } else {
            open_paths(scope, file.path);
        }
        // Nothing queued: shown already, waiting already, or refused.
        if (opening.last_open_job_id == last_before) continue;
        file.job = opening.last_open_job_id;
        startup.opening.push_back(std::move(file));
    }
}

}  // namespace

void defer_startup_opening(std::optional<StartupOpening>& startup_opening,
                           std::vector<std::string> files, std::vector<LaunchOption> options,
                           bool reopen_session) {
    StartupOpening startup;
    startup.files = std::move(files);
    startup.options = std::move(options);
    startup.reopen_session = reopen_session;
    startup_opening = std::move(startup);
}

SessionReopening session_still_reopening(const std::optional<StartupOpening>& startup_opening,
                                         const Opening& opening) {
    SessionReopening reopening;
    if (!startup_opening) return reopening;
    const StartupOpening& startup = *startup_opening;
    // Checked against pending_opens as well, since a job may have answered after the last start-up
    // step pruned this list. Files without a page were named on the command line and don't belong
    // to the session.
    for (const StartupFile& file : startup.opening)
        if (file.page && still_waiting(opening, file.job))
            reopening.files.push_back({file.path, *file.page, file.job});
    for (const StartupFile& file : startup.waiting)
        if (file.page) reopening.files.push_back({file.path, *file.page, file.job});
    // The active document is reported only while it is itself still reopening. An unset
    // session_active matches no path.
    if (std::ranges::any_of(reopening.files, [&](const ReopeningFile& file) {
            return file.path == startup.session_active;
        }))
        reopening.active = startup.session_active;
    return reopening;
}

void open_startup_files(const AreaScope& scope, const std::vector<std::string>& files) {
    const LastSession saved = take_session_to_reopen(scope, files);
    // One password prompt at start is enough: the one already waiting, else
    // the first reopened document's. Each raised prompt is taken out at once,
    // so a later protected document raises its own, which is dropped, rather
    // than queueing behind it; that document stays closed.
    std::optional<PasswordRequest> kept_prompt =
        std::exchange(scope.requests.password_request, std::nullopt);
    std::optional<std::size_t> to_activate;
    for (const SessionFile& file : saved.files) {
        // A new tab is the only sign that the document opened. Without this check, a failed or
        // locked file would make the code below turn the page of whichever tab happens to be last.
        const std::size_t tabs_before = scope.documents.tabs.size();
        open_paths(scope, file.path);
        if (auto raised = std::exchange(scope.requests.password_request, std::nullopt);
            !kept_prompt)
            kept_prompt = std::move(raised);
        if (scope.documents.tabs.size() <= tabs_before) continue;
        DocumentTab& tab = scope.documents.tabs.back();
        go_to_page(tab.view, file.page);
        // Kept as an index, because tabs added later may move the elements of the vector.
        if (saved.active == file.path) to_activate = scope.documents.tabs.size() - 1;
    }
    scope.requests.password_request = std::move(kept_prompt);
    if (to_activate) scope.documents.active_tab = *to_activate;
}

void continue_startup_opening(std::optional<StartupOpening>& startup_opening, Opening& opening,
                              const AreaScope& scope,
                              const std::function<void(const LaunchOption&)>& apply_option) {
    if (!startup_opening) return;
    StartupOpening& startup = *startup_opening;
    if (!startup.listed) list_files(scope, startup);
    // Answered jobs go first, so that the places they free are filled again in this same frame.
    std::erase_if(startup.opening, [&opening](const StartupFile& file) {
        return !still_waiting(opening, file.job);
    });
    submit_waiting(opening, scope, startup);
    if (!startup.opening.empty() || !startup.waiting.empty()) return;
    // A dialog the command line asks for would take the prompt's place.
    if (recovery_prompt_open(scope.requests)) return;
    // Both are moved out because the reset below destroys the record that holds them.
    std::vector<ReadFile> images = std::move(startup.images);
    const std::vector<LaunchOption> options = std::move(startup.options);
    // Cleared before the options run, so they act with start-up opening already over, and the next
    // frame returns at the top.
    startup_opening.reset();
    open_create_images_dialog(scope.dialogs, scope.requests, std::move(images));
    for (const LaunchOption& option : options) apply_option(option);
}

void apply_startup_option(const AreaScope& scope, const LaunchOptionRecords& records,
                          const LaunchOption& option) {
    // An adjustment is only logged; the option is still applied. It is asked for first, while the
    // documents are as the option will find them.
    if (auto reason = launch_option_adjustment(scope.documents, option.name, option.value))
        base::logf(base::LogLevel::warn, kTarget, "--{} {}: {}", option.name, option.value,
                   *reason);
    if (auto error = apply_launch_option(scope, records, option.name, option.value))
        base::logf(base::LogLevel::warn, kTarget, "--{} {}: {}", option.name, option.value, *error);
}

void show_open_progress(Opening& opening, const AreaScope& scope, double now, double delay) {
    if (opening.pending_opens.empty()) {
        // A start time means that this function was following an open, so the notice is its own to
        // remove. Without one, the notice may belong to other work and stays.
        if (opening.open_progress_since) scope.progress_notice.reset();
        opening.open_progress_since.reset();
        return;
    }
    // The wait counts from the first frame that sees a pending open and runs on until none is
    // left, not anew for each document.
    if (!opening.open_progress_since) opening.open_progress_since = now;
    const double waited = now - *opening.open_progress_since;
    if (waited < delay) {
        // An idle window may draw no further frame by itself. With a start at 10.0 and a delay of
        // 0.3, a frame at 10.2 asks for another in 0.1 seconds.
        if (scope.shell) scope.shell->request_repaint_after(delay - waited);
        return;
    }
    ProgressNotice notice;
    // Built anew each frame, so the name changes as soon as the first open has answered.
    notice.message =
        fill_placeholders(tr("Opening {name}…"), {{"name", opening.pending_opens.front().name}});
    scope.progress_notice = std::move(notice);
}

}  // namespace ts::ui
