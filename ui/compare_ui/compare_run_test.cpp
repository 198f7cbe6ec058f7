/*
 * Checks a comparison from its single marks up to a finished report. The mark tests feed hand-made
 * changes to functions that need no app. The run tests open small generated PDFs, start a job and
 * poll it until it is gone, then read the outcome from the panel state, the tabs' overlays and the
 * notice. The report tests hold the worker at a gate, so that the frames, or a change to what is
 * shown, can happen while the report is still being made.
 */
#include "ui/compare_ui/compare_run.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/testing/worker_gate.hpp"

namespace ts::ui {
namespace {

// Corners as x0, y0, x1, y1: x runs from 100 to 200 and y from 100 to 120, and the cases below are
// placed around those edges.
constexpr std::array<float, 4> kBox{100, 100, 200, 120};

// Both sides get the same page number, so a change made here never spans two pages. A side without
// boxes stands for text that is missing from that version, as with an insertion on the old side.
compare::TextChange change_with(compare::ChangeKind kind, std::vector<compare::Box> old_boxes,
                                std::vector<compare::Box> new_boxes, std::uint64_t page = 0) {
    compare::TextChange change;
    change.kind = kind;
    change.old_side = {page, "o", std::move(old_boxes), std::nullopt};
    change.new_side = {page, "n", std::move(new_boxes), std::nullopt};
    return change;
}

TEST(CompareMarks, TouchingCountsEdgesThatMeet) {
    struct Case {
        std::array<float, 4> other;
        bool touches;
    };
    // The first case shares the edge x = 200 and the second misses it by half a unit. The third
    // meets the edge y = 120, the fourth stops one unit short of the corner at 100, 100, and the
    // last lies wholly inside, so containment counts as touching too.
    for (const Case& c : std::vector<Case>{{{200, 100, 250, 120}, true},
                                           {{200.5f, 100, 250, 120}, false},
                                           {{150, 120, 160, 130}, true},
                                           {{0, 0, 99, 99}, false},
                                           {{120, 105, 130, 110}, true}})
        EXPECT_EQ(marks_touch(kBox, c.other), c.touches) << c.other[0] << "," << c.other[1];
}

TEST(CompareMarks, NewerMarksSkipPicturesTouchingTextMarksOfTheirPage) {
    // All three changes are on page 0. The new sides hold 1, 0 and 2 boxes, the old sides 1, 1 and
    // 0, and these numbers decide how many text marks each document gets.
    const std::vector<compare::TextChange> changes = {
        change_with(compare::ChangeKind::Replaced, {{1, 1, 2, 2}}, {{100, 100, 200, 120}}),
        change_with(compare::ChangeKind::Deleted, {{5, 5, 6, 6}}, {}),
        change_with(compare::ChangeKind::Inserted, {}, {{10, 10, 20, 20}, {10, 30, 20, 40}}),
    };
    const std::vector<engine::DifferenceBox> visual = {
        {0, {200, 120, 210, 130}},  // meets the first mark's corner
        {1, {200, 120, 210, 130}},  // the same place on another page
        {0, {300, 300, 310, 310}},
        {0, {305, 305, 320, 320}},  // touches only the picture mark before it
    };
    const std::vector<CompareMark> marks = newer_document_marks(changes, visual);
    // Three text marks come first: one for the replacement, none for the deletion, two for the
    // insertion's boxes. Of the four pictures the first is dropped, because its corner 200, 120
    // meets the replacement's box, and three remain, so 3 + 3 = 6.
    ASSERT_EQ(marks.size(), 6u);
    EXPECT_EQ(marks[0].colour, (Color32{51, 114, 242, 255}));
    EXPECT_EQ(marks[1].colour, (Color32{51, 191, 76, 255}));
    // Index 2 is the insertion's second box: a change with several boxes gives one mark for each,
    // in their order.
    EXPECT_EQ(marks[2].rect, (std::array<float, 4>{10, 30, 20, 40}));
    EXPECT_EQ(marks[3].page, 1u);
    EXPECT_EQ(marks[3].colour, kVisualMarkColour);
    EXPECT_EQ(marks[4].rect, (std::array<float, 4>{300, 300, 310, 310}));
    // This picture overlaps the one before it and is still kept, since on the newer side pictures
    // are tested against text marks alone.
    EXPECT_EQ(marks[5].rect, (std::array<float, 4>{305, 305, 320, 320}));

    // The older document leaves out insertions and tests pictures against
    // every mark before them, pictures included.
    const std::vector<CompareMark> old_marks = older_document_marks(changes, visual);
    // The replacement and the deletion give two text marks. The picture at 200, 120 stays this
    // time, because the old text boxes lie near the page's corner. The last picture goes, as it
    // overlaps the one at 300, 300 before it, which leaves 2 + 3 = 5.
    ASSERT_EQ(old_marks.size(), 5u);
    EXPECT_EQ(old_marks[1].colour, (Color32{229, 63, 63, 255}));
    EXPECT_EQ(old_marks[2].rect, (std::array<float, 4>{200, 120, 210, 130}));
    EXPECT_EQ(old_marks[4].rect, (std::array<float, 4>{300, 300, 310, 310}));
}

TEST(CompareMarks, NoticeCountsTextChanges) {
    // Zero has a sentence of its own and one has the singular; 12 covers the plural with its
    // number filled in.
    EXPECT_EQ(compare_notice_text(0), "The text is the same");
    EXPECT_EQ(compare_notice_text(1), "1 difference found");
    EXPECT_EQ(compare_notice_text(12), "12 differences found");
}

// One page of words and a blue figure at `figure_x`.
cos::SharedBytes run_version(const std::string& words, int figure_x) {
    // The figure is a filled rectangle 40 wide and 30 high that spans y 20 to 50, while the words
    // sit on a baseline at y 150, so moving the figure never disturbs the text. The words go into
    // a PDF literal string unescaped, so they must not hold a backslash or an unbalanced
    // parenthesis.
    render::fixtures::TestPage page;
    page.entries = "/MediaBox [0 0 400 200]";
    page.resources = engine::testing::kHelvetica;
    page.content = "0 0 1 rg " + std::to_string(figure_x) +
                   " 20 40 30 re f 0 g BT /F1 12 Tf 20 150 Td (" + words + ") Tj ET";
    return engine::testing::shared(render::fixtures::make_pdf({page}));
}

// An app with two documents open: the older in tab 0, the newer in tab 1 and active. The order of
// the members matters: `older` and `newer` are initialised by calling open(), which uses `app`, so
// `app` has to come before them. `job` is initialised after them, so open() must not touch it.
struct TwoOpen {
    App app = default_app();
    DocumentId older = open("alpha beta gamma delta epsilon", 250, "old.pdf");
    DocumentId newer = open("alpha BETA gamma epsilon zeta", 150, "new.pdf");

