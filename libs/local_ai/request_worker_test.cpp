#include "local_ai/request_worker.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <condition_variable>

#include "base/thread_name.hpp"
#include "local_ai/testing/scripted_server.hpp"

namespace ts::local_ai {
namespace {

using testing::http_reply;
using testing::ScriptedServer;
using testing::send_bytes;
using testing::stall;

constexpr std::string_view kWorkerCancelledRunning =
    "Cancelled. The local server may still be stopping inference.";

ConnectionSettings worker_settings(std::uint16_t port) {
    ConnectionSettings settings;
    settings.port = port;
    settings.model = "local-model";
    settings.api_token = SecretText("token-\xC3\xA9-secret");
    return settings;
}

PreparedRequest worker_chat_request() {
    PreparedRequest request;
    request.excerpts = {{"S1", "Page 1", "text"}};
    request.payload = "{}";
    return request;
}

bool all_zero(const SecretText& secret) {
    const auto storage = secret.storage();
    return !storage.empty() &&
           std::all_of(storage.begin(), storage.end(), [](char c) { return c == 0; });
}

std::string worker_error_text(const WorkerMessage& message) {
    if (const auto* listed = std::get_if<ModelsListed>(&message))
        return listed->result ? "<models>" : listed->result.error();
    if (const auto* answer = std::get_if<AnswerReady>(&message))
        return answer->result ? "<answer>" : answer->result.error();
    return "<content>";
}

// Counts repaint requests and remembers the thread that made them.
struct RepaintProbe {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
    std::string thread_name;
    std::string system_name;

    RepaintRequest request() {
        return [this] {
            char name[32] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            const std::lock_guard lock(mutex);
            ++count;
            thread_name = base::thread_name();
            system_name = name;
            changed.notify_all();
        };
    }
    bool wait(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] { return count > 0; });
    }
};

TEST(RequestWorker, CancelBeforeStartMakesNoConnection) {
    ScriptedServer server({send_bytes(http_reply(200, "{}"))});
    auto settings = worker_settings(server.port());
    const std::atomic<bool> cancel{true};
    EXPECT_EQ(worker_error_text(run_request_worker(settings, nullptr, cancel)), "Cancelled.");
    EXPECT_EQ(server.connections(), 0);
    EXPECT_TRUE(all_zero(settings.api_token));
    EXPECT_TRUE(settings.api_token.empty());
}

TEST(RequestWorker, WipesTheTokenOnEveryOutcome) {
    const PreparedRequest request = worker_chat_request();
    struct Case {
        std::string name;
        std::string reply;
        bool chat;
        std::string expected;
    } cases[] = {
        {"models", http_reply(200, R"({"data":[{"id":"b"},{"id":"a"}]})"), false, "<models>"},
        {"answer", http_reply(200, R"({"choices":[{"message":{"content":"Yes [S1]"}}]})"), true,
         "<answer>"},
        {"status", http_reply(500, "x"), true,
         "Local server returned HTTP 500. Check the model is available locally. Server error "
         "bodies are not displayed or logged."},
    };
    for (const auto& c : cases) {
        ScriptedServer server({send_bytes(c.reply)});
        auto settings = worker_settings(server.port());
        const std::atomic<bool> cancel{false};
        EXPECT_EQ(
            worker_error_text(run_request_worker(settings, c.chat ? &request : nullptr, cancel)),
            c.expected)
            << c.name;
        EXPECT_TRUE(all_zero(settings.api_token)) << c.name;
        EXPECT_NE(server.request().find("Authorization: Bearer token-\xC3\xA9-secret\r\n"),
                  std::string::npos);
    }
}

// The thread body on a thread of the test's own, as the window starts it.
struct TestWorker {
    PendingRequest pending;
    std::jthread thread;
};

TestWorker start_test_worker(ConnectionSettings settings, std::optional<PreparedRequest> request,
                             RepaintRequest repaint) {
    auto [sender, receiver] = make_worker_channel();
    CancelFlag cancel = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread(request_thread_main, std::move(sender), std::move(settings),
                        std::move(request), cancel, std::move(repaint));
    return TestWorker{PendingRequest{std::move(receiver), std::move(cancel)}, std::move(thread)};
}

