// Drawing that is no longer wanted stops early, and pages drawn side by side
// on one shared document come out as a renderer of their own draws them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "render/page_renderer.hpp"
#include "render/testing/pdf_builder.hpp"
#include "renderpool/poll_render_pool.hpp"
#include "renderpool/render_pool.hpp"
#include "renderpool/testing/pool_fakes.hpp"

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