    DocumentId open(const std::string& words, int figure_x, const std::string& name) {
        const DocumentId id =
            engine::testing::open_in(app.documents.engine, run_version(words, figure_x), name);
        const engine::Session* session = engine::find_session(app.documents.engine, id);
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*session), app.documents.default_view));
        // The document opened last becomes the active one, and run() takes the active one as the
        // newer side. Opening a third document therefore changes what the next run compares.
        app.documents.active_tab = app.documents.tabs.size() - 1;
        return id;
    }
    // Starts a comparison with the active document and polls it as the
    // frames do until it has finished.
    std::optional<CompareFollowUp> run(std::optional<DocumentId> old_choice, float width = 1200,
                                       CompareFollowUp follow_up = CompareFollowUp::None) {
        // With no active tab the newer side is passed as nothing, just as a missing old choice is.
        const DocumentTab* active = active_document_tab(app.documents);
        start_compare(app.documents, job, app.notice, old_choice,
                      active ? std::optional(active->document_id) : std::nullopt, follow_up, {});
        return finish(width);
    }
    std::optional<CompareFollowUp> finish(float width = 1200) {
        // The deadline turns a worker that never ends into a failed expectation instead of a test
        // that hangs.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::optional<CompareFollowUp> done;
        while (job && std::chrono::steady_clock::now() < give_up) {
            // The poll clears `job` when the run is over, which ends the loop, so `done` holds
            // what that last poll returned. If no run was started, the loop is skipped and the
            // result is empty.
            done = poll_compare(app.documents, app.panels.compare, app.workspace, app.notice, job,
                                width);
            if (job) std::this_thread::yield();
        }
        EXPECT_FALSE(job) << "the comparison finished";
        return done;
    }
    std::optional<CompareJob> job;
    // The reference points into the tab's live overlays. The next run can rewrite them and opening
    // another tab can move them, so a test that compares before and after has to take a copy.
    const std::vector<CompareMark>& marks(std::size_t tab) {
        return app.documents.tabs[tab].frame.area.overlays.compare_marks;
    }
};

