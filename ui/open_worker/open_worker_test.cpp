// The document-open workers: the queue limit, stopping, job ids, the texts of
// faults, answers that nobody waits for, cancelling, and a slow open beside
// the others.
#include "ui/open_worker/open_worker.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <semaphore>
#include <stdexcept>
#include <thread>

#include "inspect/testing/crafted_files.hpp"
#include "renderpool/testing/busy_worker_threads.hpp"
#include "renderpool/worker_thread.hpp"
#include "ui/app/app.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/sample_pdf_files.hpp"

namespace ts::ui {
namespace {

using namespace std::chrono_literals;

// Hooks whose open waits for `gate`, or ends cancelled once its job is
// cancelled, as a slow open does, and counts the opens.
struct GatedOpens {
    // The gate starts at zero, so a gated open blocks until the test releases a permit. The 64
    // bounds the count: a test that releases permits for all its jobs at once must stay within it.
    std::counting_semaphore<64> gate{0};
    // The counters are atomic because the workers' threads raise them while the test's thread
    // reads them.
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::atomic<int> cancelled{0};

    // The three counters tell how far an open came: started counts on entry, then either finished
    // or cancelled counts on the way out. Both ways out give an error, so a gated open by itself
    // produces no document.
    OpenOutcome wait(const engine::OpenContext& context) {
        ++started;
        // Each try for a permit lasts at most about a millisecond, so the cancel flag is looked at
        // again and again. The gate is tried first: an open that finds a permit counts as finished
        // even if it was cancelled meanwhile.
        while (!gate.try_acquire_for(std::chrono::milliseconds(1))) {
            if (context.cancel && context.cancel->load()) {
                ++cancelled;
                return std::unexpected(render::PdfOpenError::cancelled());
            }
        }
        ++finished;
        return std::unexpected(render::PdfOpenError::other("gated"));
    }

    // The hook keeps a pointer to this object, so the object must outlive the workers. The tests
    // declare it before the App, which is therefore destroyed first.
    OpenHooks hooks() {
        OpenHooks hooks = default_open_hooks();
        hooks.open_session = [this](const engine::OpenContext& context, std::string,
                                    std::optional<std::string>, cos::SharedBytes,
                                    std::optional<std::string>) { return wait(context); };
        return hooks;
    }
};

// The bytes are empty, so this request suits only tests that replace open_session and never have
// the engine parse them.
OpenRequest bytes_request(std::string name) {
    OpenRequest request;
    request.name = std::move(name);
    request.source = open_source::Bytes{std::make_shared<const cos::Bytes>()};
    return request;
}

// The recovery of the snapshot "1-1-1" of a document named `name`.
OpenRequest recovery_request(std::string name) {
    OpenRequest request;
    request.name = name;
    request.source = open_source::RecoverySnapshot{RecoveryStore{}, "1-1-1"};
    // The name is moved only here, after the copy into request.name. The id is the same one the
    // source carries, and the recovery record is what sets this request apart from a plain open,
    // whose notices speak of opening rather than recovering.
    request.recovery = RecoveryMeta{"1-1-1", std::move(name), {}, 9, false, {}};
    return request;
}

// Puts a worker with the test's hooks in place before the first submit, since submit_open_job
// starts one of its own when none runs. It returns void because the ASSERT macros return without a
// value.
void start_worker(App& app, OpenHooks hooks) {
    auto started = OpenWorkerThread::start(std::move(hooks));
    ASSERT_TRUE(started) << started.error();
    app.opening.open_worker = std::move(*started);
}

// Polls on the calling thread and returns false after 60 seconds, so that a condition that never
// comes true fails the test instead of hanging it. The condition is asked before the clock, so one
// that already holds returns at once.
bool wait_until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Submits one job per worker and waits until they all run.
void occupy_every_worker(App& app, GatedOpens& opens) {
    // A gated open keeps its thread, so started reaches the number of workers only when each of
    // them holds one job and the queue is empty again. Jobs submitted after this must wait. The
    // comparison is for equality, so the counter has to be at zero when this is called.
    for (std::size_t i = 0; i < kOpenWorkerThreads; ++i)
        ASSERT_EQ(submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                                  bytes_request("running.pdf")),
                  std::nullopt);
    ASSERT_TRUE(wait_until([&] { return opens.started == int{kOpenWorkerThreads}; }));
}

TEST(OpenWorker, SixteenWaitBehindTheRunningJobsAndTheNextIsRefused) {
    GatedOpens opens;
    App app = default_app();
    start_worker(app, opens.hooks());
    occupy_every_worker(app, opens);
    // No worker is free, so these jobs stay in the queue and fill it exactly.
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                                  bytes_request("waiting.pdf")),
                  std::nullopt)
            << i;
    EXPECT_EQ(submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                              bytes_request("one-too-many.pdf")),
              "too many documents are waiting to open");
    // The running jobs count as pending too, as they have no answer yet. The refused job adds
    // nothing to the list.
    const std::size_t accepted = kOpenWorkerThreads + 16;
    ASSERT_EQ(app.opening.pending_opens.size(), accepted);
    for (std::size_t i = 0; i < app.opening.pending_opens.size(); ++i)
        EXPECT_EQ(app.opening.pending_opens[i].job_id, i + 1) << "ids rise by one from 1";
    // One permit for each accepted job: those running take the first ones, and the sixteen waiting
    // take the rest as workers come free. Only when all have passed the gate does finished reach
    // the total.
    opens.gate.release(accepted);
    ASSERT_TRUE(wait_until([&] { return opens.finished == int(accepted); }));
}

