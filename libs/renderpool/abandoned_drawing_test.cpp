// Drawing that is no longer wanted stops early, and pages drawn side by side
// on one shared document come out as a renderer of their own draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "render/page_renderer.hpp"
#include "render/testing/pdf_builder.hpp"
#include "renderpool/poll_render_pool.hpp"
#include "renderpool/render_pool.hpp"
#include "renderpool/testing/pool_fakes.hpp"
#include "renderpool/time_limits.hpp"

namespace ts::renderpool {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Page 0 takes far longer than any bound below at scale 8 (thousands of
// translucent fills of the whole page), so the bounds can be generous for a
// loaded machine and still catch a page drawn to the end. Page 1 is quick.
DocumentBytes heavy_then_light() {
    fixtures::TestPage heavy;
    heavy.entries = "/MediaBox [0 0 600 800]";
    heavy.resources = "<< /ExtGState << /G << /ca 0.5 >> >> >>";
    heavy.content = "/G gs\n";
    for (int i = 0; i < 2000; ++i)
        heavy.content += std::to_string(i % 7 / 7.0) + " 0.3 0.6 rg 0 0 600 800 re f\n";
    fixtures::TestPage light;
    light.content = "0 0 1 rg 10 10 50 50 re f";
    return std::make_shared<const std::vector<std::uint8_t>>(fixtures::make_pdf({heavy, light}));
}

RenderRequest heavy_request() { return {0, 0, WholePage{}, 8.0f, false, false}; }

TEST(AbandonedDrawing, AJobWhoseFlagIsSetStopsWithoutCrashing) {
    auto document = open_render_document(heavy_then_light(), nullptr);
    ASSERT_TRUE(document);
    RenderCache cache(*document);
    InterpreterSettings settings = make_interpreter_settings({});
    settings.abandon = std::make_shared<std::atomic<bool>>(true);
    const auto start = Clock::now();
    JobOutcome outcome =
        render_page_job(*document, document->page_count(), cache, settings, {}, heavy_request());
    EXPECT_LT(Clock::now() - start, 10s);
    const auto* failure = std::get_if<JobFailure>(&outcome);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error, "drawing page 1 was abandoned");
    EXPECT_FALSE(failure->crashed) << "an abandoned page is not a damaged one";
}

TEST(AbandonedDrawing, ADroppedRequestFreesItsWorkerPromptly) {
    RenderPool pool = start_render_pool(heavy_then_light(), 1, {}, false);
    queue_render_requests(pool, {heavy_request()});
    ASSERT_TRUE(
        fixtures::wait_until([&] { return render_pool_statistics(pool).jobs_started == 1; }));
    std::this_thread::sleep_for(300ms);  // well into the rasterising

    const auto dropped = Clock::now();
    queue_render_requests(pool, {fixtures::raster(1)});
    const auto results = fixtures::poll_results(pool, 1, 20s);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].request.page, 1u);
    EXPECT_FALSE(results[0].error);
    EXPECT_LT(Clock::now() - dropped, 10s) << "the heavy page was drawn to the end";
    EXPECT_EQ(render_pool_statistics(pool).parses_started, 1u)
        << "abandoning is no crash: the shared document stays";
}

// 50,000 glyphs drawn at one spot, each far too large for the glyph cache:
// the renderer fills every one as a path, for minutes at a large scale.
// Page 1 is quick.
DocumentBytes glyphs_at_one_spot_then_light() {
    fixtures::TestPage spot;
    spot.entries = "/MediaBox [0 0 600 800]";
    spot.resources =
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
    spot.content = "BT /F1 700 Tf 0 100 Td\n";
    for (int i = 0; i < 50000; ++i) spot.content += "(W) Tj 0 0 Td\n";
    spot.content += "ET";
    fixtures::TestPage light;
    light.content = "0 0 1 rg 10 10 50 50 re f";
    return std::make_shared<const std::vector<std::uint8_t>>(fixtures::make_pdf({spot, light}));
}

