// An edit held on its worker: the frames go on, its label shows after the
// delay, Escape cancels it and leaves the document as it was; let go, it
// becomes the document's undo step.
#include "ui/editing/running_edit.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <latch>
#include <string>
#include <vector>

#include "engine/history_label.hpp"
#include "engine/session_queries.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/testing/worker_gate.hpp"

namespace ts::ui {
namespace {

using namespace std::chrono_literals;

class HeldEdit : public ::testing::Test {
  protected:
    void SetUp() override {
        // Opened before the frames start, so without the open worker.
        open_paths(area_scope(frames.app), testing::write_pdf(folder.path() / "doc.pdf", 2));
        ASSERT_EQ(frames.app.documents.tabs.size(), 1u);
        frames.start();
        frames.app.editing.edit_frame_wait = 10ms;
        frames.app.documents.engine.edit_run_hook = [this] {
            held.count_down();
            release.get_future().wait();
        };
    }
    void TearDown() override {
        if (!released) release.set_value();
    }
    void let_go() {
        release.set_value();
        released = true;
    }
    // One frame of the real App; whether the edit's progress box showed.
    bool frame() { return frames.frame_showing_progress(); }
    // Frames until `done` holds; false when it never does.
    template <typename Done>
    bool frames_until(Done done) {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            frame();
        }
        return false;
    }
    const engine::Session& session() { return *tab_session(frames.app.documents, 0); }
    const engine::DocumentEdit title = engine::edits::SetInfo{"Title", "Held"};

    TestFolder folder;
    AppFrames frames;
    std::latch held{1};
    std::promise<void> release;
    bool released = false;
};

TEST_F(HeldEdit, FramesGoOnAndEscapeCancelsLeavingTheDocument) {
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), title));
    held.wait();
    ASSERT_TRUE(frames.app.editing.running_edit);
    EXPECT_FALSE(frame());  // not before the delay
    ASSERT_TRUE(frames_until([&] { return frame(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - frames.app.editing.running_edit->started,
              kEditProgressDelay);
    // Edits report no progress: the bar moves without a percentage.
    const std::optional<ProgressNotice> notice =
        running_edit_notice(*frames.app.editing.running_edit, std::chrono::steady_clock::now());
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->indeterminate);

    frames.shell.press_key(ImGuiKey_Escape);
    ASSERT_TRUE(frames_until([&] { return !frames.app.editing.running_edit; }));
    EXPECT_TRUE(session().undo.empty());
    EXPECT_FALSE(session().dirty);
    ASSERT_TRUE(frames.app.notice.notice);
    EXPECT_NE(frames.app.notice.notice->find("cancelled"), std::string::npos);

    let_go();
    ASSERT_TRUE(frames_until([&] { return frames.app.editing.cancelled_edits.empty(); }));
    frame();
    EXPECT_TRUE(session().undo.empty());
}

TEST_F(HeldEdit, AnEditLetGoBecomesTheUndoStep) {
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), title));
    held.wait();
    frame();
    EXPECT_TRUE(session().undo.empty());
    let_go();
    ASSERT_TRUE(frames_until([&] { return !frames.app.editing.running_edit; }));
    ASSERT_EQ(session().undo.size(), 1u);
    EXPECT_EQ(session().undo.back().label.text, engine::history_label(title).text);
    EXPECT_TRUE(session().dirty);
}

// The next edit starts from what the running one leaves. With no frame wait
// (the commit path, headless runs) it waits for it in the call.
TEST_F(HeldEdit, TheNextEditWaitsForTheRunningOne) {
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), title));
    held.wait();
    frames.app.documents.engine.edit_run_hook = {};
    frames.app.editing.edit_frame_wait.reset();
    let_go();
    const engine::DocumentEdit author = engine::edits::SetInfo{"Author", "Ada"};
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), author));
    EXPECT_FALSE(frames.app.editing.running_edit);
    ASSERT_EQ(session().undo.size(), 2u);
    EXPECT_EQ(session().undo[0].label.text, engine::history_label(title).text);
    EXPECT_EQ(session().undo[1].label.text, engine::history_label(author).text);
}

