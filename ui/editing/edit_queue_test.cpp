// Edits, undos and redos asked for while an edit runs on its worker wait
// behind it, first in first out, while the frames go on; each starts from
// what the one before leaves. A cancel drops them, a refusal drops only
// itself, and a closed document's are dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/history_label.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_follow_up_record.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/held_edits.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using namespace std::chrono_literals;

// Two documents in real frames: a.pdf with 2 pages in tab 0 and b.pdf with 1 page in tab 1. A test
// calls hold(), asks for several edits while the first is stuck on its worker, then lets go and
// runs frames until nothing is running. Results land during frames, so a check made before
// frames_until sees the old state.
class QueuedEdits : public ::testing::Test {
  protected:
    void SetUp() override {
        // Opened before the frames start, so without the open worker.
        open_paths(area_scope(frames.app), testing::write_pdf(folder.path() / "a.pdf", 2));
        open_paths(area_scope(frames.app), testing::write_pdf(folder.path() / "b.pdf", 1));
        ASSERT_EQ(frames.app.documents.tabs.size(), 2u);
        // Edits go to the active tab, so it is set here rather than left to the opening; the tests
        // take a.pdf as their first target.
        frames.app.documents.active_tab = 0;
        frames.start();
    }
    // Every edit asked for from here on is held on its worker until let go.
    void hold() { held.emplace(frames.app); }
    bool running() const { return frames.app.editing.running_edit.has_value(); }
    // The deadline turns a stuck worker into a failed test instead of a hang. The condition is
    // checked before each frame, so no further frame runs once it holds.
    template <typename Done>
    bool frames_until(Done done) {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            frames.frame();
        }
        return false;
    }
    const engine::Session& session(std::size_t tab) {
        return *tab_session(frames.app.documents, tab);
    }
    // Takes the undo or the redo list alike. The undo list runs from the oldest step to the
    // newest.
    static std::vector<std::string> labels(const auto& steps) {
        std::vector<std::string> texts;
        for (const auto& step : steps) texts.push_back(step.label.text);
        return texts;
    }
    std::uint16_t rotation(std::uint64_t page) {
        return session(0).structure.inspected.pages[page].rotation;
    }

    const engine::DocumentEdit turn = engine::edits::RotatePages{{0}, 90};
    const engine::DocumentEdit title = engine::edits::SetInfo{"Title", "Queued"};
    const engine::DocumentEdit author = engine::edits::SetInfo{"Author", "Ada"};
    // Declared before the frames, so it is destroyed after them and the files outlive the App that
    // opened them.
    TestFolder folder;
    AppFrames frames;
    std::optional<testing::HeldEdits> held;  // let go before the App goes
};

TEST_F(QueuedEdits, AnEditAndAnUndoAskedForWhileOneRunsWaitAndLandInOrder) {
    std::vector<std::string> seen;
    // Notes the size of the undo history with each name, so `seen` shows both the order and what
    // had landed by then.
    const auto note = [&](std::string what) {
        seen.push_back(what + " " + std::to_string(session(0).undo.size()));
    };
    hold();
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), turn));
    ASSERT_TRUE(running());
    EXPECT_TRUE(
        apply_edit(edit_scope(frames.app), title, [&](const EditScope&) { note("title landed"); }));
    after_running_edit(edit_scope(frames.app), [&](const EditScope&) { note("after the title"); });
    // true asks for an undo; it is queued last, behind the title.
    undo_redo_step(edit_scope(frames.app), true);
    // Both returned with the turn still held: neither waited for it.
    ASSERT_TRUE(running());
    EXPECT_EQ(frames.app.editing.running_edit->label.text, "Rotate page");
    for (int i = 0; i < 3; ++i) frames.frame();
    EXPECT_TRUE(session(0).undo.empty()) << "the frames go on, nothing has landed";
    EXPECT_TRUE(seen.empty());

    held->let_go();
    ASSERT_TRUE(frames_until([&] { return !running(); }));
    // As if run one after another: the title went onto the turned page, and
    // the undo took the title back, not the turn.
    EXPECT_EQ(seen, (std::vector<std::string>{"title landed 2", "after the title 2"}));
    EXPECT_EQ(labels(session(0).undo), std::vector<std::string>{"Rotate page"});
    EXPECT_EQ(labels(session(0).redo), std::vector<std::string>{engine::history_label(title).text});
    EXPECT_EQ(rotation(0), 90);
    // The tab keeps its own list of pages beside the session's, and it has to follow the edit too.
    EXPECT_EQ(frames.app.documents.tabs[0].pages[0].rotation, 90);
    EXPECT_EQ(frames.app.notice.notice, "Undid " + tr_step_label(engine::history_label(title)));
}

