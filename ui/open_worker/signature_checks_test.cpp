// The signature checks left for later run on one of the program's worker
// threads; with none to be had they are read in the call.
#include "ui/open_worker/signature_checks.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "renderpool/worker_thread.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {
namespace {

using namespace std::chrono_literals;

// A check whose reading notes the thread that read it.
struct NotedCheck {
    std::thread::id reader;
    std::string reader_name;
    SignatureCheck check = SignatureCheck::later([this] {
        reader = std::this_thread::get_id();
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        reader_name = name;
        return std::make_shared<const std::vector<sign::SignatureInfo>>();
    });
};

bool wait_until_ready(const SignatureCheck& check) {
    for (int i = 0; i < 5000 && !check.ready(); ++i) std::this_thread::sleep_for(1ms);
    return check.ready();
}

TEST(SignatureChecks, TheyRunOnAWorkerThreadAndInTheCallWhenNoneCanBeHad) {
    const auto shell = std::make_shared<ShellContext>(
        nullptr, [] {}, nullptr);
    SignatureChecks checks;
    NotedCheck first;
    checks.start_over({first.check}, shell);
    ASSERT_TRUE(wait_until_ready(first.check));
    EXPECT_NE(first.reader, std::this_thread::get_id());
    EXPECT_EQ(first.reader_name, "tessolan-check");

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<renderpool::WorkerThread> busy;
    for (std::size_t i = 0; i < renderpool::worker_thread_limit(); ++i) {
        auto thread = renderpool::start_worker_thread("busy", [released] { released.wait(); });
        ASSERT_TRUE(thread) << i << ": " << thread.error();
        busy.push_back(std::move(*thread));
    }
    NotedCheck refused;
    checks.add(engine::DocumentId{7}, refused.check, shell);
    EXPECT_TRUE(refused.check.ready()) << "read in the call";
    EXPECT_EQ(refused.reader, std::this_thread::get_id());
    release.set_value();
    for (const auto& handle : busy) handle.wait();

    NotedCheck again;
    checks.add(engine::DocumentId{7}, again.check, shell);
    ASSERT_TRUE(wait_until_ready(again.check));
    EXPECT_NE(again.reader, std::this_thread::get_id());
}

}  // namespace
}  // namespace ts::ui