// What waits for a held edit runs on the frame that finishes it, in order: the
// edit's own step once it has been applied, then the steps queued behind it;
// a step that starts another edit leaves the rest waiting for that one.
TEST_F(HeldEdit, WhatWaitsForAnEditRunsOnceItHasLanded) {
    std::vector<std::string> seen;
    const auto steps_now = [&](std::string what) {
        seen.push_back(what + " " + std::to_string(session().undo.size()));
    };
    ASSERT_TRUE(
        apply_edit(edit_scope(frames.app), title, [&](const EditScope&) { steps_now("landed"); }));
    held.wait();
    WorkerGate author_gate;
    ReleaseAtEnd author_released{author_gate};
    frames.app.documents.engine.edit_run_hook = [&author_gate] { author_gate.pass(); };
    const engine::DocumentEdit author = engine::edits::SetInfo{"Author", "Ada"};
    after_running_edit(edit_scope(frames.app), [&](const EditScope& scope) {
        steps_now("queued");
        apply_edit(scope, author);
    });
    after_running_edit(edit_scope(frames.app), [&](const EditScope&) { steps_now("last"); });
    frame();
    EXPECT_TRUE(seen.empty()) << "nothing ran before the edit ended";
    let_go();
    ASSERT_TRUE(frames_until([&] { return seen.size() == 2; }));
    ASSERT_TRUE(frames.app.editing.running_edit);
    frame();
    EXPECT_EQ(seen.size(), 2u) << "the last step waits for the edit the one before started";
    author_gate.release();
    ASSERT_TRUE(frames_until([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"landed 1", "queued 1", "last 2"}));
    EXPECT_FALSE(frames.app.editing.running_edit);

    after_running_edit(edit_scope(frames.app), [&](const EditScope&) { steps_now("at once"); });
    EXPECT_EQ(seen.back(), "at once 2") << "with no edit running, a step runs in the call";
}

TEST_F(HeldEdit, ACancelDropsWhatWaitedForTheEdit) {
    bool ran = false;
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), title, [&](const EditScope&) { ran = true; }));
    after_running_edit(edit_scope(frames.app), [&](const EditScope&) { ran = true; });
    held.wait();
    ASSERT_TRUE(frames_until([&] { return frame(); }));
    frames.shell.press_key(ImGuiKey_Escape);
    ASSERT_TRUE(frames_until([&] { return !frames.app.editing.running_edit; }));
    let_go();
    ASSERT_TRUE(frames_until([&] { return frames.app.editing.cancelled_edits.empty(); }));
    frame();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(session().undo.empty());
}

// The colours of a paragraph edit are measured by the worker, not by the
// frame that started it: while the run is held the edit names none yet, and
// the edited text comes out white on its dark band.
TEST_F(HeldEdit, AParagraphEditsColoursAreMeasuredOnTheWorker) {
    render::fixtures::TestPage page;
    page.resources = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
    page.content = "0.1 0.15 0.35 rg 0 30 200 40 re f 1 g BT /F1 16 Tf 20 42 Td (Night band) Tj ET";
    const std::vector<std::uint8_t> band = render::fixtures::make_pdf({page});
    open_paths(area_scope(frames.app), testing::write_file(folder.path() / "band.pdf",
                                                           std::string(band.begin(), band.end())));
    ASSERT_TRUE(frames_until([&] { return frames.app.documents.tabs.size() == 2; }));
    frames.app.documents.active_tab = 1;
    const engine::DocumentEdit rewrite = engine::edits::EditParagraphText{{}, "Night sky", 0, 0};
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), rewrite));
    held.wait();
    ASSERT_TRUE(frames.app.editing.running_edit);
    const engine::PreparedEdit& prepared = *frames.app.editing.running_edit->work->prepared;
    const auto& held_text = std::get<engine::edits::EditParagraphText>(prepared.edit.kind);
    EXPECT_FALSE(held_text.details.color);
    EXPECT_FALSE(held_text.details.cover_color);
    EXPECT_TRUE(prepared.colour_source);

    let_go();
    ASSERT_TRUE(frames_until([&] { return !frames.app.editing.running_edit; }));
    const engine::Session& edited = *tab_session(frames.app.documents, 1);
    ASSERT_EQ(edited.undo.size(), 1u);
    const std::vector<edit::TextRegion> regions = engine::page_text_regions(edited, 0);
    ASSERT_FALSE(regions.empty());
    EXPECT_EQ(regions.front().text, "Night sky");
    EXPECT_GT(regions.front().colour[0], 0.9);
    EXPECT_GT(regions.front().colour[2], 0.9);
}

}  // namespace
}  // namespace ts::ui

