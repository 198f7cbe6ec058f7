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

#include "renderpool/testing/busy_worker_threads.hpp"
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

    renderpool::testing::BusyWorkerThreads busy;
    ASSERT_EQ(busy.error(), "");
    NotedCheck refused;
    checks.add(engine::DocumentId{7}, refused.check, shell);
    EXPECT_TRUE(refused.check.ready()) << "read in the call";
    EXPECT_EQ(refused.reader, std::this_thread::get_id());
    busy.let_go();

    NotedCheck again;
    checks.add(engine::DocumentId{7}, again.check, shell);
    ASSERT_TRUE(wait_until_ready(again.check));
    EXPECT_NE(again.reader, std::this_thread::get_id());
}

}  // namespace
}  // namespace ts::ui