TEST(OpenWorker, AStoppedWorkerRefusesAndItsQueuedJobsReportTheStop) {
    GatedOpens opens;
    App app = default_app();
    start_worker(app, opens.hooks());
    occupy_every_worker(app, opens);
    ASSERT_EQ(submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                              bytes_request("queued.pdf")),
              std::nullopt);
    // Stopping it in place leaves open_worker set, so the next submit meets a stopped worker
    // rather than starting a new one.
    stop_open_worker(app.opening.open_worker->worker());
    EXPECT_EQ(submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                              bytes_request("late.pdf")),
              "the document-open worker has stopped");
    const std::size_t accepted = kOpenWorkerThreads + 1;
    EXPECT_EQ(app.opening.pending_opens.size(), accepted) << "a refused job leaves no pending open";
    // The refused job uses up no id either: the last id is still that of queued.pdf, one more than
    // the number of workers.
    EXPECT_EQ(app.opening.last_open_job_id, accepted);

    // The running jobs are cancelled: the App's drop joins the threads
    // without the gate ever opening.
    app.opening.open_worker.reset();
    // The reset has joined the threads, so the counters are final. Had the queued job reached the
    // hook, it would have counted as one more cancelled open; it was answered without being run.
    EXPECT_EQ(opens.cancelled, int{kOpenWorkerThreads});
    EXPECT_EQ(opens.finished, 0);
    // The answers of the running jobs are taken here too, but a cancelled open leaves no notice,
    // so the notice found is the one for the queued job.
    take_open_results(area_scope(app));
    ASSERT_TRUE(app.notice.notice);
    EXPECT_EQ((*app.notice.notice), "Couldn't open queued.pdf: the background worker stopped");
}

TEST(OpenWorker, ARecoveryQueuedWhenTheWorkerStopsCouldNotBeRecovered) {
    GatedOpens opens;
    App app = default_app();
    start_worker(app, opens.hooks());
    occupy_every_worker(app, opens);
    ASSERT_EQ(submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                              recovery_request("queued.pdf")),
              std::nullopt);
    // No stop is called beforehand: dropping the worker stops it, and the queued job is still
    // answered.
    app.opening.open_worker.reset();
    take_open_results(area_scope(app));
    EXPECT_EQ(app.notice.notice, "Couldn't recover queued.pdf: the background worker stopped");
}

TEST(OpenWorker, AnOpenCancelledByTheStopTellsTheUserNothing) {
    GatedOpens opens;
    App app = default_app();
    start_worker(app, opens.hooks());
    occupy_every_worker(app, opens);
    app.opening.open_worker.reset();
    EXPECT_EQ(opens.cancelled, int{kOpenWorkerThreads});
    // The answers lie in the futures of the pending opens, so they can be taken after the worker
    // is gone. Each one removes its pending open even though there is nothing to tell.
    take_open_results(area_scope(app));
    EXPECT_TRUE(app.opening.pending_opens.empty());
    EXPECT_FALSE(app.notice.notice);
}

