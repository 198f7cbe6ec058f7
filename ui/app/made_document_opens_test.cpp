// Documents made in memory opened with a window: on the open worker while
// the frames go on, the caller's notice and step once the tab has landed and
// never after a failure; and Extract pages copying its pages on a worker,
// deleting them only once their copy is open and the source unchanged; and
// the comment summary made on a worker.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cos/testing/save_oracle.hpp"
#include "engine/open_session.hpp"
#include "engine/testing/session_files.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/comments/comment_summary.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/generated_document.hpp"
#include "ui/files/open_file.hpp"
#include "ui/open_worker/open_worker.hpp"
#include "ui/organize/extract_pages.hpp"
#include "ui/organize/extract_run.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/one_page_app.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/worker_gate.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {
namespace {

// A bound for each wait on a worker: one that never arrives fails the test instead of hanging it.
constexpr auto kMadeOpenWait = std::chrono::seconds(60);

// The program's frames with the open worker's opens held at `open_gate`,
// and the making of Extract's copies and of comment summaries held at
// `copy_gate` (the clock they are written with is read on their worker).
struct HeldMadeWork {
    // Members are destroyed in reverse order, so the two `ReleaseAtEnd` objects go first, while
    // the gates they refer to and the app still exist. That matters when a failed ASSERT leaves a
    // test early with a worker still held at a gate.
    AppFrames frames;
    App& app = frames.app;
    std::shared_ptr<WorkerGate> open_gate = std::make_shared<WorkerGate>();
    std::shared_ptr<WorkerGate> copy_gate = std::make_shared<WorkerGate>();
    ReleaseAtEnd release_opens{*open_gate};
    ReleaseAtEnd release_copies{*copy_gate};

    HeldMadeWork() {
        OpenHooks hooks = default_open_hooks();
        // Stands in for the engine's open: it waits at the gate on whichever thread runs it, then
        // does the real open with the same arguments. The lambda holds its own share of the gate,
        // so the gate lives as long as the hook does.
        hooks.open_session = [gate = open_gate](const engine::OpenContext& context,
                                                std::string name, std::optional<std::string> path,
                                                cos::SharedBytes bytes,
                                                std::optional<std::string> password) {
            gate->pass();
            return engine::open_session(context, std::move(name), std::move(path), std::move(bytes),
                                        std::move(password));
        };
        auto started = OpenWorkerThread::start(std::move(hooks));
        EXPECT_TRUE(started.has_value());
        // Put in place before the frames start, so the opens of a test go through the held hook.
        if (started) app.opening.open_worker = std::move(*started);
        frames.start();
    }
    // Holds the making of documents (the open runs free).
    void hold_making() {
        // The thread that calls `hold_making` counts as the frame's. It passes without waiting, or
        // a clock reading in a frame would block the very thread that is to release the gate. The
        // time is a constant 0.
        app.documents.engine.now_hook = [gate = copy_gate, frame = std::this_thread::get_id()] {
            if (std::this_thread::get_id() != frame) gate->pass();
            return std::int64_t{0};
        };
    }
    // Gives false when the wait runs out before `done` holds, so callers assert on the result.
    bool frames_until(auto done) { return frames.frames_until(kMadeOpenWait, done); }
    // No notice reads as an empty string, which lets tests compare with "" to say that nothing was
    // reported.
    std::string notice() const { return app.notice.notice.value_or(""); }
};

cos::SharedBytes made_bytes(const std::vector<std::uint8_t>& bytes) {
    return engine::testing::shared(bytes);
}

// Holds the open at its gate to look at the state in between, then releases it and checks the
// order: tab, then step and notice.
TEST(MadeDocumentOpens, TheTabLandsOnALaterFrameThenTheNoticeAndTheStep) {
    HeldMadeWork held;
    App& app = held.app;
    // Notes the number of tabs at each call of the step, so a single comparison with {1} shows
    // both that it ran once and that the tab was there by then.
    std::vector<std::size_t> step_saw_tabs;
    // True here means that the open was taken on, not that it has succeeded: the document is still
    // to be opened on the worker.
    EXPECT_TRUE(open_generated_document(
        area_scope(app), "made.pdf", made_bytes(engine::testing::text_pages(2)), "Made it",
        [&](const AreaScope& opened) { step_saw_tabs.push_back(opened.documents.tabs.size()); }));
    // Gives the id of the thread that arrived at the gate, or nothing after the wait. Comparing it
    // with this thread's id proves that the open left the frame's thread.
    const std::optional<std::thread::id> opener = held.open_gate->reached_by(kMadeOpenWait);
    ASSERT_TRUE(opener) << "the frame opened it";
    EXPECT_NE(*opener, std::this_thread::get_id());
    // These frames return while the open is still held, which shows that no frame waits for it.
    for (int i = 0; i < 3; ++i) held.frames.frame();
    EXPECT_TRUE(app.documents.tabs.empty());
    EXPECT_TRUE(step_saw_tabs.empty()) << "the step waits for the tab";
    EXPECT_NE(held.notice(), "Made it");

    held.open_gate->release();
    ASSERT_TRUE(held.frames_until([&] { return !app.documents.tabs.empty(); }));
    EXPECT_EQ(step_saw_tabs, std::vector<std::size_t>{1}) << "once, after the tab was added";
    EXPECT_EQ(held.notice(), "Made it");
    EXPECT_EQ(app.documents.active_tab, 0u);
    const engine::Session* session = tab_session(app.documents, 0);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->file_name, "made.pdf");
    EXPECT_TRUE(session->dirty) << "closing it offers to save it";
    // A made document starts with one edit and no path, so it counts as unsaved although nobody
    // has changed it.
    EXPECT_EQ(session->edit_count, 1u);
    EXPECT_FALSE(session->file_path);
}

