/*
 * Runs one action over a set of files on a worker and reports the outcome in a notice. The files
 * are read first, then a folder is asked for, and the answer to that dialog starts the run with
 * the bytes already in memory. The worker handles the files one after another, each in an engine
 * of its own, and gathers failures without stopping. Meanwhile poll_action_run has to be called
 * again and again: it shows the progress and takes the final summary. A set wizard.action_run
 * means that a run is under way.
 */
#include "ui/actions_ui/action_run.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "engine/save_session.hpp"
#include "ui/actions_ui/action_list.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/output_names.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/open_worker/open_worker.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

constexpr double kActionRepaintSeconds = 0.2;

// The last part of a chosen path as text; empty when it has none.
std::string action_input_name(const std::string& path) {
    return base::utf8_lossy(std::filesystem::path(path).filename().string());
}

std::string action_summary(const std::string& name, std::size_t done,
                           const std::vector<std::string>& failures) {
    // Only exactly one file takes the singular, so a run in which nothing worked reads "0 files
    // done".
    const std::string count =
        done == 1 ? std::string(tr("1 file done"))
                  : fill_placeholders(tr("{n} files done"), {{"n", std::to_string(done)}});
    if (failures.empty())
        return fill_placeholders(tr("{action}: {done}"), {{"action", name}, {"done", count}});
    return fill_placeholders(tr("{action}: {done}; failed: {list}"),
                             {{"action", name},
                              {"done", count},
                              {"list", fmt::format("{}", fmt::join(failures, "; "))}});
}

// What the steps leave of the document: its saved bytes, or why not.
std::expected<cos::SharedBytes, std::string> run_steps_and_save(
    engine::Engine& engine, engine::DocumentId id, const engine::ActionPreset& action) {
    std::vector<std::string> log;
    // The first step that fails or refuses ends the work on this file, and nothing is saved. The
    // message starts with the step's untranslated label, as in "Add footer: " and the reason.
    for (const engine::ActionStep& step : action.steps) {
        const std::string label(step_label(step.kind));
        auto outcome = engine::run_action_step(engine, id, step, log);
        if (!outcome)
            return std::unexpected(label + ": " + engine::engine_error_text(outcome.error()));
        if (outcome->refusal) return std::unexpected(label + ": " + *outcome->refusal);
        // A step may put a new document in place of the old one; the later steps and the save must
        // then follow the new id.
        if (outcome->replaced) id = outcome->new_id;
    }
    const engine::Session* session = engine::find_session(engine, id);
    if (session == nullptr) return std::unexpected(std::string("the document was lost"));
    // An incremental save appends to the file and leaves the signed bytes as they were, whereas
    // rewriting would invalidate existing signatures. Files with no signed field are rewritten.
    const bool signed_fields =
        std::ranges::any_of(*session->signatures, [](const auto& info) { return info.is_signed; });
    auto saved =
        signed_fields ? engine::save_incremental(engine, id) : engine::save_rewritten(engine, id);
    if (!saved) return std::unexpected(engine::engine_error_text(saved.error()));
    return *saved;
}

}  // namespace

// Everything is read before the folder is asked for. One unreadable file ends the whole attempt
// with a notice, so a run never begins with part of the chosen files.
void read_action_inputs(const ActionsScope& scope, engine::ActionPreset action,
                        const std::vector<std::string>& paths) {
    std::vector<ActionInputFile> inputs;
    for (const std::string& path : paths) {
        std::string name = action_input_name(path);
        auto bytes = read_local_file(path);
        if (!bytes) {
            return set_notice_text(scope.notice,
                                   fill_placeholders(tr("Couldn't read {name}: {e}"),
                                                     {{"name", name}, {"e", bytes.error()}}));
        }
        inputs.push_back({std::move(name), std::make_shared<const cos::Bytes>(std::move(*bytes))});
    }
    if (inputs.empty()) return;
    choose_action_output_folder(scope, std::move(action), std::move(inputs));
}

void choose_action_output_folder(const ActionsScope& scope, engine::ActionPreset action,
                                 std::vector<ActionInputFile> inputs) {
    // Tested here to spare the user a pointless dialog, and again in start_action_run, because
    // another run may begin while the dialog is open.
    if (scope.wizard.action_run) return set_notice(scope.notice, "An action is already running");
    FileDialogRequest request;
    request.kind = FileDialogKind::PickFolder;
    request.options.title = std::string(tr("Choose a folder for the results"));
    // The action and the file contents travel with the request and come back in
    // on_action_folder_picked, so nothing has to be kept in the wizard meanwhile.
    start_file_dialog(scope.transfers, scope.notice, scope.shell, std::move(request), {},
                      ActionFolderPick{std::move(action), std::move(inputs)});
}

void on_action_files_picked(const ActionsScope& scope, const ActionFilesPick& pick,
                            const std::vector<std::string>& paths) {
    read_action_inputs(scope, pick.action, paths);
}

void on_action_folder_picked(const ActionsScope& scope, ActionFolderPick pick,
                             const std::vector<std::string>& folders) {
    // Without a folder the attempt ends silently, and the files already read are dropped with
    // `pick`.
    if (folders.empty()) return;
    start_action_run(scope, std::move(pick.action), std::move(pick.inputs), folders.front());
}