TEST(OpenWorker, FaultsBecomeTheirTexts) {
    struct Case {
        const char* what;
        // Changes only the hooks its case is about; the others keep their defaults.
        std::function<void(OpenHooks&)> break_it;
        const char* notice;
    };
    const std::vector<Case> cases = {
        {"a fault inside the engine's open",
         [](OpenHooks& hooks) {
             // The read succeeds with a real PDF, so that the job gets as far as open_session,
             // where the fault is.
             hooks.read_local_file = [](const std::string&) {
                 return std::expected<std::vector<std::uint8_t>, std::string>(testing::pdf_bytes());
             };
             // The return type has to be spelled out, because a body that only throws would deduce
             // void.
             hooks.open_session = [](auto&&...) -> OpenOutcome {
                 throw std::runtime_error("bad xref");
             };
         },
         "Couldn't open a.pdf: the file is not a readable PDF: reading it failed unexpectedly "
         "(bad xref)"},
        {"a fault while reading the file",
         [](OpenHooks& hooks) {
             hooks.read_local_file =
                 [](const std::string&) -> std::expected<std::vector<std::uint8_t>, std::string> {
                 // Unlike the fault inside the engine's open, whose text "bad xref" ends up in the
                 // notice, the text of this exception is left out: the notice is the general one.
                 throw std::runtime_error("disk");
             };
         },
         "Couldn't open a.pdf: opening failed unexpectedly in the background worker"},
        {"a file that cannot be read",
         [](OpenHooks& hooks) {
             hooks.read_local_file =
                 [](const std::string&) -> std::expected<std::vector<std::uint8_t>, std::string> {
                 // An error returned by the read, not thrown, is passed on word for word, and the
                 // notice says "read" instead of "open".
                 return std::unexpected(std::string("no such file"));
             };
         },
         "Couldn't read a.pdf: no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh App for each case, so that no notice or pending open of the case before can
        // satisfy the checks.
        App app = default_app();
        OpenHooks hooks = default_open_hooks();
        c.break_it(hooks);
        start_worker(app, hooks);
        OpenRequest request;
        request.name = "a.pdf";
        request.path = "/nowhere/a.pdf";
        // The path need not exist, since every case replaces read_local_file.
        request.source = open_source::LocalFile{"/nowhere/a.pdf"};
        ASSERT_EQ(submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                                  std::move(request)),
                  std::nullopt);
        // The notice is set as the answers are taken, not when the worker gives them, so the test
        // has to keep taking results until the job has left the pending list.
        ASSERT_TRUE(
            testing::take_results_until(app, [&] { return app.opening.pending_opens.empty(); }));
        ASSERT_TRUE(app.notice.notice);
        EXPECT_EQ((*app.notice.notice), c.notice);
        EXPECT_TRUE(app.documents.tabs.empty());
    }
}

// Whatever stops a recovered snapshot from opening, the user is told that
// the document could not be recovered.
TEST(OpenWorker, ARecoveredSnapshotThatDoesNotOpenCouldNotBeRecovered) {
    using Read = std::expected<std::vector<std::uint8_t>, std::string>;
    struct Case {
        const char* what;
        std::function<void(OpenHooks&)> break_it;
        const char* notice;
    };
    const std::vector<Case> cases = {
        {"the snapshot can't be read",
         [](OpenHooks& hooks) {
             // The same kind of failure as a local file that can't be read, yet the notice says
             // "recover" here, not "read".
             hooks.read_recovery_snapshot = [](const open_source::RecoverySnapshot&) -> Read {
                 return std::unexpected(std::string("gone"));
             };
         },
         "Couldn't recover a.pdf: gone"},
        {"its bytes are refused",
         [](OpenHooks& hooks) {
             hooks.read_recovery_snapshot = [](const open_source::RecoverySnapshot&) -> Read {
                 // The snapshot itself reads well, so the refusal can only come from open_session
                 // below.
                 return testing::pdf_bytes();
             };
             hooks.open_session = [](auto&&...) -> OpenOutcome {
                 return std::unexpected(render::PdfOpenError::other("object 4 is missing"));
             };
         },
         "Couldn't recover a.pdf: object 4 is missing"},
        {"a fault while reading it",
         [](OpenHooks& hooks) {
             hooks.read_recovery_snapshot = [](const open_source::RecoverySnapshot&) -> Read {
                 // Here too the exception's text stays out of the notice; only the verb differs
                 // from the case of a local file.
                 throw std::runtime_error("disk");
             };
         },
         "Couldn't recover a.pdf: opening failed unexpectedly in the background worker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App app = default_app();
        OpenHooks hooks = default_open_hooks();
        c.break_it(hooks);
        start_worker(app, hooks);
        ASSERT_EQ(submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                                  recovery_request("a.pdf")),
                  std::nullopt);
        ASSERT_TRUE(
            testing::take_results_until(app, [&] { return app.opening.pending_opens.empty(); }));
        // The optional is compared whole: a notice that was never set is unequal to the text and
        // fails here.
        EXPECT_EQ(app.notice.notice, c.notice);
        EXPECT_TRUE(app.documents.tabs.empty());
    }
}