// Two ways for an open to fail: bytes that are no PDF, and a PDF that needs a password. A made
// document has no user to ask, so the second is reported like the first and raises no password
// request.
TEST(MadeDocumentOpens, AFailedOpenSaysWhyAndRunsNoStepNorAsksForAPassword) {
    const std::string not_pdf = "not a pdf";
    const struct {
        cos::SharedBytes bytes;
        const char* notice;
    } cases[] = {
        {engine::testing::shared(not_pdf),
         "Couldn't open the result: the file is not a readable PDF: "},
        {made_bytes(
             cos::testing::qpdf_transform(engine::testing::text_pages(1), "--encrypt u o 256 --")),
         "Couldn't open the result: the document is protected by a password"},
    };
    for (const auto& c : cases) {
        HeldMadeWork held;
        App& app = held.app;
        // Released before the open begins, since this test looks at the outcome and not at the
        // time in between.
        held.open_gate->release();
        bool stepped = false;
        EXPECT_TRUE(open_generated_document(area_scope(app), "made.pdf", c.bytes, "never shown",
                                            [&](const AreaScope&) { stepped = true; }));
        // The list empties on failure as well as on success, so this wait ends either way and the
        // checks below tell which it was.
        ASSERT_TRUE(held.frames_until([&] { return app.opening.pending_opens.empty(); }));
        // Compared by its beginning, because the first message goes on with the reader's own
        // detail after the colon.
        EXPECT_TRUE(held.notice().starts_with(c.notice)) << held.notice();
        EXPECT_FALSE(stepped) << c.notice;
        EXPECT_TRUE(app.documents.tabs.empty());
        EXPECT_FALSE(app.requests.password_request) << c.notice;
    }
}

