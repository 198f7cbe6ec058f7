/*
 * Builds the summary on a worker and opens it when it is ready. create_comment_summary reads its
 * source from the engine, starts the run and stores it in comment_summary_runs;
 * poll_comment_summary must then be called repeatedly to collect the result. The progress and
 * cancel functions look at the same current run, so they have nothing to give once polling has
 * emptied that slot.
 */
#include "ui/app/comment_summary.hpp"

#include <algorithm>
#include <utility>

#include "engine/derived_documents.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/export_names.hpp"
#include "ui/files/generated_document.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

void summary_failed(App& app, const engine::EngineError& error) {
    set_status_message(app.notice, "Couldn't summarize comments: {e}", {{"e", error.message()}});
}

}  // namespace

void create_comment_summary(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    const engine::Session* session = session_of(app.documents, tab->document_id);
    const std::string name = summary_document_name(session ? session->file_name : "");
    // The stored choice is capped before the cast, so a 7 is read as order 3.
    const auto order = static_cast<engine::CommentSummaryOrder>(
        std::min<std::uint8_t>(app.dialogs.tool_dialogs.summary_sort, 3));
    // The source is read here and moved into the worker's function, so the worker doesn't reach
    // into app.documents.
    auto source = engine::comment_summary_source(app.documents.engine, tab->document_id);
    if (!source) return summary_failed(app, source.error());
    CommentSummaryRun run = start_tool_run<std::monostate, CommentSummaryOutcome>(
        "tessolan-summary",
        [source = std::move(*source), order](const auto&) {
            return engine::comment_summary_document(source, order);
        },
        [](std::string e) {
            return CommentSummaryOutcome(std::unexpected(
                engine::EngineError::with_text(engine::EngineError::Kind::Message, std::move(e))));
        },
        repaint_from_worker(app.gui_context));
    CommentSummaryRuns& runs = app.comment_summary_runs;
    replace_tool_run(runs.current, runs.dropped, std::move(run));
    // The name is kept from the start of the run, so switching tabs meanwhile doesn't rename the
    // result.
    runs.name = name;
}

void poll_comment_summary(App& app) {
    CommentSummaryRuns& runs = app.comment_summary_runs;
    let_go_of_ended_runs(runs.dropped);
    if (!runs.current) return;
    auto state = take_tool_run_state(*runs.current);
    if (!state.result) return;
    // The slot is emptied whether the run succeeded, failed or was cancelled. A cancelled run ends
    // here silently, even if it produced a document.
    runs.current.reset();
    if (state.cancelling) return;
    if (!*state.result) return summary_failed(app, state.result->error());
    open_generated_document(area_scope(app), runs.name, std::move(**state.result),
                            std::string(tr("Created a comment summary")));
}

std::optional<ProgressNotice> comment_summary_progress(const App& app) {
    const std::optional<CommentSummaryRun>& current = app.comment_summary_runs.current;
    if (!current) return std::nullopt;
    const bool cancelling = peek_tool_run(*current).second;
    return ProgressNotice{std::string(tr("Summarizing comments…")), 0.0f, !cancelling, true};
}

// The pointer leads into the current run's shared state, so ask again for each use instead of
// keeping it.
OptimizationCancel* comment_summary_cancel(App& app) {
    const std::optional<CommentSummaryRun>& current = app.comment_summary_runs.current;
    return current ? &current->shared->control : nullptr;
}

}  // namespace ts::ui
