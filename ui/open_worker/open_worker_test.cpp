// The document-open worker: its queue limit, stopping, job ids, the texts of
// faults, and answers that nobody waits for.
#include "ui/open_worker/open_worker.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <semaphore>
#include <stdexcept>
#include <thread>

#include "ui/app/app.hpp"
#include "ui/app/opening.hpp"
#include "ui/testing/documents.hpp"

namespace ts::ui {
namespace {

using namespace std::chrono_literals;

// Hooks whose open waits for `gate` and counts the opens.
struct GatedOpens {
    std::counting_semaphore<64> gate{0};
    std::atomic<int> started{0};
    std::atomic<int> finished{0};

    OpenHooks hooks() {
        OpenHooks hooks = default_open_hooks();
        hooks.open_session = [this](const engine::OpenContext&, std::string,
                                    std::optional<std::string>, cos::SharedBytes,
                                    std::optional<std::string>) -> OpenOutcome {
            ++started;
            gate.acquire();
            ++finished;
            return std::unexpected(render::PdfOpenError::other("gated"));
        };
        return hooks;
    }
};

OpenRequest bytes_request(std::string name) {
    OpenRequest request;
    request.name = std::move(name);
    request.source = open_source::Bytes{std::make_shared<const cos::Bytes>()};
    return request;
}

void start_worker(App& app, OpenHooks hooks) {
    auto started = OpenWorkerThread::start(std::move(hooks));
    ASSERT_TRUE(started) << started.error();
    app.open_worker = std::move(*started);
}

bool wait_until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

TEST(OpenWorker, SixteenWaitBehindTheRunningJobAndTheSeventeenthIsRefused) {
    GatedOpens opens;
    App app = default_app();
    start_worker(app, opens.hooks());
    ASSERT_EQ(submit_open_job(app, bytes_request("running.pdf")), std::nullopt);
    ASSERT_TRUE(wait_until([&] { return opens.started == 1; }));
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(submit_open_job(app, bytes_request("waiting.pdf")), std::nullopt) << i;
    EXPECT_EQ(submit_open_job(app, bytes_request("one-too-many.pdf")),
              "too many documents are waiting to open");
    ASSERT_EQ(app.pending_opens.size(), 17u);
    for (std::size_t i = 0; i < app.pending_opens.size(); ++i)
        EXPECT_EQ(app.pending_opens[i].job_id, i + 1) << "ids rise by one from 1";
    opens.gate.release(17);
    ASSERT_TRUE(wait_until([&] { return opens.finished == 17; }));
}

TEST(OpenWorker, AStoppedWorkerRefusesAndItsQueuedJobsReportTheStop) {
    GatedOpens opens;
    App app = default_app();
    start_worker(app, opens.hooks());
    ASSERT_EQ(submit_open_job(app, bytes_request("running.pdf")), std::nullopt);
    ASSERT_TRUE(wait_until([&] { return opens.started == 1; }));
    ASSERT_EQ(submit_open_job(app, bytes_request("queued.pdf")), std::nullopt);
    stop_open_worker(app.open_worker->worker());
    EXPECT_EQ(submit_open_job(app, bytes_request("late.pdf")),
              "the document-open worker has stopped");
    EXPECT_EQ(app.pending_opens.size(), 2u) << "a refused job leaves no pending open";
    EXPECT_EQ(app.last_open_job_id, 2u);

    take_open_results(app);
    ASSERT_TRUE(app.notice.notice);
    EXPECT_EQ((*app.notice.notice), "Couldn't open queued.pdf: the background worker stopped");
    opens.gate.release();
    // The running job completes; the App's drop joins the thread after it.
    app.open_worker.reset();
    EXPECT_EQ(opens.finished, 1);
}

TEST(OpenWorker, FaultsBecomeTheirTexts) {
    struct Case {
        const char* what;
        std::function<void(OpenHooks&)> break_it;
        const char* notice;
    };
    const std::vector<Case> cases = {
        {"a fault inside the engine's open",
         [](OpenHooks& hooks) {
             hooks.read_local_file = [](const std::string&) {
                 return std::expected<std::vector<std::uint8_t>, std::string>(testing::pdf_bytes());
             };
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
                 throw std::runtime_error("disk");
             };
         },
         "Couldn't open a.pdf: opening failed unexpectedly in the background worker"},
        {"a file that cannot be read",
         [](OpenHooks& hooks) {
             hooks.read_local_file =
                 [](const std::string&) -> std::expected<std::vector<std::uint8_t>, std::string> {
                 return std::unexpected(std::string("no such file"));
             };
         },
         "Couldn't read a.pdf: no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App app = default_app();
        OpenHooks hooks = default_open_hooks();
        c.break_it(hooks);
        start_worker(app, hooks);
        OpenRequest request;
        request.name = "a.pdf";
        request.path = "/nowhere/a.pdf";
        request.source = open_source::LocalFile{"/nowhere/a.pdf"};
        ASSERT_EQ(submit_open_job(app, std::move(request)), std::nullopt);
        ASSERT_TRUE(testing::take_results_until(app, [&] { return app.pending_opens.empty(); }));
        ASSERT_TRUE(app.notice.notice);
        EXPECT_EQ((*app.notice.notice), c.notice);
        EXPECT_TRUE(app.tabs.empty());
    }
}

TEST(OpenWorker, ADroppedPendingOpenStillRuns) {
    GatedOpens opens;
    App app = default_app();
    start_worker(app, opens.hooks());
    ASSERT_EQ(submit_open_job(app, bytes_request("dropped.pdf")), std::nullopt);
    app.pending_opens.clear();
    opens.gate.release();
    ASSERT_TRUE(wait_until([&] { return opens.finished == 1; }));
    take_open_results(app);
    EXPECT_FALSE(app.notice.notice) << "its answer goes nowhere";
}

TEST(OpenWorker, TheWorkerThreadIsNamed) {
    std::string name;
    App app = default_app();
    OpenHooks hooks = default_open_hooks();
    std::atomic<bool> done{false};
    hooks.open_session = [&](auto&&...) -> OpenOutcome {
        char buffer[32] = {};
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        name = buffer;
        done = true;
        return std::unexpected(render::PdfOpenError::other("named"));
    };
    start_worker(app, hooks);
    ASSERT_EQ(submit_open_job(app, bytes_request("a.pdf")), std::nullopt);
    ASSERT_TRUE(wait_until([&] { return done.load(); }));
    EXPECT_EQ(name, "tessolan-open");
}

}  // namespace
}  // namespace ts::ui