// What an attachment, a comparison report or a dropped item opens through:
// the bytes go to the open worker; a PDF opens as it is, a text file is
// made into a PDF first, and a failure goes to the caller's step.
TEST(MadeDocumentOpens, BytesFromMemoryOpenOnTheWorkerAndAFailureGoesToTheCaller) {
    // Three inputs: a PDF, which keeps its name and is unchanged; a text file, which becomes
    // "notes.pdf" and counts as changed; and a broken PDF, which gives no tab. None of them gets a
    // file path.
    const std::vector<std::uint8_t> pdf = engine::testing::text_pages(3);
    const struct {
        const char* name;
        cos::SharedBytes bytes;
        const char* tab;  // none: the open fails
        bool changed;
    } cases[] = {
        {"inner.pdf", made_bytes(pdf), "inner.pdf", false},
        {"notes.txt", engine::testing::shared(std::string("some notes")), "notes.pdf", true},
        {"broken.pdf", engine::testing::shared(std::string("%PDF-1.7 broken")), nullptr, false},
    };
    for (const auto& c : cases) {
        HeldMadeWork held;
        App& app = held.app;
        std::vector<std::string> failures;
        // The callback takes over the reporting of a failure, which is why the notice is expected
        // to stay empty in the broken case.
        open_file_bytes(area_scope(app), c.name, c.bytes,
                        [&](const AreaScope&, const std::string& e) { failures.push_back(e); });
        // A text file is made into a PDF once the worker named its kind;
        // that PDF's open is the one held.
        if (c.changed) {
            // Without this wait the gate check below could come before the text file has turned
            // into the open of a made document.
            ASSERT_TRUE(held.frames_until([&] {
                return !app.opening.pending_opens.empty() && app.opening.pending_opens[0].made;
            }));
        }
        ASSERT_TRUE(held.open_gate->reached_by(kMadeOpenWait)) << c.name;
        held.frames.frame();
        EXPECT_TRUE(app.documents.tabs.empty()) << c.name;
        held.open_gate->release();
        ASSERT_TRUE(held.frames_until([&] { return app.opening.pending_opens.empty(); }));
        // The broken file ends here: one call of the failure step and no tab, so there is no
        // session for the checks below to look at.
        if (!c.tab) {
            EXPECT_EQ(failures.size(), 1u) << c.name;
            EXPECT_TRUE(app.documents.tabs.empty());
            EXPECT_EQ(held.notice(), "") << "the caller says it";
            continue;
        }
        EXPECT_TRUE(failures.empty()) << c.name;
        ASSERT_EQ(app.documents.tabs.size(), 1u) << c.name;
        EXPECT_EQ(testing::active_file_name(app), c.tab);
        const engine::Session* session = tab_session(app.documents, 0);
        EXPECT_FALSE(session->file_path) << c.name;
        // Of the two that open, just the converted text file has unsaved content; the PDF is shown
        // as it came.
        EXPECT_EQ(session->dirty, c.changed) << c.name;
    }
}

// Report.pdf of ten pages in the one tab, pages 2 and 5 selected, Extract
// set to one document named "Report" that deletes the pages after.
struct HeldExtract : HeldMadeWork {
    // The source's id. The helpers below look the source up by it, so they keep reporting on the
    // source when the copy has become the active tab, and they may not be called once its session
    // is closed.
    engine::DocumentId id = 0;
    HeldExtract() {
        id = testing::add_tab_of(app, made_bytes(engine::testing::text_pages(10)));
        engine::find_session(app.documents.engine, id)->file_name = "Report.pdf";
        app.documents.active_tab = 0;
        // Page indices count from 0, so {1, 4} are pages 2 and 5. Deleting them leaves 10 - 2 = 8
        // pages.
        app.documents.tabs[0].selected_pages = {1, 4};
        // In order: the name, whether the pages are deleted afterwards, and whether each page goes
        // to a file of its own. The tests set them by position.
        app.dialogs.dialog_states.extract = {"Report", true, false};
        frames.frame();
    }
    std::size_t pages() {
        return session_pages(*engine::find_session(app.documents.engine, id)).size();
    }
    std::size_t undo_steps() { return engine::find_session(app.documents.engine, id)->undo.size(); }
};

