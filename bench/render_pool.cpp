// The render pool: pages per second through 1, 2, 4 and 8 workers on a
// 100-page file (CPU time is the whole process's, so that CPU beside wall
// time shows how busy the workers kept the machine), beside a plain MuPDF
// loop on one thread, and the two calls
// the interface makes every frame — replacing a wanted list of 200 requests,
// and a poll while 32 results wait.
#include "renderpool/render_pool.hpp"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "render/testing/mupdf_reference.hpp"
#include "render/testing/pdf_builder.hpp"
#include "renderpool/poll_render_pool.hpp"
#include "renderpool/testing/pool_fakes.hpp"

namespace {

using namespace ts::renderpool;

constexpr int kPages = 100;

// Letter pages with two faces of text, filled and stroked shapes.
const DocumentBytes& hundred_pages() {
    static const DocumentBytes bytes = [] {
        std::vector<fixtures::TestPage> pages(kPages);
        for (int n = 0; n < kPages; ++n) {
            fixtures::TestPage& page = pages[static_cast<std::size_t>(n)];
            page.entries = "/MediaBox [0 0 612 792]";
            page.resources =
                "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
                "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >> >> >>";
            std::string content = "BT /F1 10 Tf 12 TL 50 740 Td ";
            for (int line = 0; line < 50; ++line) {
                if (line == 25) content += "/F2 11 Tf ";
                content += "(Page " + std::to_string(n + 1) + ", line " + std::to_string(line) +
                           ": the render pool draws every page the view asks for) '\n";
            }
            content +=
                "ET 0.2 0.4 0.8 rg 50 60 200 80 re f 0.8 0 0 RG 2 w 300 60 m 400 160 450 40 560 "
                "120 c S";
            page.content = std::move(content);
        }
        return std::make_shared<const std::vector<std::uint8_t>>(fixtures::make_pdf(pages));
    }();
    return bytes;
}

// Renders the 100 pages through the pool and waits for every result.
void render_all(benchmark::State& state, RenderPool& pool) {
    std::vector<RenderRequest> wanted;
    for (std::uint64_t page = 0; page < kPages; ++page) wanted.push_back(fixtures::raster(page));
    queue_render_requests(pool, wanted);
    std::size_t received = 0;
    while (received < kPages) {
        if (auto result = poll_render_pool(pool)) {
            if (result->error) state.SkipWithError(result->error->c_str());
            ++received;
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
}

void BM_PagesPerSecond(benchmark::State& state) {
    for (auto _ : state) {
        RenderPool pool = start_render_pool(hundred_pages(),
                                            static_cast<std::uint64_t>(state.range(0)), {}, false);
        render_all(state, pool);
    }
    state.counters["pages/s"] =
        benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PagesPerSecond)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The yardstick: the same pages drawn by a plain MuPDF loop on one thread.
void BM_PagesPerSecondPlainMupdf(benchmark::State& state) {
    fixtures::MupdfReference reference(*hundred_pages());
    for (auto _ : state) {
        for (int page = 0; page < kPages; ++page)
            benchmark::DoNotOptimize(reference.render(page, 1.0f).rgb.data());
        reference.forget_caches();
    }
    state.counters["pages/s"] =
        benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PagesPerSecondPlainMupdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same after the shared document was retired (here by a text job that
// crashes on purpose), so that every worker renders on a document of its
// own. Beside it, BM_PagesPerSecond shows what the shared document costs:
// busy workers there interpret on the bytes opened beside it, within its
// memory limit.
void BM_PagesPerSecondOwnDocuments(benchmark::State& state) {
    RenderPoolHooks hooks;
    hooks.page_job = [](RenderDocument& document, std::uint64_t count, RenderCache& cache,
                        const InterpreterSettings& settings,
                        const std::optional<ReadingParams>& reading,
                        const RenderRequest& request) -> JobOutcome {
        if (request.want_text) throw std::runtime_error("retire the shared document");
        return render_page_job(document, count, cache, settings, reading, request);
    };
    for (auto _ : state) {
        RenderPool pool = start_render_pool(
            hundred_pages(), static_cast<std::uint64_t>(state.range(0)), {}, false, hooks);
        queue_render_requests(pool, {fixtures::text(0)});
        fixtures::poll_results(pool, 1);
        render_all(state, pool);
    }
    state.counters["pages/s"] =
        benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PagesPerSecondOwnDocuments)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Workers whose page job answers at once, so that only the pool is measured.
RenderPool instant_pool(std::uint64_t workers) {
    static const auto fake = std::make_shared<fixtures::FakeRenderer>();
    return start_render_pool(hundred_pages(), workers, {}, false, fixtures::fake_hooks(fake));
}

void BM_QueueTwoHundredRequests(benchmark::State& state) {
    RenderPool pool = instant_pool(3);
    std::vector<RenderRequest> wanted;
    for (std::uint64_t n = 0; n < 200; ++n) wanted.push_back(fixtures::raster(n % kPages, n));
    queue_render_requests(pool, wanted);
    // Steady state of a view that is not collecting: the store is full.
    fixtures::wait_until([&] { return waiting_result_count(pool) == 32; });
    for (auto _ : state) queue_render_requests(pool, wanted);
}
BENCHMARK(BM_QueueTwoHundredRequests)->Unit(benchmark::kMicrosecond);

void BM_PollWithThirtyTwoWaiting(benchmark::State& state) {
    RenderPool pool = instant_pool(7);
    std::uint64_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<RenderRequest> wanted;
        for (std::uint64_t n = 0; n < 32; ++n) wanted.push_back(fixtures::raster(n, ++round));
        queue_render_requests(pool, wanted);
        fixtures::wait_until([&] { return waiting_result_count(pool) == 32; });
        state.ResumeTiming();
        benchmark::DoNotOptimize(poll_render_pool(pool));
    }
}
BENCHMARK(BM_PollWithThirtyTwoWaiting)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
