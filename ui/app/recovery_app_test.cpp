// The autosave and the start-up offer of a running App: snapshots follow the
// session's bytes, are written off the interface thread, fail and heal, go
// with saves, closes and a clean quit (also while one is being written), and
// a large document comes back through the recovery prompt's Recover.
#include "ui/recovery/recovery_app.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/engine.hpp"
#include "ui/app/app.hpp"
#include "ui/app/dialog_outcome_step.hpp"
#include "ui/app/frame_logic.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/recovery_prompt.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/shell/fake_shell.hpp"
#include "ui/testing/log_lines.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/testing/worker_gate.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;
using testing::take_results_until;
using testing::write_pdf;

// A file that cannot be opened reads as empty, so a missing snapshot shows up as a failed
// comparison with the session's bytes.
std::vector<std::uint8_t> file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One open two-page document and a recovery store in a fresh folder. Snapshots are written on
// another thread, so a test has to wait through written() before it looks at the files, unless it
// holds the writer on purpose.
struct Autosave : ::testing::Test {
    TestFolder folder;
    fs::path recovery = folder.path() / "Recovery";
    App app = default_app();

    void SetUp() override {
        open_paths(area_scope(app), write_pdf(folder.path() / "a.pdf", 2));
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        // Hands the store to the App as well as looking for old snapshots. The folder is new, so
        // the store is set and no prompt is asked for.
        offer_recovery(area_scope(app), RecoveryStore{recovery});
        ASSERT_TRUE(app.recovery.store);
        ASSERT_FALSE(app.requests.dialog) << "nothing to offer";
    }
    engine::Session& session() {
        return *engine::find_session(app.documents.engine, app.documents.tabs[0].document_id);
    }
    // The change used throughout to put the session ahead of its last snapshot.
    bool rotate() {
        return apply_edit(edit_scope(app),
                          engine::DocumentEdit{engine::edits::RotatePages{{0}, 90}});
    }
    // Until the writer has done what it was handed (at most 60 s).
    bool written() {
        // Takes worker results while it waits, and gives false if the writer is still busy at the
        // limit, which the callers assert on.
        return take_results_until(app, [&] { return !app.recovery.writer->busy(); });
    }
    // One autosave round carried through to the disk. A test that holds the writer calls
    // autosave_dirty_documents itself, since this would sit waiting for a write that cannot end.
    void autosave() {
        autosave_dirty_documents(app.recovery, app.documents.engine);
        ASSERT_TRUE(written());
    }
    // The hook keeps a reference to the gate, so no write may start once the gate has gone out of
    // scope.
    void hold_writes(WorkerGate& gate) {
        app.recovery.writer->write_hook = [&gate] { gate.pass(); };
    }
    // Looks the key up with at(), which throws when the first tab's document has none. Call it
    // after an autosave has given the document a key, and before a save or close takes the key
    // away.
    fs::path snapshot(std::string_view extension) {
        return recovery /
               (app.recovery.keys.at(app.documents.tabs[0].document_id) + std::string(extension));
    }
};