// Follows one extract from start to end: copy on a worker, open as a new tab, delete from the
// source. The copy gate stops it in the first stage, where the source still has to be whole and
// progress has to show.
TEST(ExtractRun, PagesAreCopiedOnAWorkerWhileTheFramesGoOnThenOpenedAndDeleted) {
    HeldExtract held;
    App& app = held.app;
    // Opens run free here, so the copying is the one stage that is held.
    held.open_gate->release();
    held.hold_making();
    run_extract_pages(app.organize.extract_runs, area_scope(app),
                      app.dialogs.dialog_states.extract);
    const std::optional<std::thread::id> copier = held.copy_gate->reached_by(kMadeOpenWait);
    ASSERT_TRUE(copier) << "the frame copied the pages";
    EXPECT_NE(*copier, std::this_thread::get_id());
    EXPECT_TRUE(held.frames.frame_showing_progress());
    ASSERT_TRUE(extract_progress(app.organize.extract_runs));
    EXPECT_EQ(extract_progress(app.organize.extract_runs)->message, "Extracting pages…");
    EXPECT_TRUE(extract_progress(app.organize.extract_runs)->cancellable);
    // Still one tab and ten pages: neither the opening nor the deletion may come before the copy
    // is complete.
    EXPECT_EQ(app.documents.tabs.size(), 1u);
    EXPECT_EQ(held.pages(), 10u);

    held.copy_gate->release();
    // The deletion is the last stage, so waiting for eight pages also waits for the copy to be
    // open.
    ASSERT_TRUE(held.frames_until([&] { return held.pages() == 8; }));
    EXPECT_FALSE(extract_progress(app.organize.extract_runs));
    ASSERT_EQ(app.documents.tabs.size(), 2u);
    EXPECT_EQ(app.documents.active_tab, 0u) << "the source is active again";
    // Both pages go in one undo step, so a single undo restores them.
    EXPECT_EQ(held.undo_steps(), 1u);
    const engine::Session* copy = tab_session(app.documents, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->file_name, "Report (extract).pdf");
    EXPECT_EQ(session_pages(*copy).size(), 2u);
    EXPECT_EQ(held.notice(), "Extracted 2 pages");
}

// The source edited while its pages are copied, or while their copy opens:
// the copy opens, the pages stay.
TEST(ExtractRun, TheDeleteIsRefusedWhenTheSourceChangedMeanwhile) {
    // Edits the source at two different moments: first while the copy is being made, then after it
    // is made but before it has opened. The delete has to notice both.
    for (const bool while_copying : {true, false}) {
        HeldExtract held;
        App& app = held.app;
        held.hold_making();
        run_extract_pages(app.organize.extract_runs, area_scope(app),
                          app.dialogs.dialog_states.extract);
        if (while_copying) {
            ASSERT_TRUE(held.copy_gate->reached_by(kMadeOpenWait));
            // Rotates a page that was not extracted: a change anywhere in the source is enough to
            // keep the pages.
            ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
            held.copy_gate->release();
        } else {
            held.copy_gate->release();
            // The copy run is over once `current` is empty; the open gate, still closed, then
            // keeps the finished copy from becoming a tab.
            ASSERT_TRUE(held.frames_until([&] { return !app.organize.extract_runs.current; }));
            ASSERT_TRUE(held.open_gate->reached_by(kMadeOpenWait));
            ASSERT_EQ(app.opening.pending_opens.size(), 1u) << "the copy waits to open";
            ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
        }
        // Completes the rotation before the copy may open, so the source has surely changed by the
        // time the delete would be decided.
        settle_running_edit(edit_scope(app));
        held.open_gate->release();
        ASSERT_TRUE(held.frames_until([&] { return app.documents.tabs.size() == 2; }))
            << while_copying;
        // One more frame after the tab lands, so that a deletion coming late would show in the
        // page count.
        held.frames.frame();
        EXPECT_EQ(held.pages(), 10u) << while_copying;
        EXPECT_EQ(held.undo_steps(), 1u) << "only the rotation " << while_copying;
        EXPECT_EQ(held.notice(),
                  "The pages were extracted but not deleted, because the document changed "
                  "meanwhile.")
            << while_copying;
    }
}