TEST(OpenWorker, ADroppedPendingOpenIsCancelledAndItsAnswerGoesNowhere) {
    GatedOpens opens;
    App app = default_app();
    start_worker(app, opens.hooks());
    ASSERT_EQ(submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                              bytes_request("dropped.pdf")),
              std::nullopt);
    // The job must be running before its pending open is dropped, as the test is about stopping an
    // open under way, not one still in the queue.
    ASSERT_TRUE(wait_until([&] { return opens.started == 1; }));
    // Moving a pending open hands on its duty to cancel; only the drop cancels.
    std::vector<PendingOpen> moved = std::move(app.opening.pending_opens);
    app.opening.pending_opens = std::move(moved);
    EXPECT_EQ(opens.cancelled, 0);
    // Destroying the pending open sets the job's cancel flag, which the gated open sees at its
    // next try for a permit. The gate is never released, so nothing else can end it.
    app.opening.pending_opens.clear();
    ASSERT_TRUE(wait_until([&] { return opens.cancelled == 1; }));
    // The worker has answered by now or soon will, but no pending open is left to take the answer.
    take_open_results(area_scope(app));
    EXPECT_FALSE(app.notice.notice) << "its answer goes nowhere";
}

TEST(OpenWorker, ASlowOpenDoesNotHoldBackTheFilesNamedAfterIt) {
    GatedOpens opens;
    App app = default_app();
    OpenHooks hooks = default_open_hooks();
    // Only slow.pdf is held at the gate; any other name goes straight to the engine's own open.
    hooks.open_session = [&](const engine::OpenContext& context, std::string name,
                             std::optional<std::string> path, cos::SharedBytes bytes,
                             std::optional<std::string> password) -> OpenOutcome {
        if (name == "slow.pdf") {
            // The gated wait ends in an error either way. Cancelled is passed on, while "gated"
            // only means that the permit came, and then the slow file goes on to a real open
            // below.
            if (OpenOutcome waited = opens.wait(context);
                !waited && waited.error() == render::PdfOpenError::cancelled())
                return waited;
        }
        return engine::open_session(context, std::move(name), std::move(path), std::move(bytes),
                                    std::move(password));
    };
    start_worker(app, hooks);
    OpenRequest slow;
    slow.name = "slow.pdf";
    slow.source = open_source::Bytes{cos::share_bytes(testing::pdf_bytes())};
    ASSERT_EQ(
        submit_open_job(app.opening, app.documents.engine, app.gui_context.get(), std::move(slow)),
        std::nullopt);
    OpenRequest normal;
    normal.name = "normal.pdf";
    normal.source = open_source::Bytes{cos::share_bytes(testing::pdf_bytes())};
    ASSERT_EQ(submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                              std::move(normal)),
              std::nullopt);
    // With slow.pdf holding one worker, this tab can only come from a second worker running beside
    // it.
    ASSERT_TRUE(testing::take_results_until(app, [&] { return app.documents.tabs.size() == 1; }));
    EXPECT_EQ(testing::active_file_name(app), "normal.pdf");
    ASSERT_EQ(app.opening.pending_opens.size(), 1u) << "the slow file still opens";
    EXPECT_EQ(app.opening.pending_opens[0].name, "slow.pdf");
    // One permit is enough, since slow.pdf is the only open that waits.
    opens.gate.release();
    ASSERT_TRUE(
        testing::take_results_until(app, [&] { return app.opening.pending_opens.empty(); }));
    ASSERT_EQ(app.documents.tabs.size(), 2u);
    EXPECT_EQ(testing::active_file_name(app), "normal.pdf")
        << "the file named last stays shown when an earlier one opens after it";
    // slow.pdf was job 1 and normal.pdf job 2. Job 1 ended last, yet its tab goes in front of the
    // one already there, to index 0, without becoming the active tab.
    const engine::Session* first = tab_session(app.documents, 0);
    const engine::Session* second = tab_session(app.documents, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->file_name, "slow.pdf") << "the tabs keep the order the files were named in";
    EXPECT_EQ(second->file_name, "normal.pdf");
}

