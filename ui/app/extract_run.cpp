/*
 * Makes extracted files on a worker thread and acts on them in a later frame. start_extract gives
 * the worker its own source and parts and stores the plan beside the run in app.extract_runs;
 * extract_parts builds the files there. poll_extract takes the finished result and opens the
 * single document or asks for a folder. Only then may the pages be deleted from the source, and
 * only while its edit count still equals the plan's. Progress and Cancel look at the current run
 * alone, never at replaced ones.
 */
#include "ui/app/extract_run.hpp"

#include <utility>

#include "ui/app/app.hpp"
#include "ui/app/extract_pages.hpp"
#include "ui/app/pick_continuations.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/tool_run/count_progress.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

using ExtractReporter = ToolRunReporter<ExtractCount, ExtractOutcome>;

// The files are returned all together or not at all: an error or a cancel on any part discards
// those already made.
ExtractOutcome extract_parts(const engine::SplitSource& source,
                             const std::vector<ExtractPart>& parts, const ExtractReporter& report) {
    std::vector<ResultFile> files;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // A false answer from the reporter means stop. It is asked between parts, so a cancel
        // waits for the part in hand. Three parts report 0, 1 and 2 of 3 here, and 3 of 3 after
        // the loop.
        if (!report({i, parts.size()}))
            return std::unexpected(engine::EngineError::of(engine::EngineError::Kind::Cancelled));
        auto bytes = engine::extract_pages_as_document(source, parts[i].pages);
        if (!bytes) return std::unexpected(bytes.error());
        files.push_back({parts[i].name, std::move(*bytes)});
    }
    // This last report also catches a cancel that came during the final part, which would
    // otherwise still deliver its files.
    if (!report({parts.size(), parts.size()}))
        return std::unexpected(engine::EngineError::of(engine::EngineError::Kind::Cancelled));
    return files;
}

std::string extracted_notice(std::size_t pages) {
    if (pages == 1) return std::string(tr("Extracted 1 page"));
    return fill_placeholders(tr("Extracted {n} pages"), {{"n", std::to_string(pages)}});
}

// Once the copy is open in its own tab: its pages go from the source, when
// the source is still open and as it was when they were copied.
void delete_extracted_pages(App& app, const ExtractPlan& plan) {
    // The tab is found by document id, because tabs may have been opened, closed or moved while
    // the worker ran. If the source has been closed, there is nothing to delete from and no notice
    // is shown.
    const std::optional<std::size_t> tab = tab_of_document(app.documents, plan.source);
    const engine::Session* session = session_of(app.documents, plan.source);
    if (!tab || !session) return;
    if (session->edit_count != plan.edit_count) {
        set_status_message(app.notice,
                           "The pages were extracted but not deleted, because the document "
                           "changed meanwhile.",
                           {});
        return;
    }
    // The new copy's tab may be active at this point, and the edit goes to the active document, so
    // the source is brought to the front first.
    app.documents.active_tab = *tab;
    apply_edit(edit_scope(app), engine::edits::DeletePages{plan.pages});
}

void ask_for_folder(App& app, const ExtractPlan& plan, std::vector<ResultFile> files) {
    ExtractedFiles extracted;
    extracted.files = std::move(files);
    extracted.source = plan.source;
    // This is the count from when the source was copied, not the present one, so edits made during
    // the worker's run also prevent the deletion.
    extracted.edit_count = plan.edit_count;
    extracted.pages = plan.pages;
    extracted.delete_pages = plan.delete_pages;
    if (!names_are_plain(app.notice, extracted.files)) return;
    FileDialogRequest request{FileDialogKind::PickFolder, {}};
    request.options.title = std::string(tr("Choose a folder for the extracted pages"));
    start_file_dialog(app.transfers, app.notice, app.gui_context, std::move(request), {},
                      on_extract_folder_chosen(app, std::move(extracted)));
}

}  // namespace

void start_extract(App& app, engine::SplitSource source, std::vector<ExtractPart> parts,
                   ExtractPlan plan) {
    ExtractRun run = start_tool_run<ExtractCount, ExtractOutcome>(
        "tessolan-extract",
        [source = std::move(source), parts = std::move(parts)](const ExtractReporter& report) {
            return extract_parts(source, parts, report);
        },
        [](std::string e) {
            // A failure that arrives as plain text becomes an ordinary error outcome, so
            // poll_extract handles it like one from the engine.
            return ExtractOutcome(std::unexpected(
                engine::EngineError::with_text(engine::EngineError::Kind::Message, std::move(e))));
        },
        repaint_from_worker(app.gui_context));
    ExtractRuns& runs = app.extract_runs;
    // The replaced extract is told to stop: its files would never be used.
    if (runs.current) request_optimization_cancel(&runs.current->shared->control);
    replace_tool_run(runs.current, runs.dropped, std::move(run));
    // There is one plan, and it belongs to the current run, so it is replaced together with that
    // run.
    runs.plan = std::move(plan);
}

void poll_extract(App& app, OpenGenerated open) {
    ExtractRuns& runs = app.extract_runs;
    // Done before the check for a current run, so that replaced runs are let go even when no new
    // one is active.
    let_go_of_ended_runs(runs.dropped);
    if (!runs.current) return;
    auto state = take_tool_run_state(*runs.current);
    if (!state.result) return;
    // The run is cleared before its result is used, so the result is acted on once and progress
    // and Cancel disappear with it.
    runs.current.reset();
    ExtractPlan plan = std::move(runs.plan);
    ExtractOutcome& outcome = *state.result;
    if (!outcome) {
        if (outcome.error().kind() != engine::EngineError::Kind::Cancelled)
            set_status_message(app.notice, "Couldn't extract pages: {e}",
                               {{"e", outcome.error().message()}});
        return;
    }
    if (plan.separate) return ask_for_folder(app, plan, std::move(*outcome));
    // A plan for one document needs at least one part given to start_extract, since the first file
    // is taken without a check.
    ResultFile& file = outcome->front();
    std::function<void(const AreaScope&)> then;
    // The pages go only once their copy is safely open in its own tab.
    if (plan.delete_pages)
        then = [&app, plan](const AreaScope&) { delete_extracted_pages(app, plan); };
    open(area_scope(app), file.name, std::move(file.bytes), extracted_notice(plan.pages.size()),
         std::move(then));
}

std::optional<ProgressNotice> extract_progress(const App& app) {
    const ExtractRuns& runs = app.extract_runs;
    if (!runs.current) return std::nullopt;
    // Only separate files have a useful count. A single document is one part, so its notice gives
    // no number and its fraction stays at zero.
    if (runs.plan.separate)
        return count_progress_notice("Extracting… {d} of {t}", *runs.current, true);
    const bool cancelling = peek_tool_run(*runs.current).second;
    return ProgressNotice{std::string(tr("Extracting pages…")), 0.0f, !cancelling, true};
}

// The pointer leads into the current run's shared state and is null when none is running. Ask for
// it anew each time, since a new extract or a finished one changes the answer.
OptimizationCancel* extract_cancel(App& app) {
    return app.extract_runs.current ? &app.extract_runs.current->shared->control : nullptr;
}

}  // namespace ts::ui