TEST_F(Autosave, SnapshotsHoldTheSessionsBytesOncePerChange) {
    testing::LogLines log;
    // Nothing has been edited yet, so this round must not even give the document a key.
    autosave();
    EXPECT_TRUE(app.recovery.keys.empty()) << "an unchanged document is not written";

    ASSERT_TRUE(rotate());
    autosave();
    ASSERT_EQ(app.recovery.keys.size(), 1u);
    EXPECT_EQ(file_bytes(snapshot(".pdf")), *session().file_bytes);
    const auto meta = recovery_meta_from_json([&] {
        auto b = file_bytes(snapshot(".json"));
        return std::string(b.begin(), b.end());
    }());
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->name, "a.pdf");
    EXPECT_EQ(meta->path, (folder.path() / "a.pdf").string());
    // The snapshot names the lock of the store that wrote it, which ties it to the running
    // instance.
    EXPECT_EQ(meta->instance, app.recovery.store->lock_name());
    EXPECT_FALSE(meta->encrypted);
    const auto written = log.with("recovery snapshot of a.pdf written");
    ASSERT_EQ(written.size(), 1u) << "once, for the one change";
    EXPECT_TRUE(written[0].starts_with("info tessolan::recovery: ")) << written[0];

    // With the file deleted by hand, a needless second write would give itself away by bringing it
    // back.
    fs::remove(snapshot(".pdf"));
    autosave();
    EXPECT_FALSE(fs::exists(snapshot(".pdf"))) << "no rewrite without a change";

    // The key names the files, so keeping it means a later snapshot replaces the earlier one
    // instead of adding a second pair.
    const std::string key = app.recovery.keys.begin()->second;
    ASSERT_TRUE(rotate());
    autosave();
    EXPECT_EQ(app.recovery.keys.begin()->second, key) << "later changes keep the key";
    EXPECT_EQ(file_bytes(snapshot(".pdf")), *session().file_bytes);
}

TEST_F(Autosave, AFailedWriteIsRetriedOnceTheFolderIsBack) {
    ASSERT_TRUE(rotate());
    autosave();
    // Worked out before the folder is moved, to check at the end that the lock came back with it.
    const fs::path lock = recovery / *app.recovery.store->lock_name();
    fs::rename(recovery, folder.path() / "aside");
    // An ordinary file in the folder's place makes every write below that path fail, without
    // depending on permissions.
    std::ofstream(recovery) << "a file where the folder was";
    ASSERT_TRUE(rotate());
    // Started after the first, successful autosave, so the one line expected below can only come
    // from the failed round.
    testing::LogLines log;
    autosave();
    EXPECT_TRUE(fs::is_regular_file(recovery)) << "the write failed";
    const auto failed = log.with("autosave");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(failed[0].starts_with("warn tessolan::recovery: autosave failed: a.pdf: "))
        << failed[0];

    fs::remove(recovery);
    fs::rename(folder.path() / "aside", recovery);
    // No edit comes before this round. The failed write must have left the change marked as still
    // to be written, or nothing would be handed over here.
    autosave();
    EXPECT_EQ(file_bytes(snapshot(".pdf")), *session().file_bytes)
        << "the newest changes are in the snapshot without another edit";
    EXPECT_TRUE(fs::exists(lock));
}

TEST_F(Autosave, SavesClosesAndACleanQuitRemoveTheSnapshots) {
    ASSERT_TRUE(rotate());
    autosave();
    // Both paths are taken now because the save removes the key they are built from.
    const fs::path pdf = snapshot(".pdf"), json = snapshot(".json");
    // The clean-up is told that a tab is unsaved and must then leave the files alone; the same
    // call further down, with nothing unsaved, removes them.
    clear_recovery_when_clean(app.recovery, any_tab_unsaved(app.documents));
    EXPECT_TRUE(fs::exists(pdf)) << "a tab still has unsaved changes";

    // The save removes the snapshot by itself, with no call to clear_recovery_when_clean.
    ASSERT_TRUE(save_tab_command(app.files.saves, area_scope(app), 0, false));
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(fs::exists(json));
    EXPECT_TRUE(app.recovery.keys.empty());

    ASSERT_TRUE(rotate());
    autosave();
    const fs::path again = snapshot(".pdf");
    // Clearing the flag by hand makes any_tab_unsaved false without a save, so the removal that
    // follows is the clean-up's own work.
    session().dirty = false;
    clear_recovery_when_clean(app.recovery, any_tab_unsaved(app.documents));
    EXPECT_FALSE(fs::exists(again));
    EXPECT_TRUE(app.recovery.keys.empty());

    ASSERT_TRUE(rotate());
    autosave();
    const fs::path closed = snapshot(".pdf");
    close_tab(area_scope(app), 0);
    EXPECT_FALSE(fs::exists(closed));
}