// The pool's limit is shortened, so that the page overruns it at once; the
// bounds leave a loaded machine seconds where the page itself takes minutes.
TEST(AbandonedDrawing, APagePastTheTimeLimitIsSkippedAndTheOthersStillDraw) {
    constexpr auto kLimit = 400ms;
    RenderPoolHooks hooks;
    hooks.time_limit = kLimit;
    RenderPool pool = start_render_pool(glyphs_at_one_spot_then_light(), 2, {}, false, hooks);
    const RenderRequest spot{0, 0, WholePage{}, 4.0f, false, false};
    queue_render_requests(pool, {spot, fixtures::raster(1)});

    const auto start = Clock::now();
    const auto results = fixtures::poll_results(pool, 2, 30s);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_LT(Clock::now() - start, 15s);
    const RenderResult& light =
        results[0].request.page == 1 ? results[0] : results[1];
    const RenderResult& overran =
        results[0].request.page == 0 ? results[0] : results[1];
    EXPECT_FALSE(light.error) << *light.error;
    EXPECT_GT(light.width, 0u);
    EXPECT_EQ(overran.error, page_overrun_message(spot, kLimit));
    EXPECT_TRUE(overran.pixels.empty());
    // One answer per request: a worker the limit took does not queue the
    // page again behind the watchdog's own retry.
    EXPECT_TRUE(fixtures::poll_results(pool, 1, 500ms).empty());

    queue_render_requests(pool, {spot, fixtures::raster(1, 1)});
    const auto again = fixtures::poll_results(pool, 2, 10s);
    ASSERT_EQ(again.size(), 2u) << "the pool keeps working after the overrun";
    for (const RenderResult& result : again) {
        if (result.request.page == 0)
            EXPECT_EQ(result.error, skipped_earlier_message(spot));
        else
            EXPECT_FALSE(result.error);
    }
    // Every worker given up on the page has stopped drawing it: the cancel
    // flag aborted MuPDF's work rather than leaving it to run for minutes.
    std::vector<WorkerThread> threads = shutdown_render_pool(std::move(pool));
    EXPECT_TRUE(fixtures::wait_until(
        [&] { return std::ranges::all_of(threads, &WorkerThread::finished); }, 10s));
}

// Closing the document's tab drops its pool: the worker drawing the slow
// page ends within moments instead of finishing the page.
TEST(AbandonedDrawing, DroppingThePoolEndsADrawingPastTheLimit) {
    RenderPool pool = start_render_pool(glyphs_at_one_spot_then_light(), 1, {}, false);
    queue_render_requests(pool, {{0, 0, WholePage{}, 4.0f, false, false}});
    ASSERT_TRUE(
        fixtures::wait_until([&] { return render_pool_statistics(pool).jobs_started == 1; }));
    std::this_thread::sleep_for(500ms);  // well into the drawing
    ASSERT_EQ(busy_worker_count(pool), 1u);
    std::vector<WorkerThread> threads = shutdown_render_pool(std::move(pool));
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_FALSE(threads[0].finished()) << "the page was drawn to the end already";
    EXPECT_TRUE(fixtures::wait_until([&] { return threads[0].finished(); }, 10s));
}

TEST(AbandonedDrawing, PagesDrawnSideBySideMatchASingleRenderer) {
    std::vector<fixtures::TestPage> pages(12);
    for (std::size_t n = 0; n < pages.size(); ++n) {
        pages[n].entries = "/MediaBox [0 0 120 90]";
        pages[n].resources =
            "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >> >> >>";
        pages[n].content = std::to_string(n / 12.0) + " 0.2 0.7 rg 10 10 " +
                           std::to_string(8 * n + 5) + " 40 re f BT /F1 14 Tf 5 60 Td (Page " +
                           std::to_string(n) + ") Tj ET";
    }
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(fixtures::make_pdf(pages));
    PageRenderer single = render::new_page_renderer(bytes, {});
    RenderPool pool = start_render_pool(bytes, 4, {}, false);
    std::vector<RenderRequest> wanted;
    for (std::uint64_t n = 0; n < pages.size(); ++n)
        wanted.push_back({n, 0, WholePage{}, 2.0f, false, false});
    queue_render_requests(pool, wanted);
    const auto results = fixtures::poll_results(pool, pages.size());
    ASSERT_EQ(results.size(), pages.size());
    for (const RenderResult& result : results) {
        ASSERT_FALSE(result.error) << *result.error;
        EXPECT_TRUE(result.pixels == run_render_request(single, result.request).pixels)
            << "page " << result.request.page;
    }
    EXPECT_EQ(render_pool_statistics(pool).parses_started, 1u);
}

}  // namespace
}  // namespace ts::renderpool
