// Save and Save As writing on their worker: the frames go on while a save is
// held there, the document takes no edit until it has landed, the views of
// the saved file are read there too, and what waited for it (a close) goes
// on only once it has.
#include "ui/document_files/save_run.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/document_edit.hpp"
#include "engine/render_drawing.hpp"
#include "engine/session_refresh.hpp"
#include "renderpool/worker_thread.hpp"
#include "ui/app/app.hpp"
#include "ui/app/app_state.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/running_edit.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/testing/worker_gate.hpp"

namespace ts::ui {
namespace {

using namespace std::chrono_literals;

std::string written_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Waits for every running save to end, then lets a frame land them.
void land_saves(AppFrames& frames) {
    for (RunningSave& save : frames.app.files.saves.running)
        wait_for_tool_run(save.run, std::nullopt);
    frames.frame();
}

// A document with an edit not yet saved, whose saves wait at the gate
// before they make the bytes.
struct HeldSave : ::testing::Test {
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;
    std::shared_ptr<WorkerGate> gate = std::make_shared<WorkerGate>();
    ReleaseAtEnd release{*gate};
    std::string path;
    std::string original;

    void SetUp() override {
        path = testing::write_pdf(folder.path() / "doc.pdf", 2);
        original = written_text(path);
        open_paths(area_scope(app), path);
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::SetInfo{"Title", "Changed"}));
        frames.start();
        app.files.saves.frame_wait = kEditFrameWait;
        app.files.saves.worker_hook = [gate = gate] { gate->pass(); };
    }
    const engine::Session* session() const { return tab_session(app.documents, 0); }
    DocumentId id() const { return app.documents.tabs[0].document_id; }
    // Lets the held save end, and gives the render drawing it read ahead.
    std::shared_ptr<const engine::RenderDrawing> drawing_read_ahead() {
        gate->release();
        RunningSave& save = app.files.saves.running.at(0);
        wait_for_tool_run(save.run, std::nullopt);
        const std::optional<SaveOutcome>& outcome = save.run.shared->result;
        if (!outcome || !*outcome || !(*outcome)->views || !(*outcome)->views->read.views)
            return nullptr;
        return (*outcome)->views->read.views->drawing;
    }
    // The session's views are those a rebuild reading them anew makes.
    void expect_views_as_rebuilt() {
        engine::Session& landed = *session_of(app.documents, id());
        const inspect::StructureSummary summary = landed.structure.inspected;
        const cos::Bytes render = *landed.render_source;
        landed.render_drawing.reset();
        ASSERT_TRUE(engine::rebuild_session_views(landed, true));
        EXPECT_TRUE(summary == landed.structure.inspected);
        EXPECT_TRUE(render == *landed.render_source);
    }
    // The save has reached its worker, which is not this thread.
    void expect_held() {
        const auto saver = gate->reached_by(60s);
        ASSERT_TRUE(saver.has_value()) << "the frame saved";
        EXPECT_NE(*saver, std::this_thread::get_id());
    }
};