TEST_F(QueuedEdits, ACancelOfTheRunningEditDropsThoseQueuedBehindIt) {
    // A step to take back, made before the hold.
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), engine::edits::RotatePages{{1}, 90}));
    // Checked with no frame in between: without the hold, this edit has landed by the time
    // apply_edit returns.
    ASSERT_EQ(rotation(1), 90);
    hold();
    bool ran = false;
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), turn));
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), title, [&](const EditScope&) { ran = true; }));
    undo_redo_step(edit_scope(frames.app), true);
    after_running_edit(edit_scope(frames.app), [&](const EditScope&) { ran = true; });
    // One for the other document, whose shape drawn for it waits meanwhile.
    DocumentTab& other = frames.app.documents.tabs[1];
    // Both records are filled before the edit is asked for, as a drawing tool would leave them, so
    // that the checks below can tell that the cancel cleared them.
    tool_record<CommentLayerState>(other).recent_shapes = {DrawnShape{{}, 0, 0, false}};
    tool_record<EditFollowUpRecord>(other).one_shot_tool = true;
    frames.app.documents.active_tab = 1;
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), author));
    frames.app.documents.active_tab = 0;

    // Sets the flag directly instead of clicking the button; the next frame acts on it.
    frames.app.editing.running_edit->work->cancel_button.cancel_requested = true;
    frames.frame();
    EXPECT_FALSE(running()) << "nothing queued starts after a cancel";
    // The 3 are the title, the undo and the author edit of the other document. The bare callback
    // given to after_running_edit is not counted.
    EXPECT_EQ(frames.app.notice.notice,
              "Rotate page was cancelled, with the 3 changes asked for after it; the document is "
              "unchanged");
    EXPECT_TRUE(tool_record<CommentLayerState>(frames.app.documents.tabs[1]).recent_shapes.empty());
    EXPECT_FALSE(tool_record<EditFollowUpRecord>(frames.app.documents.tabs[1]).one_shot_tool);

    held->let_go();
    // The cancelled edit is still held on its worker after the notice. It has to finish and leave
    // this list before the checks can show that its late result was thrown away.
    ASSERT_TRUE(frames_until([&] { return frames.app.editing.cancelled_edits.empty(); }));
    // One more frame gives anything still queued a chance to start and be caught.
    frames.frame();
    EXPECT_FALSE(ran);
    EXPECT_EQ(rotation(0), 0);
    EXPECT_EQ(rotation(1), 90) << "the undo went with the cancel";
    // This step is the turn of page 1 made before the hold; the cancelled turn has the same label
    // but left no step.
    EXPECT_EQ(labels(session(0).undo), std::vector<std::string>{"Rotate page"});
    EXPECT_TRUE(session(1).undo.empty());
}

