/*
 * Runs comparisons and their reports on workers and brings the results back to the interface. A
 * start function copies or takes what the worker needs, and a poll function called each frame
 * picks up progress and the finished result. Only the poll step writes marks, comparison state,
 * side panel and notice, so the worker body never touches them. Document ids with edit counts tie
 * each result to the content it was made from, and decide later whether the comparison or its
 * report still applies.
 */
#include "ui/compare_ui/compare_run.hpp"

#include "base/log.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/editing/dialog_footer_cells.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

std::array<float, 4> float_rect(const std::array<double, 4>& r) {
    return {static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]),
            static_cast<float>(r[3])};
}

// Rectangles on different pages share the same coordinate range, so the page must match before
// overlap means anything.
bool touches_mark_on_page(std::span<const CompareMark> marks, const CompareMark& mark) {
    for (const CompareMark& other : marks)
        if (other.page == mark.page && marks_touch(other.rect, mark.rect)) return true;
    return false;
}

// One change can cover several boxes, for example when its words run over a line end; each becomes
// its own mark in the colour of the change's kind. A side without boxes adds nothing.
void append_side_marks(std::vector<CompareMark>& marks, const compare::TextChange& change,
                       const compare::ChangeSide& side) {
    for (const compare::Box& box : side.boxes)
        marks.push_back({float_rect(box), side.page, change_kind_colour(change.kind)});
}

}  // namespace

// Expects the lower bounds in the first two values and the upper bounds in the last two. {0, 0,
// 10, 10} and {10, 5, 20, 15} touch because 10 <= 10 holds; with the second starting at 11 they do
// not.
bool marks_touch(const std::array<float, 4>& a, const std::array<float, 4>& b) {
    return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
}

std::vector<CompareMark> newer_document_marks(std::span<const compare::TextChange> changes,
                                              std::span<const engine::DifferenceBox> visual) {
    std::vector<CompareMark> marks;
    for (const compare::TextChange& change : changes)
        append_side_marks(marks, change, change.new_side);
    // Fixes the number of text marks before picture marks are appended. With 3 text marks, each
    // picture box is tested against those 3 only, so two picture boxes that touch each other are
    // both kept.
    const std::size_t text_marks = marks.size();
    for (const engine::DifferenceBox& box : visual) {
        const CompareMark mark{float_rect(box.rect), box.page, kVisualMarkColour};
        if (!touches_mark_on_page(std::span(marks).first(text_marks), mark)) marks.push_back(mark);
    }
    return marks;
}

std::vector<CompareMark> older_document_marks(std::span<const compare::TextChange> changes,
                                              std::span<const engine::DifferenceBox> visual) {
    std::vector<CompareMark> marks;
    for (const compare::TextChange& change : changes) {
        if (change.kind != compare::ChangeKind::Inserted)
            append_side_marks(marks, change, change.old_side);
    }
    for (const engine::DifferenceBox& box : visual) {
        const CompareMark mark{float_rect(box.rect), box.page, kVisualMarkColour};
        // Here the test covers the whole list, including picture marks already added, so of two
        // touching picture boxes only the first is kept.
        if (!touches_mark_on_page(marks, mark)) marks.push_back(mark);
    }
    return marks;
}

std::string compare_notice_text(std::size_t changes) {
    if (changes == 0) return std::string(tr("The text is the same"));
    if (changes == 1) return std::string(tr("1 difference found"));
    return fill_placeholders(tr("{n} differences found"), {{"n", std::to_string(changes)}});
}