void start_action_run(const ActionsScope& scope, engine::ActionPreset action,
                      std::vector<ActionInputFile> inputs, std::string folder) {
    if (scope.wizard.action_run) return set_notice(scope.notice, "An action is already running");
    // Name and count are taken now, because the action and the inputs are moved into the job
    // below.
    const std::string name = action.name;
    const std::size_t count = inputs.size();
    // The job holds a pointer to the current language, not a copy, so that object must outlive the
    // worker's use of it.
    ActionJob job{std::move(inputs), std::move(action), std::move(folder), &current_language()};
    scope.wizard.action_run = start_tool_run<ActionRunState, std::string>(
        "tessolan-action",
        [job = std::move(job)](const ActionRunReporter& report) mutable {
            return run_action_files(std::move(job), report);
        },
        [name](const std::string& e) {
            return fill_placeholders(tr("{name}: the action stopped: {e}"),
                                     {{"name", name}, {"e", e}});
        },
        repaint_from_worker(scope.shell));
    // The count is known before the worker's first report.
    {
        // The worker may already have started, hence the lock and the test for zero: a count it
        // has reported is not overwritten.
        const std::lock_guard lock(scope.wizard.action_run->shared->control.mutex);
        if (scope.wizard.action_run->shared->progress.file_count == 0)
            scope.wizard.action_run->shared->progress.file_count = count;
    }
    // Shows the first progress text at once and asks for the next repaint.
    poll_action_run(scope);
}

// Returns nothing on success and otherwise the reason, without the file's name, which
// run_action_files puts in front.
std::optional<std::string> run_action_on_file(const engine::ActionPreset& action,
                                              const ActionInputFile& input,
                                              const std::string& folder,
                                              std::set<std::string>& used) {
    // An engine of this file's own: nothing open, no trusted certificates,
    // the system clock.
    engine::Engine engine;
    auto opened = load_document_bytes(engine, input.name, std::nullopt, input.bytes, std::nullopt);
    if (!opened) return opened.error().message();
    const engine::DocumentId id = engine::add_session(engine, std::move(*opened));
    const engine::Session& session = *engine::find_session(engine, id);
    // A document that can't be edited is given up before any step. `session` is not used after the
    // steps, since they may replace the document it refers to.
    if (session.edit_error) return *session.edit_error;
    auto saved = run_steps_and_save(engine, id, action);
    if (!saved) return std::move(saved.error());
    // Reduces the name to its last part, so the result lands directly in the folder: "a/b.pdf" is
    // written as "b.pdf".
    const std::string file = action_input_name(input.name);
    if (file.empty()) return std::string("invalid input parameter");
    auto written = write_to_free_name(folder, file, **saved, used);
    if (written) return std::nullopt;
    if (written.error().no_name) return std::string("entity already exists");
    return std::move(written.error().text);
}

std::string run_action_files(ActionJob job, const ActionRunReporter& report) {
    // Comes before any translated text is made here, so the summary is in the language that was
    // current when the run started.
    if (job.language != nullptr) set_current_language(*job.language);
    const std::size_t count = job.inputs.size();
    std::size_t done = 0;
    std::vector<std::string> failures;
    // One set serves the whole run, not one file, because inputs from different folders can share
    // a name.
    std::set<std::string> used;
    for (std::size_t i = 0; i < count; ++i) {
        // False only when the program is closing: the rest is left undone.
        if (!report({i, count})) break;
        const ActionInputFile& input = job.inputs[i];
        std::optional<std::string> failure;
        // Caught inside the loop, so an exception counts as the failure of this one file and the
        // next still gets its turn.
        try {
            failure = run_action_on_file(job.action, input, job.folder, used);
        } catch (...) {
            failure = current_exception_text();
        }
        if (failure) {
            failures.push_back(input.name + ": " + *failure);
        } else {
            ++done;
        }
    }
    // Also reached after an early break. The summary then counts only the files that were handled;
    // those left undone are not listed as failures.
    report({count, count});
    return action_summary(job.action.name, done, failures);
}

std::string action_progress_text(const ActionRunState& progress) {
    // Before a count is known the total is taken as 1, so the text reads "file 1 of 1". The cap
    // below serves the final report: with 3 of 3 started, 3 + 1 is held to 3.
    const std::size_t total = std::max<std::size_t>(progress.file_count, 1);
    const std::size_t shown = std::min(progress.files_started + 1, total);
    return fill_placeholders(tr("Running action… file {d} of {t}"),
                             {{"d", std::to_string(shown)}, {"t", std::to_string(total)}});
}

void poll_action_run(const ActionsScope& scope) {
    if (!scope.wizard.action_run) return;
    auto taken = take_tool_run_state(*scope.wizard.action_run);
    if (taken.result) {
        // Clearing this is what allows another action to start, as both guards against a second
        // run test it.
        scope.wizard.action_run.reset();
        base::logf(base::LogLevel::info, "tessolan::action", "action run ended: {}", *taken.result);
        return set_notice_text(scope.notice, std::move(*taken.result));
    }
    std::string text = action_progress_text(taken.progress);
    // The same text is left alone, so its display time is not restarted.
    if (scope.notice.notice != text) set_notice_text(scope.notice, std::move(text));
    // Asks for another frame in 0.2 seconds, so that polling goes on while the user does nothing.
    if (scope.shell) scope.shell->request_repaint_after(kActionRepaintSeconds);
}

}  // namespace ts::ui
