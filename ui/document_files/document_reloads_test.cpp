// A changed file's new version and Revert's saved version are opened on a
// worker while the frames go on; the frame puts the result in only while
// it still applies.
#include "ui/document_files/document_reloads.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/document_files/watched_files.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/running_edit.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/finished_reloads.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/testing/worker_gate.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Kind = ReloadOrder::Kind;

struct Reloads : ::testing::Test {
    TestFolder folder;
    fs::path path = folder.path() / "a.pdf";
    AppFrames frames;
    App& app = frames.app;
    engine::DocumentId id = 0;

    void SetUp() override {
        // Only the runs the tests start: the watcher stays out of it.
        app.user_settings.reload_changed_files = false;
        frames.start();
        open_document();
    }
    // A saved two-page document in the one tab, the active one.
    void open_document() {
        while (!app.documents.tabs.empty()) close_tab(area_scope(app), 0);
        testing::write_pdf(path, 2);
        const auto opened = engine::open_session_guarded(
            app.documents.engine, "a.pdf", path.string(),
            std::make_shared<const cos::Bytes>(testing::pdf_bytes(2)), std::nullopt);
        ASSERT_TRUE(opened);
        id = *opened;
        app.documents.tabs.push_back(
            new_tab(id, session_pages(session()), app.documents.default_view));
        app.documents.active_tab = 0;
    }
    // The runs wait at the gate.
    void hold_at(WorkerGate& gate) {
        app.files.reloads.run_hook = [&gate] { gate.pass(); };
    }
    engine::Session& session() { return *session_of(app.documents, id); }
    std::uint64_t pages() { return session_pages(session()).size(); }
    void rotate() {
        ASSERT_TRUE(engine::apply_to_document(app.documents.engine, id,
                                              engine::edits::RotatePages{{0}, 90}));
    }
    // Starts the kind's run: a new three-page version for the watcher's
    // report (of a document without changes) and for the banner's Reload
    // (over a change it drops; written to the file), the saved version
    // for Revert (of a change).
    void start(Kind kind) {
        if (kind != Kind::Report) rotate();
        testing::write_pdf(path, 3);
        if (kind == Kind::Report)
            reload_tab_from_bytes(app.files.reloads, area_scope(app), 0,
                                  std::make_shared<const cos::Bytes>(testing::pdf_bytes(3)));
        if (kind == Kind::Request)
            start_reload(app.files.reloads, area_scope(app),
                         {id, Kind::Request, nullptr, std::nullopt});
        if (kind == Kind::Revert) revert_to_saved(app.files.reloads, area_scope(app));
    }
};

const struct {
    const char* what;
    Kind kind;
} kKinds[] = {{"report", Kind::Report}, {"request", Kind::Request}, {"revert", Kind::Revert}};

TEST_F(Reloads, TheRunGoesOnAWorkerWhileTheFramesGoOnAndTheResultLands) {
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.what);
        open_document();
        WorkerGate gate;
        const ReleaseAtEnd release{gate};
        hold_at(gate);
        start(k.kind);
        const std::uint64_t edits = session().undo.size();
        const auto worker = gate.reached_by(60s);
        ASSERT_TRUE(worker.has_value());
        EXPECT_NE(*worker, std::this_thread::get_id());
        for (int i = 0; i < 3; ++i) frames.frame();
        EXPECT_EQ(pages(), 2u) << "nothing lands while the worker is held";
        EXPECT_EQ(session().undo.size(), edits);
        EXPECT_FALSE(reload_progress(app.files.reloads, std::chrono::steady_clock::now()))
            << "a quick reload shows nothing";
        const auto shown = reload_progress(app.files.reloads,
                                           std::chrono::steady_clock::now() + kEditProgressDelay);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->message, "Reloading a.pdf…");

        // The document takes no edit meanwhile: the result would drop it.
        EXPECT_FALSE(apply_edit(edit_scope(app), engine::edits::RotatePages{{1}, 90}));
        EXPECT_EQ(app.notice.notice, "This document can't be changed while it is being reloaded.");
        EXPECT_EQ(session().undo.size(), edits);

        gate.release();
        testing::finish_reloads(app);
        EXPECT_TRUE(session().undo.empty());
        EXPECT_FALSE(session().dirty);
        if (k.kind == Kind::Revert) {
            EXPECT_EQ(app.notice.notice, "Reverted to the last saved version");
            EXPECT_EQ(pages(), 2u);
        } else {
            EXPECT_EQ(pages(), 3u);
            EXPECT_EQ(app.documents.tabs[0].view.page_count, 3u);
        }
        EXPECT_FALSE(reload_progress(app.files.reloads, std::chrono::steady_clock::now() + 1h));
    }
}

