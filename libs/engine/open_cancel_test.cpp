// A cancelled open stops its work early and answers cancelled, without
// starting the renderers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/open_session.hpp"
#include "inspect/testing/crafted_files.hpp"

namespace ts::engine {
namespace {

using namespace std::chrono_literals;
namespace crafted = inspect::testing::crafted;

// 400,000 text fields in one flat /Fields array: opening it takes about a
// second.
const cos::SharedBytes& slow_file() {
    static const cos::SharedBytes bytes = [] {
        std::map<std::uint32_t, std::string> objects;
        crafted::add_pages(objects, 1, "");
        std::string fields = "[";
        for (std::uint32_t i = 0; i < 400'000; ++i) {
            objects[100 + i] = "<</T(f" + std::to_string(i) + ")/FT/Tx/V(v)>>";
            fields += std::to_string(100 + i) + " 0 R ";
        }
        objects[3] = fields + "]";
        const std::string file =
            crafted::with_catalog(std::move(objects), "/AcroForm << /Fields 3 0 R >>");
        return cos::share_bytes(cos::Bytes(file.begin(), file.end()));
    }();
    return bytes;
}

std::expected<Session, render::PdfOpenError> open_with(
    std::shared_ptr<const std::atomic<bool>> cancel) {
    OpenContext context;
    context.cancel = std::move(cancel);
    return open_session(context, "slow.pdf", std::nullopt, slow_file(), std::nullopt);
}

TEST(OpenCancel, AnOpenCancelledBeforeItStartsAnswersCancelled) {
    const auto opened = open_with(std::make_shared<const std::atomic<bool>>(true));
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), render::PdfOpenError::cancelled());
    EXPECT_EQ(opened.error().message(), "opening was cancelled");
}

TEST(OpenCancel, AnOpenCancelledWhileItRunsEndsPromptly) {
    const auto cancel = std::make_shared<std::atomic<bool>>(false);
    slow_file();
    auto running = std::async(std::launch::async, [&] { return open_with(cancel); });
    // Long enough for the open to be inside its walks; it takes about a
    // second uncancelled.
    EXPECT_EQ(running.wait_for(100ms), std::future_status::timeout)
        << "the slow file opened too fast to show a cancel";
    const auto cancelled_at = std::chrono::steady_clock::now();
    *cancel = true;
    // It ends within milliseconds; the bound is for a loaded machine.
    ASSERT_EQ(running.wait_for(2s), std::future_status::ready);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - cancelled_at).count();
    const auto opened = running.get();
    ASSERT_FALSE(opened) << "opened although cancelled";
    EXPECT_EQ(opened.error(), render::PdfOpenError::cancelled());
    EXPECT_LT(seconds, 2.0);
}

}  // namespace
}  // namespace ts::engine
