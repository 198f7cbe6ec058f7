/*
 * Carries a comparison through to its marks or its report. poll_comparison drives it all: it
 * collects a finished comparison, runs the follow-up asked for with it, and opens a report once
 * that is made. The two button functions act at once on a current comparison, or start a new one
 * with a follow-up for a later poll to carry out. The results sit in app.panels.compare and the
 * running jobs in app.compare.
 */
#include "ui/app/compare_tool.hpp"

#include <imgui.h>

#include "engine/compare_documents.hpp"
#include "ui/app/app.hpp"
#include "ui/app/inspector_panel.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/open_file.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// ImGui::GetMainViewport needs a context, so without one the width is zero.
float content_width() {
    return ImGui::GetCurrentContext() ? ImGui::GetMainViewport()->WorkSize.x : 0.0f;
}

void mark_current_differences(App& app) {
    const CompareState& compare = app.panels.compare;
    const auto added =
        engine::mark_differences(app.documents.engine, compare.newer, compare.changes);
    if (!added) {
        set_notice_display(app.notice, added.error());
        return;
    }
    // The newer document is looked up by id because it needn't be the active tab. The tab is
    // refreshed only if it and the session are both found; the notice is set either way.
    const std::optional<std::size_t> tab = tab_of_document(app.documents, compare.newer);
    if (const engine::Session* session = session_of(app.documents, compare.newer); session && tab)
        refresh_tab_after_edit(app.documents.tabs[*tab], session_pages(*session));
    set_notice_text(app.notice, added_comments_text(*added));
}

void make_current_report(App& app) {
    start_compare_report(app.documents, app.panels.compare, app.compare.reports,
                         repaint_from_worker(app.gui_context));
}

void open_made_report(App& app) {
    std::optional<CompareReportOutcome> report =
        poll_compare_report(app.documents, app.panels.compare, app.compare.reports);
    // No value means there is no report to handle in this poll; a failed report is a value holding
    // an error.
    if (!report) return;
    if (!*report) {
        set_notice_display(app.notice, report->error());
        return;
    }
    open_file_bytes(
        area_scope(app), "Compare Report.pdf", std::move(**report),
        [](const AreaScope& into, const std::string& e) { set_notice_text(into.notice, e); });
}

// Finds the differences again, on the documents as they are now, before
// the follow-up.
void compare_again(App& app, CompareFollowUp follow_up) {
    const CompareState& compare = app.panels.compare;
    start_compare(app.documents, app.compare.job, app.notice, compare.older, compare.newer,
                  follow_up, repaint_from_worker(app.gui_context));
}

}  // namespace

void poll_comparison(App& app) {
    const auto follow_up = poll_compare(app.documents, app.panels.compare, app.workspace,
                                        app.notice, app.compare.job, content_width());
    // The follow-up waits until poll_compare hands it back, because the marks and the report are
    // made from the changes held in the compare panel.
    if (follow_up == CompareFollowUp::MarkDifferences) mark_current_differences(app);
    if (follow_up == CompareFollowUp::OpenReport) make_current_report(app);
    // This runs on each poll, whatever the follow-up, since a report started in an earlier poll
    // may be ready now.
    open_made_report(app);
}

void mark_compared_differences(App& app) {
    if (comparison_is_current(app.documents, app.panels.compare))
        mark_current_differences(app);
    else
        compare_again(app, CompareFollowUp::MarkDifferences);
}

void open_compare_report(App& app) {
    if (comparison_is_current(app.documents, app.panels.compare))
        make_current_report(app);
    else
        compare_again(app, CompareFollowUp::OpenReport);
}

std::optional<ProgressNotice> comparison_progress(const App& app) {
    return compare_progress_notice(app.compare.job);
}

// Null while no comparison job is held. The pointer leads into that job's shared state, so fetch
// it anew for each use.
OptimizationCancel* comparison_cancel(App& app) {
    return app.compare.job ? &app.compare.job->run.shared->control : nullptr;
}

}  // namespace ts::ui
