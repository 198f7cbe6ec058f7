/*
 * Connects the Compare buttons to the engine and steps the work along once per frame. A button
 * acts at once if the shown comparison still matches the documents; otherwise the comparison is
 * started again with the wish attached as a follow-up, which poll_comparison carries out when the
 * run ends. Reports are made on a worker, so a later frame picks them up and opens them. Errors
 * and successes are told through the notice in the scope.
 */
#include "ui/compare_ui/compare_tool.hpp"

#include <imgui.h>

#include "engine/compare_documents.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/open_file.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Without an ImGui context there is no viewport to ask and the width reads as 0. poll_compare uses
// the width to decide whether two halves fit.
float content_width() {
    return ImGui::GetCurrentContext() ? ImGui::GetMainViewport()->WorkSize.x : 0.0f;
}

// Adds the comments to the newer document only.
void mark_current_differences(const CompareState& compare, const AreaScope& scope) {
    const auto added =
        engine::mark_differences(scope.documents.engine, compare.newer, compare.changes);
    if (!added) {
        set_notice_display(scope.notice, added.error());
        return;
    }
    const std::optional<std::size_t> tab = tab_of_document(scope.documents, compare.newer);
    // The comments are in the document whether or not it has a tab; the tab is looked up only to
    // bring its pages up to date.
    if (const engine::Session* session = session_of(scope.documents, compare.newer);
        session && tab)
        refresh_tab_after_edit(scope.documents.tabs[*tab], session_pages(*session));
    set_notice_text(scope.notice, added_comments_text(*added));
}

void make_current_report(CompareRuns& runs, CompareState& compare, const AreaScope& scope) {
    start_compare_report(scope.documents, compare, runs.reports, repaint_from_worker(scope.shell));
}

void open_made_report(CompareRuns& runs, CompareState& compare, const AreaScope& scope) {
    std::optional<CompareReportOutcome> report =
        poll_compare_report(scope.documents, compare, runs.reports);
    if (!report) return;
    // Two separate checks: the optional says whether a report has arrived at all, the outcome
    // inside it whether it could be made.
    if (!*report) {
        set_notice_display(scope.notice, report->error());
        return;
    }
    open_file_bytes(
        scope, "Compare Report.pdf", std::move(**report),
        [](const AreaScope& into, const std::string& e) { set_notice_text(into.notice, e); });
}

// Finds the differences again, on the documents as they are now, before
// the follow-up.
void compare_again(CompareRuns& runs, const CompareState& compare, const AreaScope& scope,
                   CompareFollowUp follow_up) {
    // Compares the recorded pair again, not whichever document is active now.
    start_compare(scope.documents, runs.job, scope.notice, compare.older, compare.newer,
                  follow_up, repaint_from_worker(scope.shell));
}

}  // namespace

void poll_comparison(CompareRuns& runs, CompareState& compare, const AreaScope& scope) {
    // The comparison is polled first, because it fills in `compare`, which the follow-ups then
    // read. The report is polled on every call, even with no comparison running.
    const auto follow_up = poll_compare(scope.documents, compare, scope.workspace, scope.notice,
                                        runs.job, content_width());
    if (follow_up == CompareFollowUp::MarkDifferences) mark_current_differences(compare, scope);
    if (follow_up == CompareFollowUp::OpenReport) make_current_report(runs, compare, scope);
    open_made_report(runs, compare, scope);
}

void mark_compared_differences(CompareRuns& runs, CompareState& compare, const AreaScope& scope) {
    if (comparison_is_current(scope.documents, compare))
        mark_current_differences(compare, scope);
    else
        compare_again(runs, compare, scope, CompareFollowUp::MarkDifferences);
}

void open_compare_report(CompareRuns& runs, CompareState& compare, const AreaScope& scope) {
    if (comparison_is_current(scope.documents, compare))
        make_current_report(runs, compare, scope);
    else
        compare_again(runs, compare, scope, CompareFollowUp::OpenReport);
}

std::string added_comments_text(std::uint64_t n) {
    if (n == 1) return std::string(tr("Added 1 comment"));
    return fill_placeholders(tr("Added {n} comments"), {{"n", std::to_string(n)}});
}

std::optional<ProgressNotice> comparison_progress(const CompareRuns& runs) {
    return compare_progress_notice(runs.job);
}

OptimizationCancel* comparison_cancel(CompareRuns& runs) {
    // Points into the running job's shared state, so it must not be kept once the job has ended;
    // null means there is nothing to cancel.
    return runs.job ? &runs.job->run.shared->control : nullptr;
}

}  // namespace ts::ui
