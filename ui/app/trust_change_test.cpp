// A change of the trusted certificates, an undo or redo, a save or a revert,
// with a signed file open: the signatures are checked again on a thread of
// their own, the interface shows them as pending meanwhile and is woken with
// the verdict.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "sign/verify_signatures.hpp"
#include "ui/app/app.hpp"
#include "ui/app/main_area.hpp"
#include "ui/canvas/signature_marks.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/crop/camera_cleanup_record.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/document_files/watched_files.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/camera_cleanup.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/ocr_ui/ocr_run.hpp"
#include "ui/sign_ui/certificate_actions.hpp"
#include "ui/sign_ui/testing/signed_files.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/finished_reloads.hpp"
#include "ui/testing/inspector_frames.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/testing/worker_gate.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {
namespace {

constexpr auto kLongest = std::chrono::seconds(60);

struct SignedTab {
    TestFolder folder;
    testing::MutoolSigned made = testing::mutool_signed(folder.path());
    AppFrames frames;
    App& app = frames.app;
    std::shared_ptr<WorkerGate> gate;
    // Each check's reading, counted as the thread takes it up.
    std::shared_ptr<std::atomic<int>> reads = std::make_shared<std::atomic<int>>(0);

    SignedTab() {
        const DocumentId id = engine::testing::open_in(app.documents.engine, made.bytes);
        app.documents.tabs.push_back(
            new_tab(id, session_pages(session()), app.documents.default_view));
        app.documents.active_tab = 0;
        app.workspace.mode = WorkspaceMode::Read;
        app.workspace.side_panel = static_cast<std::uint8_t>(SidePanel::Signatures);
        hold_checks();
        frames.start();
    }
    ~SignedTab() { gate->release(); }
    SignedTab(const SignedTab&) = delete;
    SignedTab& operator=(const SignedTab&) = delete;
    // Each check from now on waits at a new gate on the thread that reads it.
    void hold_checks() {
        if (gate) gate->release();
        gate = std::make_shared<WorkerGate>();
        app.signature_checks.read_with([gate = gate, reads = reads](const SignatureCheck& check,
                                                                    const std::atomic<bool>* stop) {
            ++*reads;
            gate->pass();
            return engine::read_signature_check(check, stop);
        });
    }
    const engine::Session& session() const { return app.documents.engine.sessions.at(0); }
    // What every check of the signed file adds to, wherever it runs: its
    // search for document timestamps loads the objects changed or unread.
    std::uint64_t checks_run() const { return session().signature_cache->timestamp_search_loads; }
    // The verdicts match those a check in the call gives for the document
    // and bytes the session holds.
    void expect_verdict_of_a_fresh_check() const {
        const engine::Session& now = session();
        const auto fresh = sign::verify_signatures_uncached(*now.document, *now.file_bytes,
                                                            *now.trusted_certificates);
        ASSERT_EQ(fresh.size(), 1u);
        EXPECT_EQ(fresh.front().status, status());
        EXPECT_EQ(fresh.front().changes.kind, changes());
    }
    // The check waits at the gate on a thread other than the interface's,
    // and the panel shows it as pending meanwhile.
    void expect_pending_check() {
        const std::optional<std::thread::id> checker = gate->reached_by(kLongest);
        ASSERT_TRUE(checker.has_value());
        EXPECT_NE(*checker, std::this_thread::get_id()) << "the interface thread checked them";
        const std::string pending = inspector_frame(frames);
        EXPECT_NE(pending.find("Checking signatures…"), std::string::npos) << pending;
        EXPECT_FALSE(session().signatures.ready());
    }
    // Once the check is let through, frames run until its verdict is in,
    // and the panel no longer shows it as pending.
    void release_check() {
        gate->release();
        ASSERT_TRUE(
            inspector_frames_until(frames, kLongest, [&] { return session().signatures.ready(); }));
        const std::string checked = inspector_frame(frames);
        EXPECT_EQ(checked.find("Checking signatures…"), std::string::npos) << checked;
    }
    DocumentId id() const { return app.documents.tabs.at(0).document_id; }
    // The signer trusted and one edit made, both checked in the call.
    void trust_and_edit() {
        engine::set_trusted_certificates(app.documents.engine, {made.certificate});
        ASSERT_TRUE(engine::apply_to_document(app.documents.engine, id(),
                                              engine::edits::SetInfo{"Title", "edited"}));
        ASSERT_TRUE(session().signatures.ready());
    }
    std::optional<sign::ChangeVerdict::Kind> changes() const {
        const auto* records = session().signatures.if_ready();
        if (!records || records->size() != 1) return std::nullopt;
        return records->front().changes.kind;
    }
    // None while pending.
    std::optional<sign::SignatureStatus> status() const {
        const auto* records = session().signatures.if_ready();
        if (!records || records->size() != 1) return std::nullopt;
        return records->front().status;
    }
};

TEST(TrustChange, TheSignaturesShowAsPendingUntilTheirThreadHasCheckedThem) {
    SignedTab tab;
    ASSERT_EQ(tab.status(), sign::SignatureStatus::Unknown);
    const ThemePalette& palette = light_palette();
    ASSERT_TRUE(
        rail_facts(tab.app.documents, tab.app.workspace, tab.app.docking, tab.app.panels, palette));
    ASSERT_TRUE(
        rail_facts(tab.app.documents, tab.app.workspace, tab.app.docking, tab.app.panels, palette)
            ->is_signed);

    add_trusted_certificate(trust_scope(tab.app), tab.made.certificate);
    ASSERT_NO_FATAL_FAILURE(tab.expect_pending_check());
    EXPECT_FALSE(
        rail_facts(tab.app.documents, tab.app.workspace, tab.app.docking, tab.app.panels, palette)
            ->is_signed)
        << "not shown before the verdict";
    EXPECT_TRUE(signature_marks(tab.session()).empty());
    // A save neither waits for the verdict nor goes ahead without it.
    const DocumentId document = tab.app.documents.tabs[0].document_id;
    const std::string copy = (tab.folder.path() / "copy.pdf").string();
    EXPECT_FALSE(save_tab(tab.app.files.saves, area_scope(tab.app), document, copy, true));
    ASSERT_TRUE(tab.app.notice.notice.has_value());
    EXPECT_NE(tab.app.notice.notice->find("Still checking the signatures"), std::string::npos)
        << *tab.app.notice.notice;
    EXPECT_FALSE(std::filesystem::exists(copy));

    ASSERT_NO_FATAL_FAILURE(tab.release_check());
    EXPECT_EQ(tab.status(), sign::SignatureStatus::Valid);
    EXPECT_TRUE(
        rail_facts(tab.app.documents, tab.app.workspace, tab.app.docking, tab.app.panels, palette)
            ->is_signed);
    EXPECT_EQ(signature_marks(tab.session()).size(), 1u);
    EXPECT_TRUE(save_tab(tab.app.files.saves, area_scope(tab.app), document, copy, true));
    EXPECT_TRUE(std::filesystem::exists(copy));
}

// The second change comes while the first one's check is still running: the
// verdict the document ends with is that of the second list.
TEST(TrustChange, TwoQuickChangesEndWithTheVerdictOfTheLast) {
    for (const bool trust_last : {false, true}) {
        SCOPED_TRACE(trust_last);
        SignedTab tab;
        const std::vector<sign::Certificate> signer = {tab.made.certificate};
        apply_trusted_certificates(trust_scope(tab.app),
                                   trust_last ? std::vector<sign::Certificate>{} : signer);
        ASSERT_TRUE(tab.gate->reached_by(kLongest).has_value());
        apply_trusted_certificates(trust_scope(tab.app),
                                   trust_last ? signer : std::vector<sign::Certificate>{});
        EXPECT_FALSE(tab.session().signatures.ready());
        tab.gate->release();
        ASSERT_TRUE(inspector_frames_until(tab.frames, kLongest,
                                           [&] { return tab.session().signatures.ready(); }));
        EXPECT_EQ(tab.status(),
                  trust_last ? sign::SignatureStatus::Valid : sign::SignatureStatus::Unknown);
    }
}

// Quitting while a check runs: the thread ends without finishing it, and the
// check stays unread rather than giving a verdict it cut short.
TEST(TrustChange, QuittingStopsTheRunningCheck) {
    SignedTab tab;
    std::atomic<const std::atomic<bool>*> stop_seen = nullptr;
    std::atomic<int> outcome = -1;
    tab.app.signature_checks.read_with(
        [&, gate = tab.gate](const SignatureCheck& check, const std::atomic<bool>* stop) {
            stop_seen = stop;
            gate->pass();
            outcome = engine::read_signature_check(check, stop) ? 1 : 0;
            return outcome == 1;
        });
    apply_trusted_certificates(trust_scope(tab.app), {tab.made.certificate});
    ASSERT_TRUE(tab.gate->reached_by(kLongest).has_value());
    const SignatureCheck left = tab.session().signatures;

    std::jthread quitting([&] { tab.app.signature_checks = SignatureChecks{}; });
    const auto until = std::chrono::steady_clock::now() + kLongest;
    while (!stop_seen.load()->load() && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    ASSERT_TRUE(stop_seen.load()->load()) << "quitting did not stop the check";
    tab.gate->release();
    quitting.join();
    EXPECT_EQ(outcome, 0) << "the check ran to its end";
    EXPECT_FALSE(left.ready());
    EXPECT_FALSE(tab.session().signatures.ready());
}

TEST(SignatureRecheck, AnUndoShowsThePendingCheckUntilItsThreadHasCheckedIt) {
    SignedTab tab;
    ASSERT_NO_FATAL_FAILURE(tab.trust_and_edit());
    ASSERT_NE(tab.changes(), sign::ChangeVerdict::Kind::NotModified);

    undo_redo_step(edit_scope(tab.app), true);
    ASSERT_NO_FATAL_FAILURE(tab.expect_pending_check());

    ASSERT_NO_FATAL_FAILURE(tab.release_check());
    EXPECT_EQ(tab.status(), sign::SignatureStatus::Valid);
    EXPECT_EQ(tab.changes(), sign::ChangeVerdict::Kind::NotModified);
}

// The undo's check is still running when the redo comes: the document ends
// with the redo's verdict, its edit seen as a change.
TEST(SignatureRecheck, ARedoAfterAnUnfinishedUndoEndsWithTheRedosVerdict) {
    SignedTab tab;
    ASSERT_NO_FATAL_FAILURE(tab.trust_and_edit());
    undo_redo_step(edit_scope(tab.app), true);
    ASSERT_TRUE(tab.gate->reached_by(kLongest).has_value());
    undo_redo_step(edit_scope(tab.app), false);
    EXPECT_FALSE(tab.session().signatures.ready());
    tab.gate->release();
    ASSERT_TRUE(inspector_frames_until(tab.frames, kLongest,
                                       [&] { return tab.session().signatures.ready(); }));
    EXPECT_EQ(tab.status(), sign::SignatureStatus::Valid);
    ASSERT_TRUE(tab.changes().has_value());
    EXPECT_NE(tab.changes(), sign::ChangeVerdict::Kind::NotModified);
}

// A newer step on the document stops the older step's check where it runs:
// the thread goes on to the newer one, whose verdict the document ends with.
TEST(SignatureRecheck, ANewerStepStopsTheOlderStepsRunningCheck) {
    SignedTab tab;
    ASSERT_NO_FATAL_FAILURE(tab.trust_and_edit());
    std::atomic<int> reads = 0;
    std::atomic<int> stopped_before_reading = 0;
    std::atomic<int> read_whole = 0;
    tab.app.signature_checks.read_with(
        [&, gate = tab.gate](const SignatureCheck& check, const std::atomic<bool>* stop) {
            if (reads++ == 0) gate->pass();
            if (stop->load()) ++stopped_before_reading;
            const bool read = engine::read_signature_check(check, stop);
            if (read) ++read_whole;
            return read;
        });
    undo_redo_step(edit_scope(tab.app), true);
    ASSERT_TRUE(tab.gate->reached_by(kLongest).has_value());
    const SignatureCheck undone = tab.session().signatures;
    undo_redo_step(edit_scope(tab.app), false);
    tab.gate->release();
    ASSERT_TRUE(inspector_frames_until(tab.frames, kLongest,
                                       [&] { return tab.session().signatures.ready(); }));
    EXPECT_EQ(stopped_before_reading, 1) << "the undo's check was not stopped";
    EXPECT_FALSE(undone.ready()) << "a stopped check stays unread";
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(read_whole, 1);
    EXPECT_NE(tab.changes(), sign::ChangeVerdict::Kind::NotModified);
}

// The camera clean-up lands its picture in the call, and remaking it takes
// its own steps back and forth there, then lands the new picture and the
// turn made since: the check of the state each leaves runs on the check
// thread, and its verdict is that of the clean-up as it landed.
TEST(SignatureRecheck, TheCameraCleanUpLeavesItsChecksToTheThread) {
    SignedTab tab;
    engine::set_trusted_certificates(tab.app.documents.engine, {tab.made.certificate});
    const auto land = [&] {
        ASSERT_TRUE(tool_record<CameraCleanup>(tab.app.documents.tabs[0]).run);
        wait_for_tool_run(tool_record<CameraCleanup>(tab.app.documents.tabs[0]).run->worker,
                          std::nullopt);
        const std::uint64_t checks_before = tab.checks_run();
        poll_camera_cleanup(edit_scope(tab.app));
        EXPECT_EQ(tab.checks_run(), checks_before) << "the landing checked in the call";
    };
    DocumentTab& shown = tab.app.documents.tabs[0];
    const PageInfo& page = shown.pages.at(0);
    shown.page_tools.camera_corners.phase = CameraCorners::Idle;
    shown.page_tools.camera_corners.corners = {ViewPoint{page.width * 0.1f, page.height * 0.1f},
                                               ViewPoint{page.width * 0.9f, page.height * 0.1f},
                                               ViewPoint{page.width * 0.9f, page.height * 0.9f},
                                               ViewPoint{page.width * 0.1f, page.height * 0.9f}};
    start_camera_cleanup(edit_scope(tab.app), 0);
    ASSERT_NO_FATAL_FAILURE(land());
    ASSERT_EQ(tab.session().undo.size(), 1u) << tab.app.notice.notice.value_or("");
    ASSERT_NO_FATAL_FAILURE(tab.expect_pending_check());
    ASSERT_NO_FATAL_FAILURE(tab.release_check());
    ASSERT_NO_FATAL_FAILURE(tab.expect_verdict_of_a_fresh_check());
    // A turn of the page, checked by its edit's run on its worker.
    turn_cleanup_page(edit_scope(tab.app), 0, true);
    ASSERT_EQ(tab.session().undo.size(), 2u) << tab.app.notice.notice.value_or("");
    ASSERT_TRUE(tab.session().signatures.ready());
    const std::optional<sign::SignatureStatus> landed_status = tab.status();
    const std::optional<sign::ChangeVerdict::Kind> landed = tab.changes();
    ASSERT_TRUE(landed.has_value());

    tab.hold_checks();
    tool_record<CameraCleanup>(tab.app.documents.tabs[0]).mode = 3;
    reapply_camera_cleanup(edit_scope(tab.app), 0);
    const std::optional<std::thread::id> checker = tab.gate->reached_by(kLongest);
    ASSERT_TRUE(checker.has_value());
    EXPECT_NE(*checker, std::this_thread::get_id()) << "the interface thread checked them";
    EXPECT_FALSE(tab.session().signatures.ready());
    // No frames meanwhile: one would land the remade picture.
    tab.gate->release();
    const auto until = std::chrono::steady_clock::now() + kLongest;
    while (!tab.session().signatures.ready() && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    ASSERT_TRUE(tab.session().signatures.ready());
    EXPECT_EQ(tab.status(), landed_status);
    EXPECT_EQ(tab.changes(), landed);

    // The remade picture lands with the turn the clean-up carries.
    tab.hold_checks();
    ASSERT_NO_FATAL_FAILURE(land());
    ASSERT_EQ(tab.session().undo.size(), 2u) << tab.app.notice.notice.value_or("");
    EXPECT_EQ(tab.session().undo.back().label.text, "Rotate page");
    EXPECT_EQ(tab.session().structure.inspected.pages.at(0).rotation, 90);
    ASSERT_NO_FATAL_FAILURE(tab.expect_pending_check());
    ASSERT_NO_FATAL_FAILURE(tab.release_check());
    ASSERT_NO_FATAL_FAILURE(tab.expect_verdict_of_a_fresh_check());
}

// Saving with Fill & Sign flattened first: the flatten and the save's
// reload are checked once, on the check thread, and nothing in the call;
// the verdict is that of the file saved.
TEST(SignatureRecheck, AFlattenBeforeASaveIsCheckedOnceWithTheReload) {
    SignedTab tab;
    engine::set_trusted_certificates(tab.app.documents.engine, {tab.made.certificate});
    tab.app.documents.tabs[0].fill_sign_input = FillSignInput{"Jane Roe", 0, {20, 80}, 14};
    ASSERT_TRUE(commit_pending_edits(edit_scope(tab.app), tab.id()));
    ASSERT_EQ(tab.session().undo.size(), 1u) << tab.app.notice.notice.value_or("");
    ASSERT_TRUE(tab.session().signatures.ready());
    tab.app.user_settings.flatten_fill_sign = true;

    const std::uint64_t checks_before = tab.checks_run();
    const std::string copy = (tab.folder.path() / "copy.pdf").string();
    ASSERT_TRUE(save_tab(tab.app.files.saves, area_scope(tab.app), tab.id(), copy, false))
        << tab.app.notice.notice.value_or("");
    EXPECT_EQ(tab.checks_run(), checks_before) << "the save checked in the call";
    ASSERT_EQ(tab.session().undo.size(), 2u);
    EXPECT_EQ(tab.session().undo.back().label.text, "Flatten Fill & Sign");
    ASSERT_NO_FATAL_FAILURE(tab.expect_pending_check());

    ASSERT_NO_FATAL_FAILURE(tab.release_check());
    EXPECT_EQ(*tab.reads, 1) << "the flatten and the reload were checked apart";
    // Page content written over the signed version: the verdict says so.
    EXPECT_EQ(tab.status(), sign::SignatureStatus::Invalid);
    ASSERT_NO_FATAL_FAILURE(tab.expect_verdict_of_a_fresh_check());
}

// A save that first finishes an edit still running when the trusted list
// changed, whose finish leaves its check: that check goes to the thread,
// where the save's reload supersedes it, and nothing is checked in the call.
TEST(SignatureRecheck, ASaveAfterAnEditThatRanThroughATrustChangeChecksNothingInTheCall) {
    SignedTab tab;
    WorkerGate run_gate;
    ReleaseAtEnd run_released{run_gate};
    tab.app.documents.engine.edit_run_hook = [&run_gate] { run_gate.pass(); };
    tab.app.editing.edit_frame_wait = std::chrono::milliseconds(0);
    ASSERT_TRUE(apply_edit(edit_scope(tab.app), engine::edits::SetInfo{"Title", "running"}));
    ASSERT_TRUE(tab.app.editing.running_edit.has_value());
    ASSERT_TRUE(run_gate.reached_by(kLongest).has_value());
    // Checked here: the test's own setting up.
    engine::set_trusted_certificates(tab.app.documents.engine, {tab.made.certificate});
    run_gate.release();
    ASSERT_TRUE(wait_for_edit(*tab.app.editing.running_edit,
                              std::chrono::duration_cast<std::chrono::milliseconds>(kLongest)));

    const std::uint64_t checks_before = tab.checks_run();
    const std::string copy = (tab.folder.path() / "copy.pdf").string();
    ASSERT_TRUE(save_tab(tab.app.files.saves, area_scope(tab.app), tab.id(), copy, false))
        << tab.app.notice.notice.value_or("");
    EXPECT_EQ(tab.checks_run(), checks_before) << "the save checked in the call";
    EXPECT_FALSE(tab.app.editing.running_edit.has_value());
    ASSERT_EQ(tab.session().undo.size(), 1u);
    EXPECT_EQ(tab.session().undo.back().label.text, "Change Title");
    ASSERT_NO_FATAL_FAILURE(tab.expect_pending_check());

    ASSERT_NO_FATAL_FAILURE(tab.release_check());
    EXPECT_EQ(tab.status(), sign::SignatureStatus::Valid) << "the new list's verdict";
    ASSERT_NO_FATAL_FAILURE(tab.expect_verdict_of_a_fresh_check());
}

// An edit started on its worker while the undo's check is held on the check
// thread: the commit path that waits for the edit (a save's, an export's, a
// close's) returns without the held check having run, and the edit's own
// check goes to the thread, where its verdict is that of a fresh check. The
// bytes saved then are those of the same edit made after the undo's check.
TEST(SignatureRecheck, AnEditStartedWhileTheCheckIsHeldIsWaitedForWithoutIt) {
    const auto fixed_clock = [] { return std::int64_t{1'767'225'600}; };
    SignedTab tab;
    tab.app.documents.engine.now_hook = fixed_clock;
    ASSERT_NO_FATAL_FAILURE(tab.trust_and_edit());
    undo_redo_step(edit_scope(tab.app), true);
    ASSERT_TRUE(tab.gate->reached_by(kLongest).has_value());
    const SignatureCheck held = tab.session().signatures;
    const std::uint64_t checks_before = tab.checks_run();

    WorkerGate run_gate;
    ReleaseAtEnd run_released{run_gate};
    tab.app.documents.engine.edit_run_hook = [&run_gate] { run_gate.pass(); };
    tab.app.editing.edit_frame_wait = std::chrono::milliseconds(0);
    const engine::DocumentEdit edit = engine::edits::SetInfo{"Title", "after the undo"};
    ASSERT_TRUE(apply_edit(edit_scope(tab.app), edit));
    ASSERT_TRUE(tab.app.editing.running_edit.has_value());
    const std::optional<std::thread::id> runner = run_gate.reached_by(kLongest);
    ASSERT_TRUE(runner.has_value());
    EXPECT_NE(*runner, std::this_thread::get_id()) << "the edit ran on the interface thread";
    run_gate.release();
    ASSERT_TRUE(commit_pending_edits(edit_scope(tab.app), tab.id()));
    EXPECT_FALSE(tab.app.editing.running_edit.has_value());
    EXPECT_FALSE(held.ready()) << "the edit's run read the held check";
    EXPECT_EQ(tab.checks_run(), checks_before) << "checked before the commit path returned";
    ASSERT_EQ(tab.session().undo.size(), 1u) << tab.app.notice.notice.value_or("");
    EXPECT_EQ(tab.session().structure.inspected.title, "after the undo");
    EXPECT_FALSE(tab.session().signatures.ready());
    EXPECT_FALSE(tab.session().signatures.same_reading(held));

    ASSERT_NO_FATAL_FAILURE(tab.release_check());
    EXPECT_FALSE(held.ready()) << "the older check was read after the newer one";
    EXPECT_EQ(tab.status(), sign::SignatureStatus::Valid);
    ASSERT_NO_FATAL_FAILURE(tab.expect_verdict_of_a_fresh_check());

    engine::Engine checked_first;
    checked_first.now_hook = fixed_clock;
    const DocumentId first = engine::testing::open_in(checked_first, tab.made.bytes);
    engine::set_trusted_certificates(checked_first, {tab.made.certificate});
    ASSERT_TRUE(
        engine::apply_to_document(checked_first, first, engine::edits::SetInfo{"Title", "edited"}));
    ASSERT_TRUE(engine::undo_edit(checked_first, first));
    ASSERT_TRUE(engine::apply_to_document(checked_first, first, edit));
    const auto expected = engine::save_incremental(checked_first, first);
    ASSERT_TRUE(expected.has_value());
    const std::filesystem::path copy = tab.folder.path() / "copy.pdf";
    ASSERT_TRUE(save_tab(tab.app.files.saves, area_scope(tab.app), tab.id(), copy.string(), false))
        << tab.app.notice.notice.value_or("");
    const std::string saved = testing::read_text_file(copy);
    EXPECT_EQ(saved, std::string((*expected)->begin(), (*expected)->end()));
}

// Text recognition's words land on the page in the call: the check of the
// page as they leave it runs on the check thread.
TEST(SignatureRecheck, RecognizedTextLandsWithItsCheckLeftToTheThread) {
    SignedTab tab;
    engine::set_trusted_certificates(tab.app.documents.engine, {tab.made.certificate});
    tab.app.recognition.runs.load_step = []() -> std::expected<OcrPageStep, std::string> {
        return [](const engine::OcrPlan& plan, std::uint64_t page, render::PageRenderer&) {
            engine::PageOcrResult result;
            result.page = page;
            result.planned = plan.pages[page];
            result.words.push_back({"Scanned", 20, 40, 40, 0, 0, 12});
            return result;
        };
    };
    const std::uint64_t checks_before = tab.checks_run();
    start_text_recognition(ocr_scope(tab.app));
    const auto until = std::chrono::steady_clock::now() + kLongest;
    while (tab.app.recognition.runs.page_run && std::chrono::steady_clock::now() < until) {
        poll_text_recognition(ocr_scope(tab.app));
        std::this_thread::yield();
    }
    ASSERT_FALSE(tab.app.recognition.runs.page_run);
    EXPECT_EQ(tab.checks_run(), checks_before) << "the words' landing checked in the call";
    ASSERT_EQ(tab.session().undo.size(), 1u) << tab.app.notice.notice.value_or("");
    EXPECT_EQ(tab.session().undo.back().label.text, "Recognize text");
    ASSERT_NO_FATAL_FAILURE(tab.expect_pending_check());

    ASSERT_NO_FATAL_FAILURE(tab.release_check());
    ASSERT_NO_FATAL_FAILURE(tab.expect_verdict_of_a_fresh_check());
}

// The file changed on disk is reloaded from its new bytes: the fresh open's
// check runs on the check thread, none in the call.
TEST(SignatureRecheck, AReloadOfTheFileChangedOnDiskLeavesItsCheckToTheThread) {
    SignedTab tab;
    ASSERT_NO_FATAL_FAILURE(tab.trust_and_edit());
    const auto changed = engine::save_incremental(tab.app.documents.engine, tab.id());
    ASSERT_TRUE(changed.has_value());
    reload_tab_from_bytes(tab.app.files.reloads, area_scope(tab.app), 0, *changed);
    testing::finish_reloads(tab.app);
    EXPECT_EQ(*tab.session().file_bytes, **changed);
    EXPECT_FALSE(tab.session().dirty);
    // The reloaded session's own cache: no check has searched it yet.
    EXPECT_EQ(tab.checks_run(), 0u) << "the reload checked in the call";
    ASSERT_NO_FATAL_FAILURE(tab.expect_pending_check());

    ASSERT_NO_FATAL_FAILURE(tab.release_check());
    EXPECT_EQ(tab.status(), sign::SignatureStatus::Valid);
    ASSERT_NO_FATAL_FAILURE(tab.expect_verdict_of_a_fresh_check());
}

// A revert to the saved version returns with the check pending on its
// thread; the verdict that arrives is the one a check of the document as
// the revert left it gives.
TEST(SignatureRecheck, ARevertShowsThePendingCheckUntilItsThreadHasCheckedIt) {
    SignedTab tab;
    ASSERT_NO_FATAL_FAILURE(tab.trust_and_edit());
    revert_to_saved(tab.app.files.reloads, area_scope(tab.app));
    testing::finish_reloads(tab.app);
    ASSERT_NO_FATAL_FAILURE(tab.expect_pending_check());

    ASSERT_NO_FATAL_FAILURE(tab.release_check());
    EXPECT_EQ(tab.status(), sign::SignatureStatus::Valid);
    EXPECT_EQ(tab.changes(), sign::ChangeVerdict::Kind::NotModified);
    ASSERT_NO_FATAL_FAILURE(tab.expect_verdict_of_a_fresh_check());
}

// A save of the edited file checks the signatures of what it wrote on its
// own worker: it lands with the verdict, which is the one a check of the
// document as the save left it gives, and leaves the check thread nothing.
TEST(SignatureRecheck, ASaveLandsWithTheVerdictItsWorkerChecked) {
    SignedTab tab;
    ASSERT_NO_FATAL_FAILURE(tab.trust_and_edit());
    const std::uint64_t checks = tab.checks_run();
    const std::string copy = (tab.folder.path() / "copy.pdf").string();
    EXPECT_TRUE(save_tab(tab.app.files.saves, area_scope(tab.app), tab.id(), copy, true));
    EXPECT_TRUE(std::filesystem::exists(copy));
    ASSERT_TRUE(tab.session().signatures.ready());
    EXPECT_GT(tab.checks_run(), checks) << "the saved bytes were checked";
    const std::string checked = inspector_frame(tab.frames);
    EXPECT_EQ(checked.find("Checking signatures…"), std::string::npos) << checked;
    EXPECT_EQ(tab.status(), sign::SignatureStatus::Valid);
    EXPECT_NE(tab.changes(), sign::ChangeVerdict::Kind::NotModified);
    ASSERT_NO_FATAL_FAILURE(tab.expect_verdict_of_a_fresh_check());
    EXPECT_EQ(*tab.reads, 0) << "nothing was left for the check thread";
}

}  // namespace
}  // namespace ts::ui