namespace ts::ui {
namespace {

// An undo and a redo run on the edit's worker too: the frames go on while
// the step reads the views of the document it brings back, and the tab
// follows the step once it has landed.
TEST_F(HeldEdit, AnUndoAndARedoRunOnTheWorkerWhileTheFramesGoOn) {
    frames.app.documents.engine.edit_run_hook = {};
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), engine::edits::RotatePages{{0}, 90}));
    settle_running_edit(edit_scope(frames.app));
    ASSERT_EQ(session().structure.inspected.pages[0].rotation, 90);
    for (const bool undo : {true, false}) {
        WorkerGate gate;
        const ReleaseAtEnd release_at_end{gate};
        frames.app.documents.engine.edit_run_hook = [&gate] { gate.pass(); };
        undo_redo_step(edit_scope(frames.app), undo);
        const std::optional<std::thread::id> worker = gate.reached_by(20s);
        ASSERT_TRUE(worker) << undo;
        EXPECT_NE(*worker, std::this_thread::get_id()) << undo;
        ASSERT_TRUE(frames.app.editing.running_edit) << undo;
        for (int i = 0; i < 3; ++i) frame();
        // Until it lands, the session and the tab show the document as it was.
        const std::uint16_t before = undo ? 90 : 0;
        EXPECT_EQ(session().structure.inspected.pages[0].rotation, before) << undo;
        EXPECT_EQ(frames.app.documents.tabs[0].pages[0].rotation, before) << undo;
        gate.release();
        ASSERT_TRUE(frames_until([&] { return !frames.app.editing.running_edit; })) << undo;
        const std::uint16_t after = undo ? 0 : 90;
        EXPECT_EQ(session().structure.inspected.pages[0].rotation, after) << undo;
        EXPECT_EQ(frames.app.documents.tabs[0].pages[0].rotation, after) << undo;
        EXPECT_EQ(session().undo.size(), undo ? 0u : 1u);
        EXPECT_EQ(frames.app.notice.notice,
                  std::optional<std::string>(undo ? "Undid Rotate page" : "Redid Rotate page"));
    }
}

// An edit asked for while an undo runs starts from the document the undo
// leaves.
TEST_F(HeldEdit, AnEditAfterARunningUndoStartsFromItsDocument) {
    frames.app.documents.engine.edit_run_hook = {};
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), engine::edits::RotatePages{{0}, 90}));
    settle_running_edit(edit_scope(frames.app));
    WorkerGate gate;
    const ReleaseAtEnd release_at_end{gate};
    frames.app.documents.engine.edit_run_hook = [&gate] { gate.pass(); };
    undo_redo_step(edit_scope(frames.app), true);
    ASSERT_TRUE(gate.reached_by(20s));
    frames.app.documents.engine.edit_run_hook = {};
    gate.release();
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), title));
    settle_running_edit(edit_scope(frames.app));
    EXPECT_EQ(session().structure.inspected.pages[0].rotation, 0);
    ASSERT_EQ(session().undo.size(), 1u);
    EXPECT_EQ(session().undo.back().label.text, "Change Title");
    EXPECT_TRUE(session().redo.empty());
}

// A document closed while its undo runs: the undo lands nowhere and says
// nothing.
TEST_F(HeldEdit, AnUndoOfADocumentClosedMeanwhileIsDropped) {
    frames.app.documents.engine.edit_run_hook = {};
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), engine::edits::RotatePages{{0}, 90}));
    settle_running_edit(edit_scope(frames.app));
    WorkerGate gate;
    const ReleaseAtEnd release_at_end{gate};
    frames.app.documents.engine.edit_run_hook = [&gate] { gate.pass(); };
    frames.app.notice.notice.reset();
    undo_redo_step(edit_scope(frames.app), true);
    ASSERT_TRUE(gate.reached_by(20s));
    close_tab(area_scope(frames.app), 0);
    frame();
    gate.release();
    ASSERT_TRUE(frames_until([&] { return !frames.app.editing.running_edit; }));
    EXPECT_TRUE(frames.app.documents.tabs.empty());
    EXPECT_TRUE(frames.app.documents.engine.sessions.empty());
    EXPECT_FALSE(frames.app.notice.notice);
}

}  // namespace
}  // namespace ts::ui