// The frame hands the snapshot over and goes on; a tick while it is being
// written leaves the newer change for the next round.
TEST_F(Autosave, AFrameGoesOnWhileASnapshotIsWrittenAndItLandsWhenLetGo) {
    WorkerGate gate;
    // Declared after the gate and so destroyed before it, which lets it still reach the gate when
    // an ASSERT leaves the test early.
    ReleaseAtEnd released{gate};
    hold_writes(gate);
    ASSERT_TRUE(rotate());
    // Shares ownership of the bytes as they are after the first rotation, so they can still be
    // compared once the second rotation has given the session new ones.
    const cos::SharedBytes first = session().file_bytes;
    run_timers_and_autosave(app, 60.0);
    const auto writer = gate.reached_by(std::chrono::seconds(20));
    ASSERT_TRUE(writer) << "the snapshot is being written";
    // The write hook ran on a thread other than the test's, which proves that the frame did not do
    // the writing itself.
    EXPECT_NE(*writer, std::this_thread::get_id());
    EXPECT_FALSE(fs::exists(snapshot(".pdf")));

    ASSERT_TRUE(rotate());
    run_timers_and_autosave(app, 120.0);
    // The two counts differ while the session holds an edit that no snapshot has taken. The
    // skipped round must leave them so, or the second rotation would never be written.
    EXPECT_NE(session().recovery_count, session().edit_count) << "skipped while the write runs";
    gate.release();
    ASSERT_TRUE(written());
    // The file holds the bytes handed over at the first tick, not the newer ones the session had
    // by the time the write went on.
    EXPECT_EQ(file_bytes(snapshot(".pdf")), *first);

    // With the writer free again, this tick picks up the second rotation without another edit.
    run_timers_and_autosave(app, 180.0);
    ASSERT_TRUE(written());
    EXPECT_EQ(file_bytes(snapshot(".pdf")), *session().file_bytes);
}

// A document closed, or a clean quit, while its snapshot is being written:
// the files go after the write, and dropping the writer at exit finishes
// what it was handed first.
TEST_F(Autosave, ARemovalWaitsForTheWriteBeforeIt) {
    // The close pass comes first and leaves the writer in place for the quit pass, which then
    // drops it.
    for (const bool quitting : {false, true}) {
        SCOPED_TRACE(quitting ? "quit" : "close");
        // The close pass ends with no tab open, so the quit pass needs a document of its own.
        if (app.documents.tabs.empty())
            open_paths(area_scope(app), write_pdf(folder.path() / "b.pdf", 1));
        WorkerGate gate;
        ReleaseAtEnd released{gate};
        hold_writes(gate);
        ASSERT_TRUE(rotate());
        // Handed over without waiting: the gate holds the write, and the test goes on only when
        // the writer has reached it.
        autosave_dirty_documents(app.recovery, app.documents.engine);
        ASSERT_TRUE(gate.reached_by(std::chrono::seconds(20)));
        // Taken while the key still exists; both the close and the quit remove it.
        const fs::path pdf = snapshot(".pdf"), json = snapshot(".json");
        if (quitting) {
            session().dirty = false;
            clear_recovery_when_clean(app.recovery, any_tab_unsaved(app.documents));
        } else {
            close_tab(area_scope(app), 0);
        }
        // The key goes at once, even though the write is still held. Only the files have to wait
        // for it.
        EXPECT_TRUE(app.recovery.keys.empty());
        gate.release();
        if (quitting)
            app.recovery.writer.reset();
        else
            ASSERT_TRUE(written());
        EXPECT_FALSE(fs::exists(pdf));
        EXPECT_FALSE(fs::exists(json));
        // The writer outlives this pass when the document was closed, but the gate does not, so
        // the hook must go before the next pass.
        if (app.recovery.writer) app.recovery.writer->write_hook = nullptr;
    }
}