void start_compare(Documents& documents, std::optional<CompareJob>& job, NoticeState& notice,
                   std::optional<DocumentId> old_choice, std::optional<DocumentId> new_choice,
                   CompareFollowUp follow_up, std::function<void()> wake) {
    // Leaves before anything is touched, so a comparison already running goes on.
    if (!new_choice || !old_choice) return;
    const DocumentId newer = *new_choice;
    auto older_source = engine::compare_source(documents.engine, *old_choice);
    auto newer_source = older_source ? engine::compare_source(documents.engine, newer)
                                     : std::move(older_source);
    if (!older_source || !newer_source) {
        set_notice_display(notice, (older_source ? newer_source : older_source).error());
        return;
    }
    // Dropping a running comparison stops it at its next page.
    job.reset();
    // Text is read from each page of both documents, and pictures are compared for the pages both
    // have. Documents of 3 and 5 pages give 3 + 5 + 3 = 11 steps.
    const std::size_t total = older_source->pages.size() + newer_source->pages.size() +
                              std::min(older_source->pages.size(), newer_source->pages.size());
    // The body owns both page sources and does not capture the documents, which may be edited or
    // closed while it runs. It holds its own copy of wake, because the original is moved into the
    // run further down.
    auto body = [older = std::move(*older_source), newer_pages = std::move(*newer_source), total,
                 wake](const ToolRunReporter<CompareProgress, CompareOutcome>& report) {
        std::size_t done = 0;
        // Shared by the text and the picture pass, so done keeps rising across both. The value
        // returned tells the pass whether to go on; it turns false once a stop has been asked for.
        const auto page_done = [&](std::size_t, std::size_t) {
            const bool go_on = report({++done, total});
            if (wake) wake();
            return go_on;
        };
        report({0, total});
        CompareOutcome outcome{engine::diff_documents(older, newer_pages, page_done), {}};
        // Without a text result there is nothing to show, so the picture pass is skipped and the
        // error goes out as it is.
        if (!outcome.diff) return outcome;
        auto visual = engine::compare_documents(older, newer_pages, kCompareDpi, page_done);
        // Without pictures the comparison goes on with the text alone; a
        // stop is a stop.
        if (visual) {
            outcome.visual = std::move(*visual);
        } else if (!report({done, total})) {
            outcome.diff = std::unexpected(visual.error());
        }
        return outcome;
    };
    // Gives a failure known only as text the same shape as an engine error, so the poll step has a
    // single error path.
    const auto failure = [](std::string text) {
        return CompareOutcome{std::unexpected(engine::EngineError::with_text(
                                  engine::EngineError::Kind::Message, std::move(text))),
                              {}};
    };
    // Read now rather than at the end: an edit made while the worker runs then leaves the recorded
    // count behind the document's, and the result counts as outdated.
    const auto edits_of = [&documents](DocumentId id) {
        const engine::Session* session = session_of(documents, id);
        return session ? session->edit_count : 0;
    };
    // The values follow the field order of CompareJob; the two ids and the two edit counts have
    // the same types, so a swap would still compile.
    job.emplace(*old_choice, newer, edits_of(*old_choice), edits_of(newer), follow_up,
                CompareProgress{0, total}, false,
                start_tool_run<CompareProgress, CompareOutcome>("tessolan-compare", std::move(body),
                                                                failure, std::move(wake)));
}

// Both documents must still be open and unedited. If the older one was compared at edit count 4
// and now stands at 5, the answer is false.
bool comparison_is_current(const Documents& documents, const CompareState& compare) {
    const engine::Session* older = session_of(documents, compare.older);
    const engine::Session* newer = session_of(documents, compare.newer);
    return compare.has_result && older && newer && older->edit_count == compare.older_edits &&
           newer->edit_count == compare.newer_edits;
}

std::optional<CompareFollowUp> poll_compare(Documents& documents, CompareState& compare,
                                            Workspace& workspace, NoticeState& notice,
                                            std::optional<CompareJob>& job, float content_width) {
    if (!job) return std::nullopt;
    auto state = take_tool_run_state(job->run);
    job->progress = state.progress;
    job->cancelling = state.cancelling;
    if (!state.result) return std::nullopt;
    // The job is emptied before the outcome is looked at, so success and failure alike leave room
    // for the next comparison. The moved copy keeps the ids and counts needed below.
    const CompareJob finished = std::move(*job);
    job.reset();
    CompareOutcome& outcome = *state.result;
    if (!outcome.diff) {
        // Returns before any mark or state is written, so an earlier comparison stays on show.
        set_notice_display(notice, outcome.diff.error());
        return std::nullopt;
    }
    compare::TextDiff& diff = *outcome.diff;
    // Either document may have been closed during the run; its marks are then skipped and the rest
    // goes on.
    if (const auto newer_tab = tab_of_document(documents, finished.newer))
        documents.tabs[*newer_tab].frame.area.overlays.compare_marks =
            newer_document_marks(diff.changes, outcome.visual);
    const std::optional<std::size_t> older_tab = tab_of_document(documents, finished.older);
    if (older_tab) {
        documents.tabs[*older_tab].frame.area.overlays.compare_marks =
            older_document_marks(diff.changes, outcome.visual);
    }
    // Needs a tab for the older document as well as the width; exactly 1000 is wide enough.
    const bool side_by_side = older_tab.has_value() && content_width >= kSideBySideWidth;
    const std::size_t change_count = diff.changes.size();
    base::logf(base::LogLevel::info, "tessolan::compare",
               "compared {} words with {} words: {} text differences, {} picture differences",
               diff.old_tokens, diff.new_tokens, change_count, outcome.visual.size());
    // The view is carried over only when a follow-up repeats the comparison of the same pair in
    // the same roles. Scroll offsets and the leading half would mean nothing for another pair.
    const bool keep_view = finished.follow_up != CompareFollowUp::None && compare.has_result &&
                           compare.older == finished.older && compare.newer == finished.newer;
    // Built from defaults and swapped in as a whole, so whatever is not copied here from the old
    // state is reset.
    CompareState next;
    if (keep_view) {
        next.show = compare.show;
        next.view = compare.view;
        next.view_set = compare.view_set;
        next.active_half = compare.active_half;
        next.scroll_offsets = compare.scroll_offsets;
    } else {
        next.show = side_by_side;
        next.view = side_by_side ? 1 : 0;
    }
    next.has_result = true;
    next.older = finished.older;
    next.newer = finished.newer;
    next.older_edits = finished.older_edits;
    next.newer_edits = finished.newer_edits;
    // Moved out only now, because the marks and the change count above still needed the list.
    next.changes = std::move(diff.changes);
    next.old_words = diff.old_tokens;
    next.new_words = diff.new_tokens;
    next.visual = std::move(outcome.visual);
    compare = std::move(next);
    show_side_panel(workspace, static_cast<std::uint8_t>(SidePanel::Compare));
    set_notice_text(notice, compare_notice_text(change_count));
    // None is also a value here, so a finished comparison without a follow-up differs from the
    // empty result of one still running or failed.
    return finished.follow_up;
}