// 400,000 text fields in one flat /Fields array: the engine takes about a
// second to open it.
cos::SharedBytes slow_pdf() {
    namespace crafted = inspect::testing::crafted;
    // Maps each object's number to its body.
    std::map<std::uint32_t, std::string> objects;
    crafted::add_pages(objects, 1, "");
    std::string fields = "[";
    for (std::uint32_t i = 0; i < 400'000; ++i) {
        // Fields are numbered from 100, clear of the low numbers of the other objects. For i = 0
        // this makes object 100 with the name f0, and the array gains "100 0 R "; the last field
        // is object 400,099.
        objects[100 + i] = "<</T(f" + std::to_string(i) + ")/FT/Tx/V(v)>>";
        fields += std::to_string(100 + i) + " 0 R ";
    }
    // The number has to agree with the reference "3 0 R" in the catalog's /AcroForm entry below.
    objects[3] = fields + "]";
    const std::string file =
        crafted::with_catalog(std::move(objects), "/AcroForm << /Fields 3 0 R >>");
    return cos::share_bytes(cos::Bytes(file.begin(), file.end()));
}

TEST(OpenWorker, QuittingDuringASlowOpenEndsPromptly) {
    // Building the file takes time of its own, so it is done before any worker runs or any clock
    // is read.
    const cos::SharedBytes slow = slow_pdf();
    // Held in an optional so that the test can destroy the App at a chosen moment and time it.
    std::optional<App> app(default_app());
    // The default hooks run the engine's real open, whose answer to a cancel is what this test
    // measures.
    start_worker(*app, default_open_hooks());
    OpenRequest request;
    request.name = "slow.pdf";
    request.source = open_source::Bytes{slow};
    ASSERT_EQ(submit_open_job(app->opening, app->documents.engine, app->gui_context.get(),
                              std::move(request)),
              std::nullopt);
    // The workers change running on their threads, so it is read under the worker's lock.
    ASSERT_TRUE(wait_until([&] {
        OpenWorker& worker = app->opening.open_worker->worker();
        std::lock_guard guard(worker.lock);
        return !worker.running.empty();
    }));
    // Gives the open time to get well into the file, so that the quit falls in the middle of the
    // work rather than before its start.
    std::this_thread::sleep_for(100ms);
    // The future is taken out of the App, which is about to be destroyed, so that the answer can
    // still be read afterwards.
    std::future<OpenMessage> reply = std::move(app->opening.pending_opens[0].reply);
    ASSERT_EQ(reply.wait_for(0s), std::future_status::timeout)
        << "the slow file opened too fast to show a quit during its open";
    const auto quit = std::chrono::steady_clock::now();
    // Opening declares open_worker after pending_opens, so the worker is destroyed first: its stop
    // reaches the running job before the pending open's own cancel could.
    app.reset();
    // The open ends within milliseconds; the bound is for a loaded machine.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - quit).count(), 2.0);
    // The worker's stop cancelled it: it answered cancelled, not with a
    // document opened after all.
    OpenMessage message = reply.get();
    // A cancelled open still answers with an Opened message; its outcome holds the error in place
    // of a session.
    const auto* opened = std::get_if<open_message::Opened>(&message.payload);
    ASSERT_TRUE(opened);
    ASSERT_FALSE(opened->outcome);
    EXPECT_EQ(opened->outcome.error(), render::PdfOpenError::cancelled());
}

TEST(OpenWorker, TheWorkerThreadIsNamed) {
    std::string name;
    App app = default_app();
    OpenHooks hooks = default_open_hooks();
    std::atomic<bool> done{false};
    hooks.open_session = [&](auto&&...) -> OpenOutcome {
        char buffer[32] = {};
        // Asks for the name of the calling thread, so it has to run inside the hook, on the
        // worker.
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        name = buffer;
        // Set after name is written: once the test sees done, it can read the plain string without
        // a race.
        done = true;
        return std::unexpected(render::PdfOpenError::other("named"));
    };
    start_worker(app, hooks);
    ASSERT_EQ(submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                              bytes_request("a.pdf")),
              std::nullopt);
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    // Linux keeps at most 15 characters of a thread's name; this one has 13 and so comes back
    // whole.
    EXPECT_EQ(name, "tessolan-open");
}

