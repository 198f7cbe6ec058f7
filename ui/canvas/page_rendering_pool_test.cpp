// A real document through a render pool and the stand-in painter, frame by
// frame: the pages on screen are asked for first and arrive as textures, a
// damaged page lands in the failed pages, and textures stay within budget.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "render/testing/pdf_builder.hpp"
#include "renderpool/render_pool.hpp"
#include "ui/canvas/page_layout.hpp"
#include "ui/canvas/page_rendering.hpp"
#include "ui/canvas/page_view_area.hpp"
#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/headless_frame.hpp"
#include "ui/page_tools/page_step_table.hpp"

namespace ts::ui {
namespace {

// Three pages of 200 × 100 points, while the page tree claims a fourth.
std::vector<std::uint8_t> document_missing_its_last_page() {
    render::fixtures::PdfBuilder pdf;
    // Catalog and tree get their object numbers first, because each page names the tree as its
    // parent before the tree's own contents are known.
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    std::string kids;
    for (int i = 0; i < 3; ++i) {
        const int content = pdf.add_stream("", "0 0 1 rg 20 20 100 50 re f BT /F1 12 Tf ET");
        kids += std::to_string(pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 200 100] /Contents " +
                                       std::to_string(content) + " 0 R >>")) +
                " 0 R ";
    }
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    // /Kids lists three pages while /Count says 4, so the page with index 3 is counted but has no
    // object behind it.
    pdf.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count 4 >>");
    return pdf.finish(catalog);
}

// The pool, remembering what each frame asked for.
struct RecordingQueue final : PageRenderQueue {
    RenderPoolQueue pool;
    std::vector<std::vector<render::RenderRequest>> queued;

    explicit RecordingQueue(renderpool::RenderPool& p) : pool(p) {}
    void queue(std::vector<render::RenderRequest> wanted) override {
        // Copied before the move, so that the test keeps the list it hands to the pool.
        queued.push_back(wanted);
        pool.queue(std::move(wanted));
    }
    std::optional<render::RenderResult> poll() override { return pool.poll(); }
};

// Stands in for the GPU: it tracks the size of each live texture, so the test can check the budget
// and that nothing is left over.
struct SizedTextures final : TextureStore {
    // Ids start at 1 because store_image reads a null id as an empty slot and wouldn't release it.
    std::uintptr_t next = 1;
    std::map<ImTextureID, std::uint64_t> bytes;

    ImTextureID upload(const render::RenderResult& raster) override {
        // One element of `pixels` is a whole pixel, counted below as 4 bytes: 267 × 134 pixels
        // make 143,112 bytes.
        EXPECT_EQ(raster.pixels.size(), std::size_t{raster.width} * raster.height);
        const auto id = reinterpret_cast<ImTextureID>(next++);
        bytes[id] = std::uint64_t{raster.width} * raster.height * 4;
        return id;
    }
    void release(ImTextureID texture) override { bytes.erase(texture); }
    std::uint64_t total() const {
        std::uint64_t sum = 0;
        for (const auto& [id, b] : bytes) sum += b;
        return sum;
    }
};

TEST(PageRenderingWithAPool, VisiblePagesArriveAndTheDamagedOneFails) {
    const auto bytes =
        std::make_shared<const std::vector<std::uint8_t>>(document_missing_its_last_page());
    renderpool::RenderPool pool = renderpool::start_render_pool(bytes, 2, {}, false);
    RecordingQueue queue(pool);
    SizedTextures textures;
    testing::HeadlessFrame frame;

    // Four pages, as the page tree claims, so that the missing one is laid out and requested too.
    const auto pages = testing::pages_of(4, 200, 100);
    ViewState view = new_view_state(pages, {1.0f, ZoomMode::Custom, false, true});
    PageCaches caches;
    PageViewFrame area;
    // Waits for both outcomes: pictures and texts of the three real pages, and a recorded failure
    // for page index 3.
    const auto done = [&] {
        return caches.page_images.size() == 3 && caches.failed_pages.contains(3) &&
               caches.page_texts.size() == 3;
    };
    // Bounds the wait, so a result that never arrives fails the assertion after the loop instead
    // of hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        // Painting comes first in each round, since it yields the wants and visible pages that the
        // rendering step takes.
        frame.run([&](ImDrawList&) {
            page_view_area(view, caches, pages, area, {}, nullptr, nullptr, page_step_table());
        });
        const PagePaintResult& painted = area.painted;
        drive_page_rendering(view, caches, pages,
                             {painted.image_wants, visible_span(painted.visible_pages),
                              !painted.visible_pages.empty(), {}, "test.pdf"},
                             queue, textures);
        // Results come from the pool's own threads; the pause gives them time between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(done());

    // The first frame's list, made before any result was taken, shows the bare order: the image of
    // the top page precedes every text.
    const auto& first = queue.queued.front();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0].page, 0u);
    EXPECT_FALSE(first[0].want_text);
    // 200 × 100 points at zoom 1 and one pixel per point: 267 × 134 pixels.
    for (std::uint64_t p = 0; p < 3; ++p) {
        // The sizes fit a factor of 4/3 rounded up: 266.7 becomes 267 and 133.3 becomes 134.
        EXPECT_EQ(caches.page_images[p].width, 267u) << p;
        EXPECT_EQ(caches.page_images[p].height, 134u) << p;
    }
    EXPECT_FALSE(caches.failed_pages[3].empty());
    EXPECT_LE(textures.total(), kTextureBudgetBytes);
    drop_page_images(caches, textures);
    // Zero means that each uploaded texture was released, including those replaced along the way.
    EXPECT_EQ(textures.total(), 0u);
}

}  // namespace
}  // namespace ts::ui