std::optional<ProgressNotice> compare_progress_notice(const std::optional<CompareJob>& job) {
    if (!job) return std::nullopt;
    const CompareProgress& progress = job->progress;
    // A total of 0 gives 0 instead of a division by zero; 3 of 11 steps give about 0.27.
    const float fraction =
        progress.total == 0 ? 0.0f
                            : static_cast<float>(progress.done) / static_cast<float>(progress.total);
    return ProgressNotice{std::string(tr("Comparing files…")), fraction, !job->cancelling, false};
}

void start_compare_report(const Documents& documents, const CompareState& compare,
                          CompareReportRuns& runs, std::function<void()> wake) {
    const auto file_name = [&documents](DocumentId id) {
        const engine::Session* session = session_of(documents, id);
        return session ? session->file_name : std::string();
    };
    // The changes, names and hooks are copied into the body, so the comparison shown can be
    // replaced while the worker lays out the report. A document no longer open gives an empty
    // name.
    CompareReportRun run = start_tool_run<std::monostate, CompareReportOutcome>(
        "tessolan-compare",
        [changes = compare.changes, old_name = file_name(compare.older),
         new_name = file_name(compare.newer), now_hook = documents.engine.now_hook,
         hook = runs.worker_hook](const ToolRunReporter<std::monostate, CompareReportOutcome>&) {
            if (hook) hook();
            return engine::compare_report_document(now_hook, changes, old_name, new_name);
        },
        [](std::string text) -> CompareReportOutcome {
            return std::unexpected(engine::EngineError::with_text(
                engine::EngineError::Kind::Message, std::move(text)));
        },
        std::move(wake));
    // The replaced run is set aside instead of being destroyed here; the poll step lets it go once
    // it has ended. Its result is not read, since only the current run is polled.
    if (runs.current) runs.dropped.push_back(std::move(runs.current->run));
    runs.current.emplace(compare.older, compare.newer, compare.older_edits, compare.newer_edits,
                         std::move(run));
}

std::optional<CompareReportOutcome> poll_compare_report(const Documents& documents,
                                                        const CompareState& compare,
                                                        CompareReportRuns& runs) {
    // Comes before the early returns, so ended runs are cleared even when no report is current.
    let_go_of_ended_runs(runs.dropped);
    if (!runs.current) return std::nullopt;
    auto state = take_tool_run_state(runs.current->run);
    if (!state.result) return std::nullopt;
    const CompareReportJob made = std::move(*runs.current);
    runs.current.reset();
    // Guards against a report that finishes after another comparison took its place. The edit
    // counts matter too, because the same pair may have been compared again after an edit.
    const bool same_comparison = compare.older == made.older && compare.newer == made.newer &&
                                 compare.older_edits == made.older_edits &&
                                 compare.newer_edits == made.newer_edits;
    // The first test ties the report to the comparison shown, the second ties that comparison to
    // the documents as they stand. An error is dropped in the same way as a finished report.
    if (!same_comparison || !comparison_is_current(documents, compare)) return std::nullopt;
    return std::move(state.result);
}

}  // namespace ts::ui
