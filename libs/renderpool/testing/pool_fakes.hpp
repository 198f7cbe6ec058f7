#pragma once
// Stand-ins for the parser and the page job of a render pool: pages that
// never finish until released, pages that crash, and a record of what ran.
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "render/testing/pdf_builder.hpp"
#include "renderpool/poll_render_pool.hpp"
#include "renderpool/render_pool.hpp"

namespace ts::renderpool::fixtures {

// The PDF builders of the render library's tests.
using namespace render::fixtures;
using render::Rgba;

// Opened once by the test; every waiter returns once it is.
class Gate {
  public:
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return open_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

struct FakeRenderer {
    Gate gate;                                       // stuck pages and a stuck open wait for it
    std::set<std::pair<std::uint64_t, bool>> stuck;  // (page, text) jobs that wait for the gate
    std::set<std::uint64_t> crash;                   // pages whose job throws
    bool stuck_open = false;
    std::chrono::milliseconds open_delay{0};  // every open takes at least this long
    std::atomic<int> jobs_run{0};
    std::mutex names_mutex;
    std::vector<std::string> thread_names;

    JobOutcome run(const RenderRequest& request) {
        ++jobs_run;
        {
            char name[32] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            std::lock_guard lock(names_mutex);
            thread_names.emplace_back(name);
        }
        if (crash.contains(request.page)) throw std::runtime_error("boom");
        if (stuck.contains({request.page, request.want_text})) gate.wait();
        if (request.want_text) return JobSuccess{{}, 0, 0, std::make_shared<const PageText>()};
        return JobSuccess{render::RasterPixels(1), 1, 1, nullptr};
    }
};

// Hooks around a fake shared with the test; the fake outlives the pool's
// threads because each hook holds it.
inline RenderPoolHooks fake_hooks(const std::shared_ptr<FakeRenderer>& fake,
                                  std::chrono::nanoseconds limit = kRenderTimeLimit) {
    RenderPoolHooks hooks;
    hooks.time_limit = limit;
    hooks.open_document = [fake](DocumentBytes bytes, const std::string* password) {
        if (fake->stuck_open) fake->gate.wait();
        std::this_thread::sleep_for(fake->open_delay);
        return open_render_document(std::move(bytes), password);
    };
    // Like a text job, a fake job keeps the document to itself throughout.
    hooks.page_job = [fake](RenderDocument& document, std::uint64_t, RenderCache&,
                            const InterpreterSettings& settings,
                            const std::optional<ReadingParams>&,
                            const RenderRequest& request) -> JobOutcome {
        DocumentTurn turn(settings, document);
        if (!turn.held()) return JobFailure{"the document was not available", false};
        return fake->run(request);
    };
    return hooks;
}

// A document of `count` small pages, each with a little text.
inline DocumentBytes small_document(int count) {
    std::vector<TestPage> pages(static_cast<std::size_t>(count));
    for (TestPage& page : pages) {
        page.entries = "/MediaBox [0 0 40 30]";
        page.resources =
            "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
        page.content = "0 0 1 rg 5 5 20 10 re f BT /F1 8 Tf 2 20 Td (Hi) Tj ET";
    }
    return std::make_shared<const std::vector<std::uint8_t>>(make_pdf(pages));
}

inline RenderRequest raster(std::uint64_t page, std::uint64_t tag = 0) {
    return {page, tag, WholePage{}, 1.0f, false, false};
}

inline RenderRequest text(std::uint64_t page, std::uint64_t tag = 0) {
    return {page, tag, WholePage{}, 1.0f, true, false};
}

inline bool wait_until(const std::function<bool()>& condition,
                       std::chrono::milliseconds budget = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Polls as the interface does until `count` results came or the budget ran out.
inline std::vector<RenderResult> poll_results(
    RenderPool& pool, std::size_t count,
    std::chrono::milliseconds budget = std::chrono::seconds(10)) {
    std::vector<RenderResult> results;
    wait_until(
        [&] {
            if (auto result = poll_render_pool(pool)) results.push_back(std::move(*result));
            return results.size() >= count;
        },
        budget);
    return results;
}

}  // namespace ts::renderpool::fixtures