TEST(RunCompare, MarksBothVersionsAndShowsThemSideBySide) {
    TwoOpen f;
    // Starts on the left half, so that the check for 1 below can pass only if the run itself
    // changed it.
    f.app.panels.compare.active_half = 0;
    f.run(f.older);
    const CompareState& compare = f.app.panels.compare;
    ASSERT_TRUE(compare.has_result);
    EXPECT_EQ(compare.older, f.older);
    EXPECT_EQ(compare.newer, f.newer);
    // "beta" becomes "BETA", "delta" is gone and "zeta" is new: one replacement, one deletion and
    // one insertion. Each version still has five words.
    ASSERT_EQ(compare.changes.size(), 3u);
    EXPECT_EQ(compare.old_words, 5u);
    EXPECT_EQ(compare.new_words, 5u);
    EXPECT_FALSE(compare.visual.empty()) << "the figure moved";
    EXPECT_TRUE(compare.show);
    EXPECT_EQ(compare.active_half, 1u) << "a run starts on the right half";
    EXPECT_EQ(f.app.notice.notice.value_or(""), "3 differences found");
    EXPECT_EQ(f.app.workspace.side_panel, static_cast<std::uint8_t>(SidePanel::Compare));
    // New: the replaced and inserted words, then pictures. Old: replaced and deleted.
    const auto count_colour = [](const std::vector<CompareMark>& marks, Color32 colour) {
        return std::ranges::count(marks, colour, &CompareMark::colour);
    };
    // Blue marks the replaced word, green the inserted one and red what the old version loses. The
    // newer tab therefore has no red and the older tab no green, although both are marked from the
    // same three changes.
    EXPECT_EQ(count_colour(f.marks(1), Color32{51, 114, 242, 255}), 1);
    EXPECT_EQ(count_colour(f.marks(1), Color32{51, 191, 76, 255}), 1);
    EXPECT_EQ(count_colour(f.marks(1), Color32{229, 63, 63, 255}), 0);
    EXPECT_GT(count_colour(f.marks(1), kVisualMarkColour), 0);
    EXPECT_EQ(count_colour(f.marks(0), Color32{229, 63, 63, 255}), 1);
    EXPECT_EQ(count_colour(f.marks(0), Color32{51, 191, 76, 255}), 0);
}

TEST(RunCompare, NarrowWindowsSameWordsAndMissingChoices) {
    TwoOpen f;
    // A width of 999 is too little for two halves while the default of 1200 is enough. The result
    // is kept either way; only the side-by-side view stays off.
    f.run(f.older, 999);
    EXPECT_TRUE(f.app.panels.compare.has_result);
    EXPECT_FALSE(f.app.panels.compare.show) << "too narrow for two halves";

    // Same words, the figure moved: no text marks, picture marks only.
    const DocumentId same = f.open("alpha BETA gamma epsilon zeta", 250, "same.pdf");
    f.run(f.newer);
    EXPECT_EQ(f.app.notice.notice.value_or(""), "The text is the same");
    ASSERT_FALSE(f.marks(2).empty());
    for (const CompareMark& mark : f.marks(2)) EXPECT_EQ(mark.colour, kVisualMarkColour);
    EXPECT_EQ(f.app.panels.compare.newer, same);

    // Nothing chosen: nothing happens, no notice.
    f.app.notice.notice.reset();
    // Without an old choice no job starts and the last result stays in the panel, which is why the
    // newer side is still `same` afterwards.
    f.run(std::nullopt);
    EXPECT_FALSE(f.app.notice.notice);
    EXPECT_EQ(f.app.panels.compare.newer, same);
}