TEST_F(HeldSave, TheFramesGoOnWhileTheFileIsWrittenAndTheDocumentTakesNoEdit) {
    EXPECT_FALSE(save_tab_command(app.files.saves, area_scope(app), 0, false)) << "not written yet";
    expect_held();
    frames.frame();
    frames.frame();
    EXPECT_EQ(written_text(path), original);
    EXPECT_TRUE(session()->dirty);
    const auto now = std::chrono::steady_clock::now();
    EXPECT_FALSE(save_progress(app.files.saves, now)) << "a quick save shows no box";
    const std::optional<ProgressNotice> shown =
        save_progress(app.files.saves, now + kEditProgressDelay);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->message, "Saving doc.pdf…");
    EXPECT_FALSE(shown->cancellable);

    EXPECT_FALSE(apply_edit(edit_scope(app), engine::edits::SetInfo{"Title", "Later"}));
    EXPECT_EQ(app.notice.notice, "This document can't be changed while it is being saved.");
    undo(edit_scope(app), app.combine);
    EXPECT_EQ(session()->undo.size(), 1u) << "nor an undo";
    EXPECT_FALSE(save_tab_command(app.files.saves, area_scope(app), 0, false));
    EXPECT_EQ(app.files.saves.running.size(), 1u) << "a second Save starts nothing";
    const std::string elsewhere = (folder.path() / "other.pdf").string();
    EXPECT_FALSE(save_tab(app.files.saves, area_scope(app), id(), elsewhere, true));
    EXPECT_EQ(app.notice.notice, "Still saving doc.pdf. Save again in a moment.");

    gate->release();
    land_saves(frames);
    EXPECT_TRUE(app.files.saves.running.empty());
    EXPECT_EQ(app.notice.notice, "Saved doc.pdf");
    EXPECT_FALSE(session()->dirty);
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    const std::string saved = written_text(path);
    EXPECT_TRUE(saved.starts_with(original)) << "an update is appended";
    EXPECT_NE(saved.find("Changed"), std::string::npos);
    EXPECT_EQ(saved.find("Later"), std::string::npos);
    EXPECT_EQ(session()->undo.size(), 1u) << "the history goes on across the save";
    EXPECT_TRUE(apply_edit(edit_scope(app), engine::edits::SetInfo{"Title", "Later"}));
}

TEST_F(HeldSave, TheLandingInstallsTheViewsTheWorkerReadOfTheSavedFile) {
    EXPECT_FALSE(save_tab_command(app.files.saves, area_scope(app), 0, false));
    expect_held();
    frames.frame();
    const std::shared_ptr<const engine::RenderDrawing> drawing = drawing_read_ahead();
    ASSERT_TRUE(drawing) << "the worker read no views";
    frames.frame();
    EXPECT_EQ(app.notice.notice, "Saved doc.pdf");
    EXPECT_FALSE(session()->dirty);
    EXPECT_TRUE(session()->render_drawing == drawing) << "the landing read the views itself";
    EXPECT_EQ(session()->structure.inspected.title, "Changed");
    expect_views_as_rebuilt();
}

// The render drawing the worker followed was replaced meanwhile (a new
// trusted list draws the pages anew): the landing reads the views itself.
TEST_F(HeldSave, ALandingAfterTheViewsChangedMeanwhileReadsThemItself) {
    EXPECT_FALSE(save_tab_command(app.files.saves, area_scope(app), 0, false));
    expect_held();
    (void)engine::change_trusted_certificates(app.documents.engine, {});
    const std::shared_ptr<const engine::RenderDrawing> drawing = drawing_read_ahead();
    ASSERT_TRUE(drawing);
    frames.frame();
    EXPECT_EQ(app.notice.notice, "Saved doc.pdf");
    EXPECT_FALSE(session()->dirty);
    ASSERT_TRUE(session()->render_drawing);
    EXPECT_TRUE(session()->render_drawing != drawing);
    EXPECT_EQ(session()->structure.inspected.title, "Changed");
    expect_views_as_rebuilt();
}

TEST_F(HeldSave, AClosingTabThatSavesFirstClosesOnceTheSaveHasLanded) {
    app.requests.pending_close = PendingClose{PendingClose::Target::Tab, id()};
    finish_pending_close(app.files.saves, area_scope(app), frames.shell.context(), 1,
                         collect_session(app));
    expect_held();
    frames.frame();
    EXPECT_EQ(app.documents.tabs.size(), 1u) << "the tab waits for its save";
    // Asked again meanwhile, the close waits for the same save.
    app.requests.pending_close = PendingClose{PendingClose::Target::Tab, id()};
    finish_pending_close(app.files.saves, area_scope(app), frames.shell.context(), 1,
                         collect_session(app));
    EXPECT_EQ(app.files.saves.running.size(), 1u);

    gate->release();
    land_saves(frames);
    EXPECT_TRUE(app.documents.tabs.empty());
    EXPECT_NE(written_text(path).find("Changed"), std::string::npos);
}