// Copies of a store share one lock file, and it is deleted when the last of them lets go. Here
// that is the assignment of an empty store over the copy.
TEST_F(Autosave, DroppingTheStoreReleasesTheLock) {
    const fs::path lock = recovery / *app.recovery.store->lock_name();
    EXPECT_TRUE(fs::exists(lock));
    RecoveryStore copy = *app.recovery.store;
    app.recovery.store.reset();
    EXPECT_TRUE(fs::exists(lock)) << "a copy still shares it";
    copy = RecoveryStore{};
    EXPECT_FALSE(fs::exists(lock));
}

// A document past the 128 MiB limit of files the user opens: one page and
// a large stream that nothing refers to.
std::vector<std::uint8_t> large_pdf(std::size_t padding) {
    // Catalog and page tree get their numbers before their contents, because the page has to name
    // its parent and the tree has to list the page.
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int content = pdf.add_stream("", "0 0 1 rg 20 20 100 50 re f");
    const int page =
        pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                " 0 R /MediaBox [0 0 200 100] /Contents " + std::to_string(content) + " 0 R >>");
    pdf.add_stream("", std::string(padding, 'x'));
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    return pdf.finish(catalog);
}

TEST(Recovering, ALargeDocumentComesBackThroughRecover) {
    TestFolder folder;
    const fs::path recovery = folder.path() / "Recovery";
    // 130 MiB is 136,314,880 bytes, 2 MiB more than the limit of 134,217,728, so an opening that
    // applied the limit to snapshots would fail here.
    const std::vector<std::uint8_t> bytes = large_pdf(130u << 20);
    ASSERT_GT(bytes.size(), 130u << 20);
    {
        // Its lock goes with it, as the system drops a killed process's.
        App crashed = default_app();
        crashed.recovery.store = RecoveryStore{recovery};
        // The session is put together by hand instead of being opened from a file, which the size
        // limit would stand in the way of.
        auto& session = crashed.documents.engine.sessions.emplace_back();
        session.id = 4;
        session.file_name = "Big.pdf";
        session.file_bytes = std::make_shared<const cos::Bytes>(bytes);
        session.dirty = true;
        // One edit and the dirty flag make the document due for a snapshot, as a real edit would.
        session.edit_count = 1;
        // Not waited for here. The App goes out of scope at the end of this block, and its writer
        // finishes what it was handed, so the snapshot is whole before the second App looks for
        // it.
        autosave_dirty_documents(crashed.recovery, crashed.documents.engine);
        ASSERT_EQ(crashed.recovery.keys.size(), 1u);
        // Ends without the clean quit, as a crash would.
        crashed.recovery.keys.clear();
    }

    FakeShell shell;
    App app = default_app();
    app.gui_context = shell.context().shared_from_this();
    testing::LogLines log(base::LogLevel::info);
    offer_recovery(area_scope(app), RecoveryStore{recovery});
    ASSERT_EQ(app.recovery.candidates.size(), 1u);
    ASSERT_TRUE(app.requests.dialog);
    EXPECT_EQ(app.requests.dialog->kind, Dialog::Recovery);
    // A copy, because the choice empties the candidates and the key is needed afterwards.
    const RecoveryMeta offered = app.recovery.candidates[0];
    EXPECT_EQ(offered.name, "Big.pdf");

    recover_chosen_documents(area_scope(app), {"not-offered"});
    EXPECT_EQ(app.recovery.candidates.size(), 1u) << "a key not on offer does nothing";
    // As the dialog's frame does: the box closes, then the choice applies.
    app.requests.dialog.reset();
    apply_recovery_choice(app.recovery, area_scope(app), RecoveryChoice::Recover);
    EXPECT_TRUE(app.recovery.candidates.empty());
    // Recovering reports its result later, so worker results are taken until the tab appears; on
    // failure the notice tells why.
    ASSERT_TRUE(take_results_until(app, [&] { return !app.documents.tabs.empty(); }))
        << app.notice.notice.value_or("");
    const engine::Session* session = tab_session(app.documents, 0);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->file_bytes->size(), bytes.size());
    EXPECT_EQ(log.with("tessolan::recovery"),
              (std::vector<std::string>{
                  "info tessolan::recovery: recovery snapshot of Big.pdf found",
                  "info tessolan::recovery: recovering Big.pdf from its snapshot"}));
    // Recovered work has not been saved to a file of the user's yet, so it must count as unsaved.
    EXPECT_TRUE(session->dirty);
    // The document goes on under the key it was offered with, so its next snapshot replaces the
    // old files instead of leaving them behind.
    EXPECT_EQ(app.recovery.keys.at(app.documents.tabs[0].document_id), offered.key);

    autosave_dirty_documents(app.recovery, app.documents.engine);
    // The snapshot is still there in full size after Recover, so the changes would survive a
    // second crash before the user saves.
    EXPECT_EQ(fs::file_size(recovery / (offered.key + ".pdf")), bytes.size())
        << "the recovered bytes are not written again";
}