TEST(RunCompare, AClosedOldDocumentIsTheNoticeAndChangesNothing) {
    TwoOpen f;
    f.run(f.older);
    // This has to be a copy: a reference to the live marks would later be compared with itself and
    // could not show a change.
    const std::vector<CompareMark> before = f.marks(1);
    // Only the engine's session is closed and the tab stays, so the second run still names a
    // document, but one the engine no longer knows. The start fails with a notice before a job
    // exists, and the earlier marks and panel record are left as they were.
    engine::close_session(f.app.documents.engine, f.older);
    f.run(f.older);
    EXPECT_EQ(f.app.notice.notice.value_or(""), "no such document");
    EXPECT_FALSE(f.job) << "nothing started";
    EXPECT_EQ(f.marks(1), before);
    EXPECT_EQ(f.app.panels.compare.older, f.older);
}

TEST(RunCompare, TheWorkerReadsThePagesAsTheyWereWhenItStarted) {
    TwoOpen f;
    const DocumentTab* active = active_document_tab(f.app.documents);
    // Started directly and not through run(), which would poll to the end at once; the test needs
    // the time while the job is still in flight.
    start_compare(f.app.documents, f.job, f.app.notice, f.older, active->document_id,
                  CompareFollowUp::MarkDifferences, {});
    ASSERT_TRUE(f.job);
    EXPECT_EQ(compare_progress_notice(f.job)->message, "Comparing files…");
    EXPECT_TRUE(compare_progress_notice(f.job)->cancellable);
    // The older document goes while its pages are being read.
    engine::close_session(f.app.documents.engine, f.older);
    // The run delivers its changes and its follow-up although one document is gone, because the
    // pages were taken at the start. Whether the result still matches open documents is a separate
    // question, which comparison_is_current answers below.
    EXPECT_EQ(f.finish(), CompareFollowUp::MarkDifferences);
    EXPECT_EQ(f.app.panels.compare.changes.size(), 3u);
    EXPECT_FALSE(compare_progress_notice(f.job));
    EXPECT_FALSE(comparison_is_current(f.app.documents, f.app.panels.compare))
        << "a closed document is no current comparison";
}

TEST(RunCompare, AStoppedRunIsTheNoticeAndKeepsTheLastResult) {
    TwoOpen f;
    f.run(f.older);
    const std::size_t changes = f.app.panels.compare.changes.size();
    // A run whose worker answered the Cancel.
    f.job.emplace();
    // Naming the newer document on both sides makes a mistake visible: if the stopped run were
    // written into the panel, `older` would no longer equal `f.older`.
    f.job->older = f.newer;
    f.job->newer = f.newer;
    f.job->run.shared = std::make_shared<ToolRunShared<CompareProgress, CompareOutcome>>();
    f.job->run.shared->result =
        CompareOutcome{std::unexpected(engine::EngineError::with_text(
                           engine::EngineError::Kind::Message, "The comparison was stopped")),
                       {}};
    // No follow-up comes back from a stopped run, so nothing is marked or reported on the strength
    // of it.
    EXPECT_EQ(f.finish(), std::nullopt);
    EXPECT_EQ(f.app.notice.notice.value_or(""), "The comparison was stopped");
    EXPECT_EQ(f.app.panels.compare.changes.size(), changes);
    EXPECT_EQ(f.app.panels.compare.older, f.older);
}

TEST(RunCompare, EditsSinceTheComparisonMakeItStale) {
    TwoOpen f;
    f.run(f.older);
    EXPECT_TRUE(comparison_is_current(f.app.documents, f.app.panels.compare));
    // Both values differ from what a plain run at this width leaves behind, so they survive below
    // only if a run with a follow-up leaves the view alone.
    f.app.panels.compare.view = 0;
    f.app.panels.compare.show = false;
    // Raising the session's edit count is enough to make the comparison stale; the content need
    // not really change.
    engine::find_session(f.app.documents.engine, f.newer)->edit_count += 1;
    EXPECT_FALSE(comparison_is_current(f.app.documents, f.app.panels.compare));
    // Found again for a follow-up, the view chosen stays.
    EXPECT_EQ(f.run(f.older, 1200, CompareFollowUp::OpenReport), CompareFollowUp::OpenReport);
    EXPECT_TRUE(comparison_is_current(f.app.documents, f.app.panels.compare));
    EXPECT_EQ(f.app.panels.compare.view, 0);
    EXPECT_FALSE(f.app.panels.compare.show);
}