TEST_F(QueuedEdits, ARefusedQueuedEditShowsItsNoticeWhenItComesAndTheNextStillLands) {
    hold();
    bool refused_landed = false;
    const engine::DocumentEdit refused = engine::edits::SetInfo{"", "x"};
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), turn));
    EXPECT_TRUE(apply_edit(edit_scope(frames.app), refused, [&](const EditScope&) {
        refused_landed = true;
    })) << "its refusal comes once its turn does";
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), title));
    frames.frame();
    const std::string failed = tr_step_label(engine::history_label(refused)) + " failed: ";
    // Another notice may be showing at this point; only the refusal must not be there yet.
    EXPECT_FALSE(frames.app.notice.notice && frames.app.notice.notice->starts_with(failed));

    held->let_go();
    ASSERT_TRUE(frames_until([&] { return !running(); }));
    ASSERT_TRUE(frames.app.notice.notice);
    // Only the start is compared, since the reason after it is the engine's own text.
    EXPECT_TRUE(frames.app.notice.notice->starts_with(failed)) << *frames.app.notice.notice;
    EXPECT_FALSE(refused_landed);
    // The refused edit left no step between the two that landed.
    EXPECT_EQ(labels(session(0).undo),
              (std::vector<std::string>{"Rotate page", engine::history_label(title).text}));
}

TEST_F(QueuedEdits, AQueuedEditOfADocumentClosedMeanwhileIsDropped) {
    hold();
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), turn));
    // The title and the undo are asked for while b.pdf is active, so they belong to the document
    // that is closed below.
    frames.app.documents.active_tab = 1;
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), title));
    undo_redo_step(edit_scope(frames.app), true);
    frames.app.documents.active_tab = 0;
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), author));
    // Cleared here so that the last check sees only what comes from the closing and the edits
    // after it.
    frames.app.notice.notice.reset();
    // Closes b.pdf while the turn of a.pdf is still held, so its two queued requests come up with
    // their document gone.
    close_tab(area_scope(frames.app), 1);

    held->let_go();
    ASSERT_TRUE(frames_until([&] { return !running(); }));
    ASSERT_EQ(frames.app.documents.tabs.size(), 1u);
    EXPECT_EQ(frames.app.documents.engine.sessions.size(), 1u);
    EXPECT_EQ(labels(session(0).undo),
              (std::vector<std::string>{"Rotate page", engine::history_label(author).text}))
        << "the open document's edits land behind it";
    EXPECT_FALSE(frames.app.notice.notice) << "the closed document's edit and undo say nothing";
}

// The turn adds one step. The first undo takes it back, the redo restores it and the second undo
// takes it again, so the rotation goes 90, 0, 90, 0. The third undo then finds an empty history
// and is the only one to give a notice.
TEST_F(QueuedEdits, UndoAndRedoCommandsAskedForWhileAnEditRunsTakeTheirTurnsInsteadOfBeingRefused) {
    hold();
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), turn));
    // Judged now, the history is empty: the turn has not landed, and no
    // step was undone yet to redo.
    EXPECT_TRUE(run_command(frames.app, "edit.undo"));
    EXPECT_TRUE(run_command(frames.app, "edit.redo"));
    EXPECT_TRUE(run_command(frames.app, "edit.undo"));
    EXPECT_TRUE(run_command(frames.app, "edit.undo")) << "one more than the history will hold";
    EXPECT_FALSE(frames.app.notice.notice) << "nothing was refused while the turn ran";

    held->let_go();
    ASSERT_TRUE(frames_until([&] { return !running(); }));
    EXPECT_EQ(rotation(0), 0) << "turned, undone, redone, undone";
    EXPECT_TRUE(session(0).undo.empty());
    EXPECT_EQ(labels(session(0).redo), std::vector<std::string>{"Rotate page"});
    EXPECT_EQ(frames.app.notice.notice, "Nothing to undo") << "the last undo's turn found none";

    // With nothing running, the command's own check refuses at once.
    frames.app.notice.notice.reset();
    EXPECT_FALSE(run_command(frames.app, "edit.undo"));
    EXPECT_EQ(frames.app.notice.notice, "Nothing to undo");
}

}  // namespace
}  // namespace ts::ui
