/*
 * Runs one extract at a time on a worker and brings its result back to the frame. start_extract
 * moves the document copy and the part list into the worker, and poll_extract, called each frame,
 * takes the finished files and either opens the single document or asks for a folder. ExtractRuns
 * links the two: plan belongs to current, while replaced runs wait in dropped until they have
 * ended. Deletion from the source comes last and depends on the edit count recorded at the start.
 */
#include "ui/organize/extract_run.hpp"

#include <memory>
#include <utility>

#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/organize/extract_pages.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/tool_run/count_progress.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

using ExtractReporter = ToolRunReporter<ExtractCount, ExtractOutcome>;

// Runs on the worker and gives all files or none: an error or a cancel discards those already
// made. The reporter returns false once a cancel is asked for, so it is checked before each part.
ExtractOutcome extract_parts(const engine::SplitSource& source,
                             const std::vector<ExtractPart>& parts, const ExtractReporter& report) {
    std::vector<ResultFile> files;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!report({i, parts.size()}))
            return std::unexpected(engine::EngineError::of(engine::EngineError::Kind::Cancelled));
        auto bytes = engine::extract_pages_as_document(source, parts[i].pages);
        if (!bytes) return std::unexpected(bytes.error());
        files.push_back({parts[i].name, std::move(*bytes)});
    }
    // Reports 3 of 3 after counts of 0, 1 and 2, and catches a cancel that came in during the last
    // part.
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
void delete_extracted_pages(const AreaScope& scope, const ExtractPlan& plan) {
    const std::optional<std::size_t> tab = tab_of_document(scope.documents, plan.source);
    const engine::Session* session = session_of(scope.documents, plan.source);
    // If the source was closed meanwhile there is nothing to delete from, and no message is shown.
    if (!tab || !session) return;
    if (session->edit_count != plan.edit_count) {
        set_status_message(scope.notice,
                           "The pages were extracted but not deleted, because the document "
                           "changed meanwhile.",
                           {});
        return;
    }
    // DeletePages names no document, so the source's tab has to be active first; otherwise the
    // edit could hit the copy that was just opened.
    scope.documents.active_tab = *tab;
    apply_edit(scope.edit_scope(), engine::edits::DeletePages{plan.pages});
}

void ask_for_folder(const AreaScope& scope, const ExtractHandOver& hand_over,
                    const ExtractPlan& plan, std::vector<ResultFile> files) {
    ExtractedFiles extracted;
    extracted.files = std::move(files);
    extracted.source = plan.source;
    extracted.edit_count = plan.edit_count;
    extracted.pages = plan.pages;
    extracted.delete_pages = plan.delete_pages;
    // Checked before the dialog opens, so nobody picks a folder for names that can't be used.
    if (!names_are_plain(scope.notice, extracted.files)) return;
    FileDialogRequest request{FileDialogKind::PickFolder, {}};
    request.options.title = std::string(tr("Choose a folder for the extracted pages"));
    // The answer comes in a later frame, so the files are kept alive by the callback itself.
    // Sharing them lets the callback be copied without copying the files.
    auto held = std::make_shared<ExtractedFiles>(std::move(extracted));
    start_file_dialog(scope.transfers, scope.notice, scope.shell, std::move(request), {},
                      [held, write = hand_over.write_to_folder](
                          const AreaScope&, const std::vector<std::string>& paths) {
                          // No path means no folder was chosen: nothing is written and no page is
                          // deleted.
                          if (paths.empty()) return;
                          write_extracted_files_to_folder(write, std::move(*held), paths.front());
                      });
}

}  // namespace

void start_extract(ExtractRuns& runs, const AreaScope& scope, engine::SplitSource source,
                   std::vector<ExtractPart> parts, ExtractPlan plan) {
    ExtractRun run = start_tool_run<ExtractCount, ExtractOutcome>(
        "tessolan-extract",
        [source = std::move(source), parts = std::move(parts)](const ExtractReporter& report) {
            return extract_parts(source, parts, report);
        },
        [](std::string e) {
            return ExtractOutcome(std::unexpected(
                engine::EngineError::with_text(engine::EngineError::Kind::Message, std::move(e))));
        },
        repaint_from_worker(scope.shell));
    // The replaced extract is told to stop: its files would never be used.
    if (runs.current) request_optimization_cancel(&runs.current->shared->control);
    replace_tool_run(runs.current, runs.dropped, std::move(run));
    // Replaced together with the run. The older run's plan may be lost, because its result is
    // never read.
    runs.plan = std::move(plan);
}

void poll_extract(ExtractRuns& runs, const AreaScope& scope, const ExtractHandOver& hand_over) {
    // Comes before the early return, so replaced runs are cleared away even when no extract is
    // current.
    let_go_of_ended_runs(runs.dropped);
    if (!runs.current) return;
    auto state = take_tool_run_state(*runs.current);
    if (!state.result) return;
    // The run is cleared and its plan moved out before anything is handed over, so each result is
    // used once. The outcome lives in the local state and outlasts the reset.
    runs.current.reset();
    ExtractPlan plan = std::move(runs.plan);
    ExtractOutcome& outcome = *state.result;
    if (!outcome) {
        if (outcome.error().kind() != engine::EngineError::Kind::Cancelled)
            set_status_message(scope.notice, "Couldn't extract pages: {e}",
                               {{"e", outcome.error().message()}});
        return;
    }
    if (plan.separate) return ask_for_folder(scope, hand_over, plan, std::move(*outcome));
    // Relies on a plan that isn't separate having been started with exactly one part.
    ResultFile& file = outcome->front();
    AfterExtract then;
    // The pages go only once their copy is safely open in its own tab.
    if (plan.delete_pages)
        then = [plan](const AreaScope& opened) { delete_extracted_pages(opened, plan); };
    hand_over.open(file.name, std::move(file.bytes), extracted_notice(plan.pages.size()),
                   std::move(then));
}

std::optional<ProgressNotice> extract_progress(const ExtractRuns& runs) {
    if (!runs.current) return std::nullopt;
    // Only separate files get a count; a single document is one part, so its count could only jump
    // from 0 of 1 to 1 of 1.
    if (runs.plan.separate)
        return count_progress_notice("Extracting… {d} of {t}", *runs.current, true);
    const bool cancelling = peek_tool_run(*runs.current).second;
    return ProgressNotice{std::string(tr("Extracting pages…")), 0.0f, !cancelling, true};
}

// Null when no extract is current. Ask for it again each frame rather than keeping it, since a
// newer extract replaces the run it belongs to.
OptimizationCancel* extract_cancel(ExtractRuns& runs) {
    return runs.current ? &runs.current->shared->control : nullptr;
}

}  // namespace ts::ui