TEST(RunCompare, AnOldDocumentInNoTabMarksOnlyTheNewOne) {
    TwoOpen f;
    // Opened in the engine but given no tab. The comparison can read its pages, yet there is
    // nothing to draw for the left half, so the side-by-side view stays off.
    const DocumentId hidden = engine::testing::open_in(
        f.app.documents.engine, run_version("alpha beta", 250), "hidden.pdf");
    f.run(hidden);
    EXPECT_TRUE(f.app.panels.compare.has_result);
    EXPECT_FALSE(f.app.panels.compare.show);
    EXPECT_FALSE(f.marks(1).empty());
    EXPECT_TRUE(f.marks(0).empty()) << "the other tab shows another document";
}

// The report of the comparison `f` shows, its worker held at `gate` until
// the test releases it.
struct HeldReport {
    WorkerGate gate;
    CompareReportRuns runs;
    ReleaseAtEnd release{gate};  // before the run is joined

    explicit HeldReport(TwoOpen& f) {
        // The hook must be in place before the start, or the worker could run past the gate
        // unheld.
        runs.worker_hook = [this] { gate.pass(); };
        start_compare_report(f.app.documents, f.app.panels.compare, runs, {});
    }
    // Polls as the frames do until the run has ended; what it gave them.
    std::optional<CompareReportOutcome> finish(TwoOpen& f) {
        // Released before the polling starts; with the gate shut the run could not end and the
        // loop would use up its whole minute.
        gate.release();
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::optional<CompareReportOutcome> taken;
        while (runs.current && std::chrono::steady_clock::now() < give_up) {
            // A run can end without giving a report. `taken` then stays empty, which is how a
            // dropped report shows.
            if (auto polled = poll_compare_report(f.app.documents, f.app.panels.compare, runs))
                taken = std::move(polled);
            std::this_thread::yield();
        }
        EXPECT_FALSE(runs.current) << "the report's run ended";
        return taken;
    }
};

TEST(CompareReport, IsMadeOnAWorkerAsTheFrameMadeIt) {
    TwoOpen f;
    // A fixed clock, since the report is made twice, at different moments, and the two have to
    // match byte for byte.
    f.app.documents.engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
    f.run(f.older);
    HeldReport report(f);
    const auto worker = report.gate.reached_by(std::chrono::seconds(30));
    ASSERT_TRUE(worker);
    EXPECT_NE(*worker, std::this_thread::get_id());
    // The worker is known to be at the gate, so each of these polls must come back empty without
    // waiting for it.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(poll_compare_report(f.app.documents, f.app.panels.compare, report.runs))
            << "the frames go on while it is made";
    }
    const std::optional<CompareReportOutcome> made = report.finish(f);
    ASSERT_TRUE(made && *made);
    const auto in_the_frame = engine::compare_report_document(
        f.app.documents.engine.now_hook, f.app.panels.compare.changes, "old.pdf", "new.pdf");
    ASSERT_TRUE(in_the_frame);
    // The stars on the left unwrap the optional, then the outcome, then reach the bytes; the right
    // side has no optional and needs one fewer. The contents are compared, not the pointers to
    // them.
    EXPECT_EQ(***made, **in_the_frame);
}

TEST(CompareReport, AReportOfAComparisonNoLongerShownIsDropped) {
    struct Case {
        std::string name;
        std::function<void(TwoOpen&)> meanwhile;
    };
    // Each case alters what the panel shows while the worker is held, so the report is finished
    // for a comparison that is no longer the current one. In the last case the third document
    // becomes active and the new run pairs it with the older one.
    const std::vector<Case> cases = {
        {"the newer document changed",
         [](TwoOpen& f) {
             engine::find_session(f.app.documents.engine, f.newer)->edit_count += 1;
         }},
        {"the comparison ended", [](TwoOpen& f) { f.app.panels.compare = CompareState{}; }},
        {"another comparison shown",
         [](TwoOpen& f) {
             f.open("alpha beta", 250, "third.pdf");
             f.run(f.older);
         }},
    };
    for (const Case& c : cases) {
        TwoOpen f;
        f.run(f.older);
        // Declared after `f`, so the held run is released and gone before the app it belongs to.
        HeldReport report(f);
        ASSERT_TRUE(report.gate.reached_by(std::chrono::seconds(30))) << c.name;
        c.meanwhile(f);
        EXPECT_FALSE(report.finish(f)) << c.name;
    }
}

}  // namespace
}  // namespace ts::ui