// A stop by the system (a stop signal, the session ending) snapshots the
// unsaved changes and notes it; the next start says so plainly, once. A
// crash leaves no note and keeps the crash wording.
TEST(Recovering, AStopByTheSystemIsToldApartFromACrash) {
    // Both passes build the same unsaved session; the only difference is which function writes the
    // snapshot, so the wording must follow from that.
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped" : "crashed");
        TestFolder folder;
        const fs::path recovery = folder.path() / "Recovery";
        {
            App ending = default_app();
            ending.recovery.store = RecoveryStore{recovery};
            auto& session = ending.documents.engine.sessions.emplace_back();
            session.id = 4;
            session.file_name = "Notes.pdf";
            const std::vector<std::uint8_t> bytes = testing::pdf_bytes();
            session.file_bytes = std::make_shared<const cos::Bytes>(bytes.begin(), bytes.end());
            session.dirty = true;
            session.edit_count = 1;
            if (stopped) {
                keep_recovery_for_stop(ending.recovery, ending.documents.engine);
            } else {
                autosave_dirty_documents(ending.recovery, ending.documents.engine);
            }
            ending.recovery.keys.clear();
        }
        App app = default_app();
        offer_recovery(area_scope(app), RecoveryStore{recovery});
        ASSERT_EQ(app.recovery.candidates.size(), 1u);
        EXPECT_EQ(app.recovery.candidates[0].name, "Notes.pdf");
        EXPECT_EQ(app.recovery.stopped_by_signal, stopped);
        EXPECT_EQ(std::string(recovery_prompt_text(app.recovery)),
                  stopped ? "Tessolan was closed by the system (it was stopped, or you logged "
                            "out) before these documents were saved. Their changes were kept:"
                          : "Tessolan didn't shut down normally. These documents had changes "
                            "that were autosaved:");
    }
}

TEST(Recovering, DiscardRemovesTheOfferedFiles) {
    TestFolder folder;
    // Used just to put two snapshots in the folder; the App gets a second store over the same
    // folder.
    const RecoveryStore store{folder.path()};
    const std::vector<std::uint8_t> bytes = testing::pdf_bytes();
    for (const char* key : {"1-1-1", "2-2-2"})
        ASSERT_TRUE(write_recovery_snapshot(store, {key, "D.pdf", {}, 9, false, {}}, bytes));
    App app = default_app();
    offer_recovery(area_scope(app), RecoveryStore{folder.path()});
    ASSERT_EQ(app.recovery.candidates.size(), 2u);
    testing::LogLines log(base::LogLevel::info);
    apply_recovery_choice(app.recovery, area_scope(app), RecoveryChoice::Discard);
    EXPECT_EQ(log.with("discarded").size(), 2u);
    EXPECT_TRUE(app.recovery.candidates.empty());
    // One file of each pair is checked, the document of the first and the description of the
    // second.
    EXPECT_FALSE(fs::exists(folder.path() / "1-1-1.pdf"));
    EXPECT_FALSE(fs::exists(folder.path() / "2-2-2.json"));
    EXPECT_TRUE(app.documents.tabs.empty());
}

}  // namespace
}  // namespace ts::ui