// The workers take threads from the program's bounded set while jobs wait
// and give them back once none waits: with every thread busy an open is
// refused, leaving nothing pending, with a reason to try again, and goes
// through once one is free.
TEST(OpenWorker, WithEveryWorkerThreadBusyAnOpenIsRefusedSayingToTryAgain) {
    App app = default_app();
    OpenHooks hooks = default_open_hooks();
    hooks.open_session = [](auto&&...) -> OpenOutcome {
        return std::unexpected(render::PdfOpenError::other("answered"));
    };
    start_worker(app, hooks);
    // The threads are taken up after start_worker, so that it is the submit, not the start, that
    // finds none free. An empty error means the helper got them all.
    renderpool::testing::BusyWorkerThreads busy;
    ASSERT_EQ(busy.error(), "");
    EXPECT_EQ(submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                              bytes_request("refused.pdf")),
              "couldn't start the document-open worker: all " +
                  std::to_string(renderpool::worker_thread_limit()) +
                  " worker threads are busy; try again when one of them has finished");
    EXPECT_TRUE(app.opening.pending_opens.empty());
    busy.let_go();

    ASSERT_EQ(submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                              bytes_request("again.pdf")),
              std::nullopt);
    ASSERT_EQ(app.opening.pending_opens.size(), 1u);
    // Waits on the future itself, without taking results, as only the worker's answer matters
    // here.
    EXPECT_EQ(app.opening.pending_opens[0].reply.wait_for(60s), std::future_status::ready);
    OpenWorker& worker = app.opening.open_worker->worker();
    // The answer may come before the worker has looked at the queue again and left, so the count
    // is polled until it falls to zero.
    EXPECT_TRUE(wait_until([&] {
        std::lock_guard guard(worker.lock);
        return worker.taking == 0;
    })) << "the thread is given back once the queue is empty";
}

// Files opened one after another, or a few at once, as the workers give
// their threads back: each is answered, whether it comes before, while or
// after a worker finds the queue empty.
TEST(OpenWorker, OpensRacingTheThreadsHandBackAreAllAnswered) {
    OpenHooks hooks = default_open_hooks();
    hooks.open_session = [](auto&&...) -> OpenOutcome {
        return std::unexpected(render::PdfOpenError::other("answered"));
    };
    // The workers are used without an App: the test queues jobs itself and holds their futures,
    // which leaves as little as possible between one answer and the next job.
    auto started = OpenWorkerThread::start(std::move(hooks));
    ASSERT_TRUE(started) << started.error();
    OpenWorkerThread& workers = **started;
    std::uint64_t id = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::future<OpenMessage>> replies;
        // Rounds 0, 1 and 2 queue one, two and three jobs, and so on in turn, 6,000 in all. Each
        // round is answered before the next begins, so the queue stays far from its limit.
        for (int i = 0; i <= round % 3; ++i) {
            OpenJob job;
            job.name = "racing.pdf";
            job.source = open_source::Bytes{std::make_shared<const cos::Bytes>()};
            job.id = ++id;
            // The future has to be taken before the job, and its promise with it, is moved into
            // the queue.
            replies.push_back(job.reply.get_future());
            ASSERT_EQ(workers.queue(std::move(job)), std::nullopt) << "round " << round;
        }
        // A job left in the queue with no worker to take it would show here, as a timeout naming
        // its round.
        for (auto& reply : replies)
            ASSERT_EQ(reply.wait_for(10s), std::future_status::ready) << "round " << round;
        // A pause of a few microseconds, so that the next file comes at
        // every point of a worker's way out.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(round % 7);
        // Spins because a sleep could last much longer than the 0 to 6 microseconds wanted. As 3
        // and 7 share no factor, each number of jobs meets each pause within 21 rounds.
        while (std::chrono::steady_clock::now() < until) {
        }
    }
    OpenWorker& worker = workers.worker();
    EXPECT_TRUE(wait_until([&] {
        std::lock_guard guard(worker.lock);
        return worker.taking == 0;
    })) << "every thread is given back once the queue is empty";
}

// The render workers' threads are made with the open worker's, so that the
// first file's first page does not wait for one.
TEST(OpenWorker, StartingItMakesThreadsForTheRenderWorkersToo) {
    App app = default_app();
    // No job is submitted: starting the workers alone has to make the threads.
    ASSERT_EQ(start_open_worker(app.opening), std::nullopt);
    const std::size_t wanted = engine::render_worker_count();
    // The idle count covers the whole program and not this App alone, so it may be higher than
    // wanted. It is polled because threads may become idle only after the start has returned.
    EXPECT_TRUE(wait_until([&] { return renderpool::idle_worker_threads() >= wanted; }));
}

}  // namespace
}  // namespace ts::ui