TEST(RequestWorker, CancelDuringAStalledChatEndsPromptlyAndClosesTheConnection) {
    ScriptedServer server({stall()});
    RepaintProbe repaint;
    auto started =
        start_test_worker(worker_settings(server.port()), worker_chat_request(), repaint.request());
    ASSERT_TRUE(server.wait_for_request());
    const auto cancelled_at = std::chrono::steady_clock::now();
    started.pending.cancel->store(true);
    ASSERT_TRUE(repaint.wait());
    const auto took = std::chrono::steady_clock::now() - cancelled_at;
    EXPECT_LT(took, std::chrono::milliseconds(100));
    auto message = started.pending.reply.try_receive();
    ASSERT_TRUE(message.has_value());
    ASSERT_TRUE(std::holds_alternative<AnswerReady>(*message));
    EXPECT_EQ(worker_error_text(*message), kWorkerCancelledRunning);
    EXPECT_EQ(started.pending.reply.try_receive().error(), ChannelState::disconnected);
    EXPECT_TRUE(server.wait_for_client_close());
    started.thread.join();
}

TEST(RequestWorker, CancelDuringARunWipesTheToken) {
    ScriptedServer server({stall()});
    auto settings = worker_settings(server.port());
    const PreparedRequest request = worker_chat_request();
    std::atomic<bool> cancel{false};
    std::optional<WorkerMessage> outcome;
    std::jthread worker([&] { outcome = run_request_worker(settings, &request, cancel); });
    ASSERT_TRUE(server.wait_for_request());
    cancel.store(true);
    worker.join();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(worker_error_text(*outcome), kWorkerCancelledRunning);
    EXPECT_TRUE(all_zero(settings.api_token));
}

TEST(RequestWorker, ModelListArrivesOnceThenTheChannelDisconnects) {
    ScriptedServer server({send_bytes(http_reply(200, R"({"data":[{"id":"b"},{"id":"a"}]})"))});
    RepaintProbe repaint;
    auto started =
        start_test_worker(worker_settings(server.port()), std::nullopt, repaint.request());
    ASSERT_TRUE(repaint.wait());
    started.thread.join();
    auto message = started.pending.reply.try_receive();
    ASSERT_TRUE(message.has_value());
    const auto& listed = std::get<ModelsListed>(*message);
    ASSERT_TRUE(listed.result.has_value());
    EXPECT_EQ(*listed.result, (ModelList{"a", "b"}));
    EXPECT_EQ(started.pending.reply.try_receive().error(), ChannelState::disconnected);
    EXPECT_EQ(repaint.count, 1);
    EXPECT_EQ(repaint.thread_name, "tessolan-local-ai");
    EXPECT_EQ(repaint.system_name, "tessolan-local-");
}

TEST(RequestWorker, ADroppedReceiverLetsTheWorkerFinishQuietly) {
    ScriptedServer server({send_bytes(http_reply(200, R"({"data":[{"id":"a"}]})"))});
    RepaintProbe repaint;
    auto started =
        start_test_worker(worker_settings(server.port()), std::nullopt, repaint.request());
    std::jthread thread = std::move(started.thread);
    { const PendingRequest dropped = std::move(started.pending); }
    ASSERT_TRUE(repaint.wait());
    thread.join();
    EXPECT_EQ(repaint.count, 1);
}

TEST(SuperviseRequest, FlagBeatsResultAndFailuresBecomeText) {
    std::atomic<bool> cancel{false};
    const RequestTask throws = [](const std::atomic<bool>&) -> WorkerMessage {
        throw std::runtime_error("boom");
    };
    EXPECT_EQ(worker_error_text(supervise_request(throws, true, cancel)),
              "The local request worker stopped unexpectedly.");

    // A cancel that lands as the reply completes still cancels.
    const RequestTask completes_as_cancelled = [&](const std::atomic<bool>&) -> WorkerMessage {
        cancel.store(true);
        return ModelsListed{ModelList{"a"}};
    };
    EXPECT_EQ(worker_error_text(supervise_request(completes_as_cancelled, false, cancel)),
              kWorkerCancelledRunning);

    cancel.store(false);
    const RequestTask finishes = [](const std::atomic<bool>&) -> WorkerMessage {
        return ModelsListed{ModelList{"a"}};
    };
    EXPECT_EQ(worker_error_text(supervise_request(finishes, false, cancel)), "<models>");
}

TEST(SecretText, CopiesAndWipesItsWholeBuffer) {
    SecretText secret("abc");
    SecretText copy = secret;
    EXPECT_EQ(copy.view(), "abc");
    secret.wipe();
    EXPECT_TRUE(secret.empty());
    EXPECT_TRUE(all_zero(secret));
    EXPECT_EQ(copy.view(), "abc");
    SecretText moved = std::move(copy);
    EXPECT_EQ(moved.view(), "abc");
    EXPECT_TRUE(copy.empty());
}

}  // namespace
}  // namespace ts::local_ai