TEST_F(HeldSave, AFailedWriteIsReportedAndTheDocumentStaysOpenAndChanged) {
    app.requests.pending_close = PendingClose{PendingClose::Target::Tab, id()};
    finish_pending_close(app.files.saves, area_scope(app), frames.shell.context(), 1,
                         collect_session(app));
    expect_held();
    // A file without write bits is refused even to root.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    gate->release();
    land_saves(frames);
    chmod(path.c_str(), 0644);
    ASSERT_TRUE(app.notice.notice);
    EXPECT_TRUE(app.notice.notice->starts_with("Couldn't save " + path + ": "))
        << *app.notice.notice;
    ASSERT_EQ(app.documents.tabs.size(), 1u) << "the close is dropped";
    EXPECT_TRUE(session()->dirty);
    EXPECT_EQ(written_text(path), original);
    EXPECT_TRUE(apply_edit(edit_scope(app), engine::edits::SetInfo{"Title", "Again"}));
}

// A save that gets none of the program's worker threads says why and that
// a later try may succeed, never a bare "Resource temporarily unavailable";
// the document stays changed and the next Save writes it.
TEST_F(HeldSave, ASaveThatGetsNoThreadSaysWhyAndTheNextOneWrites) {
    gate->release();
    // The pages drawn first: a render worker that ended after the set was
    // filled would give its thread to the save.
    ASSERT_EQ(frames.settled_picture_fault(), std::nullopt);
    std::promise<void> release_threads;
    std::shared_future<void> released = release_threads.get_future().share();
    std::vector<renderpool::WorkerThread> busy;
    while (auto thread = renderpool::start_worker_thread("busy", [released] { released.wait(); }))
        busy.push_back(std::move(*thread));
    EXPECT_FALSE(save_tab_command(app.files.saves, area_scope(app), 0, false));
    land_saves(frames);
    release_threads.set_value();
    EXPECT_EQ(app.notice.notice, "Couldn't save doc.pdf: all " +
                                     std::to_string(renderpool::worker_thread_limit()) +
                                     " worker threads are busy; try again when one of them has "
                                     "finished");
    EXPECT_TRUE(session()->dirty);
    EXPECT_EQ(written_text(path), original);
    for (const auto& thread : busy) thread.wait();
    save_tab_command(app.files.saves, area_scope(app), 0, false);
    land_saves(frames);
    EXPECT_EQ(app.notice.notice, "Saved doc.pdf");
    EXPECT_NE(written_text(path).find("Changed"), std::string::npos);
}

TEST_F(HeldSave, ADocumentClosedWhileItsSaveRunsIsStillWritten) {
    EXPECT_FALSE(save_tab_command(app.files.saves, area_scope(app), 0, false));
    expect_held();
    close_tab(area_scope(app), 0);
    frames.frame();
    gate->release();
    land_saves(frames);
    EXPECT_EQ(app.notice.notice, "Saved doc.pdf");
    EXPECT_NE(written_text(path).find("Changed"), std::string::npos);
}

TEST(SaveRun, QuittingWhileASaveRunsWaitsForItsWrite) {
    TestFolder folder;
    const std::string path = testing::write_pdf(folder.path() / "doc.pdf", 2);
    const std::string original = written_text(path);
    auto gate = std::make_shared<WorkerGate>();
    {
        auto app = std::make_unique<App>(default_app());
        open_paths(area_scope(*app), path);
        ASSERT_TRUE(apply_edit(edit_scope(*app), engine::edits::SetInfo{"Title", "Changed"}));
        app->files.saves.frame_wait = kEditFrameWait;
        app->files.saves.worker_hook = [gate] { gate->pass(); };
        EXPECT_FALSE(save_tab_command(app->files.saves, area_scope(*app), 0, false));
        ASSERT_TRUE(gate->reached_by(60s));
        gate->release();
        app.reset();
    }
    const std::string saved = written_text(path);
    EXPECT_TRUE(saved.starts_with(original));
    EXPECT_NE(saved.find("Changed"), std::string::npos);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u) << "no temporary file is left";
}

}  // namespace
}  // namespace ts::ui