// Takes the source away completely while the worker copies from it: its tab, the active index and
// the engine's session. The copy still has to be finished and opened.
TEST(ExtractRun, ASourceClosedWhileItsPagesAreCopiedStillGivesTheCopy) {
    HeldExtract held;
    App& app = held.app;
    held.open_gate->release();
    held.hold_making();
    run_extract_pages(app.organize.extract_runs, area_scope(app),
                      app.dialogs.dialog_states.extract);
    ASSERT_TRUE(held.copy_gate->reached_by(kMadeOpenWait));
    app.documents.tabs.clear();
    app.documents.active_tab.reset();
    ASSERT_TRUE(engine::close_session(app.documents.engine, held.id));
    held.copy_gate->release();
    ASSERT_TRUE(held.frames_until([&] { return !app.documents.tabs.empty(); }));
    // This tab is the copy, as the list was emptied above; its two pages are the two that were
    // selected.
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    EXPECT_EQ(session_pages(*tab_session(app.documents, 0)).size(), 2u);
    // The usual notice is expected, not the one about pages left undeleted.
    EXPECT_EQ(held.notice(), "Extracted 2 pages") << "nothing to delete from";
}

TEST(ExtractRun, SeparateFilesCountTheirPagesAndACancelDropsThem) {
    HeldExtract held;
    App& app = held.app;
    // The last flag asks for separate files, so the two selected pages make two files and the
    // count starts at "0 of 2" while the first is held.
    app.dialogs.dialog_states.extract = {"Report", true, true};
    held.hold_making();
    run_extract_pages(app.organize.extract_runs, area_scope(app),
                      app.dialogs.dialog_states.extract);
    ASSERT_TRUE(held.copy_gate->reached_by(kMadeOpenWait));
    ASSERT_TRUE(extract_progress(app.organize.extract_runs));
    EXPECT_EQ(extract_progress(app.organize.extract_runs)->message, "Extracting… 0 of 2");
    OptimizationCancel* cancel = extract_cancel(app.organize.extract_runs);
    ASSERT_NE(cancel, nullptr);
    request_optimization_cancel(cancel);
    // The run still shows progress after the request, as its worker is held at the gate, but it no
    // longer offers Cancel.
    EXPECT_FALSE(extract_progress(app.organize.extract_runs)->cancellable)
        << "Cancel is pressed once";
    held.copy_gate->release();
    // The worker has to pass the gate before the cancelled run can end, so `current` empties after
    // the release.
    ASSERT_TRUE(held.frames_until([&] { return !app.organize.extract_runs.current; }));
    EXPECT_FALSE(app.transfers.file_lists->file_dialog_open) << "no folder asked for";
    EXPECT_EQ(held.notice(), "");
    // Deleting was asked for as well, yet a cancelled extract leaves all ten pages in the source.
    EXPECT_EQ(held.pages(), 10u);
}

TEST(ExtractRun, ASecondExtractReplacesARunningOneWithoutWaitingForIt) {
    HeldExtract held;
    App& app = held.app;
    held.open_gate->release();
    // Deleting is switched off, so the source stays as it is and the second extract has the same
    // ten pages to choose from.
    app.dialogs.dialog_states.extract = {"Report", false, false};
    held.hold_making();
    run_extract_pages(app.organize.extract_runs, area_scope(app),
                      app.dialogs.dialog_states.extract);
    ASSERT_TRUE(held.copy_gate->reached_by(kMadeOpenWait));
    // The first copy is still held; the second takes only page 3.
    app.documents.tabs[0].selected_pages = {2};
    // The first worker is still at the gate, so a call that waited for it would never return.
    run_extract_pages(app.organize.extract_runs, area_scope(app),
                      app.dialogs.dialog_states.extract);
    held.frames.frame();
    // The replaced run is set aside while its worker still runs, and leaves the list in a later
    // frame once that worker has finished.
    EXPECT_EQ(app.organize.extract_runs.dropped.size(), 1u);
    held.copy_gate->release();
    // Waits for both the new tab and the end of the dropped run; with the tab alone, the first
    // copy could still be on its way when the tabs are counted.
    ASSERT_TRUE(held.frames_until([&] {
        return app.documents.tabs.size() == 2 && app.organize.extract_runs.dropped.empty();
    }));
    held.frames.frame();
    EXPECT_EQ(app.documents.tabs.size(), 2u) << "the replaced copy never opens";
    // One page shows that the copy is the second run's, since the first had two pages selected.
    EXPECT_EQ(session_pages(*tab_session(app.documents, 1)).size(), 1u);
    EXPECT_EQ(held.notice(), "Extracted 1 page");
}