TEST_F(Reloads, AClosedDocumentDropsTheResult) {
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.what);
        open_document();
        WorkerGate gate;
        const ReleaseAtEnd release{gate};
        hold_at(gate);
        start(k.kind);
        ASSERT_TRUE(gate.reached_by(60s));
        close_tab(area_scope(app), 0);
        app.notice.notice.reset();
        gate.release();
        testing::finish_reloads(app);
        frames.frame();
        EXPECT_FALSE(session_of(app.documents, id));
        EXPECT_TRUE(app.documents.tabs.empty());
        EXPECT_FALSE(app.notice.notice) << "nothing to say about a closed document";
    }
}

// An edit that landed while the worker ran (one started before the run,
// or a script's) is not thrown away: a new version leaves the tab offering
// it, a revert says it did not happen.
TEST_F(Reloads, AnEditMeanwhileKeepsTheDocument) {
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.what);
        open_document();
        WorkerGate gate;
        const ReleaseAtEnd release{gate};
        hold_at(gate);
        start(k.kind);
        ASSERT_TRUE(gate.reached_by(60s));
        rotate();
        const std::uint64_t edits = session().undo.size();
        gate.release();
        testing::finish_reloads(app);
        EXPECT_EQ(session().undo.size(), edits);
        EXPECT_EQ(pages(), 2u);
        EXPECT_TRUE(session().dirty);
        if (k.kind == Kind::Revert) {
            EXPECT_EQ(app.notice.notice, "a.pdf changed meanwhile and was not reverted");
        } else {
            EXPECT_TRUE(app.documents.tabs[0].changed_on_disk);
        }
    }
}

TEST_F(Reloads, ANewVersionThatDoesNotOpenKeepsTheOldSession) {
    const std::uint64_t edit_count = session().edit_count;
    reload_tab_from_bytes(app.files.reloads, area_scope(app), 0,
                          std::make_shared<const cos::Bytes>(cos::Bytes{'x'}));
    testing::finish_reloads(app);
    ASSERT_TRUE(app.notice.notice);
    EXPECT_TRUE(app.notice.notice->starts_with("Couldn't reload a.pdf: ")) << *app.notice.notice;
    EXPECT_EQ(pages(), 2u);
    EXPECT_EQ(session().edit_count, edit_count) << "the old session stays as it was";
}

// Versions reported while a reload runs wait for it, the newest only.
TEST_F(Reloads, ChangesDuringAReloadStartAnotherAfterItWithTheNewestBytes) {
    WorkerGate gate;
    const ReleaseAtEnd release{gate};
    hold_at(gate);
    reload_tab_from_bytes(app.files.reloads, area_scope(app), 0,
                          std::make_shared<const cos::Bytes>(testing::pdf_bytes(3)));
    ASSERT_TRUE(gate.reached_by(60s));
    reload_tab_from_bytes(app.files.reloads, area_scope(app), 0,
                          std::make_shared<const cos::Bytes>(testing::pdf_bytes(4)));
    reload_tab_from_bytes(app.files.reloads, area_scope(app), 0,
                          std::make_shared<const cos::Bytes>(testing::pdf_bytes(5)));
    EXPECT_EQ(app.files.reloads.running.size(), 1u);
    ASSERT_EQ(app.files.reloads.waiting.size(), 1u);
    EXPECT_EQ(app.files.reloads.waiting[0].bytes->size(), testing::pdf_bytes(5).size());
    gate.release();
    testing::finish_reloads(app);
    EXPECT_EQ(pages(), 5u);
    EXPECT_TRUE(app.files.reloads.waiting.empty());
}

// The banner's Reload reads the file on the worker, its stamp just before
// its bytes: the version known afterwards is the one that was read.
TEST_F(Reloads, TheRequestKnowsTheVersionItRead) {
    WorkerGate gate;
    const ReleaseAtEnd release{gate};
    hold_at(gate);
    start_reload(app.files.reloads, area_scope(app), {id, Kind::Request, nullptr, std::nullopt});
    ASSERT_TRUE(gate.reached_by(60s));
    const fs::path temporary = path.string() + ".tmp";
    testing::write_pdf(temporary, 4);
    fs::last_write_time(temporary, fs::file_time_type::clock::now() + 5s);
    fs::rename(temporary, path);
    gate.release();
    testing::finish_reloads(app);
    EXPECT_EQ(pages(), 4u);
    EXPECT_EQ(app.file_watcher.known_stamps.at(id), read_path_stamp(path.string()));
    EXPECT_FALSE(file_changed_on_disk(app.file_watcher, id, path.string()));
}

}  // namespace
}  // namespace ts::ui