// The refusal comes within the call: no run is started, and the notice is there without a frame
// having passed. The app therefore needs neither frames nor gates.
TEST(ExtractRun, ADocumentThatCannotBeCutIsReportedWithoutAWorker) {
    App app = default_app();
    const std::string view_only = engine::testing::view_only_file();
    testing::add_tab_of(app, engine::testing::shared(view_only));
    app.documents.active_tab = 0;
    run_extract_pages(app.organize.extract_runs, area_scope(app),
                      app.dialogs.dialog_states.extract);
    EXPECT_FALSE(app.organize.extract_runs.current);
    ASSERT_TRUE(app.notice.notice);
    EXPECT_TRUE(app.notice.notice->starts_with("Couldn't extract pages: ")) << *app.notice.notice;
}

// The same pattern as for Extract, with the fixture reused for its named document: held while
// being made, then released and opened. The gate works here because the summary reads the clock on
// its worker.
TEST(CommentSummaryRun, TheSummaryIsMadeOnAWorkerWhileTheFramesGoOnThenOpens) {
    HeldExtract held;
    App& app = held.app;
    held.open_gate->release();
    held.hold_making();
    create_comment_summary(app.comment_summary_runs, area_scope(app),
                           app.dialogs.tool_dialogs.summary_sort);
    const std::optional<std::thread::id> maker = held.copy_gate->reached_by(kMadeOpenWait);
    ASSERT_TRUE(maker) << "the frame made the summary";
    EXPECT_NE(*maker, std::this_thread::get_id());
    EXPECT_TRUE(held.frames.frame_showing_progress());
    ASSERT_TRUE(comment_summary_progress(app.comment_summary_runs));
    EXPECT_EQ(comment_summary_progress(app.comment_summary_runs)->message, "Summarizing comments…");
    EXPECT_EQ(app.documents.tabs.size(), 1u);

    held.copy_gate->release();
    ASSERT_TRUE(held.frames_until([&] { return app.documents.tabs.size() == 2; }));
    EXPECT_FALSE(comment_summary_progress(app.comment_summary_runs));
    // The summary takes its name from the source's file name and stays the active tab, unlike an
    // extract that deletes, which goes back to its source.
    EXPECT_EQ(testing::active_file_name(app), "Summary of comments on Report.pdf");
    EXPECT_EQ(held.notice(), "Created a comment summary");
}

// Cancels while the worker is held, then lets it go on: the finished work has to be dropped
// without a tab or a notice.
TEST(CommentSummaryRun, ACancelledSummaryOpensNothingAndSaysNothing) {
    HeldExtract held;
    App& app = held.app;
    held.open_gate->release();
    held.hold_making();
    create_comment_summary(app.comment_summary_runs, area_scope(app),
                           app.dialogs.tool_dialogs.summary_sort);
    ASSERT_TRUE(held.copy_gate->reached_by(kMadeOpenWait));
    request_optimization_cancel(comment_summary_cancel(app.comment_summary_runs));
    EXPECT_FALSE(comment_summary_progress(app.comment_summary_runs)->cancellable)
        << "Cancel is pressed once";
    held.copy_gate->release();
    ASSERT_TRUE(held.frames_until([&] { return !app.comment_summary_runs.current; }));
    // An extra frame gives a summary that was wrongly kept the chance to show up before the tabs
    // are counted.
    held.frames.frame();
    EXPECT_EQ(app.documents.tabs.size(), 1u);
    // Checked besides the tabs, because an open still waiting would not have added one yet.
    EXPECT_TRUE(app.opening.pending_opens.empty());
    EXPECT_EQ(held.notice(), "");
}

}  // namespace
}  // namespace ts::ui
