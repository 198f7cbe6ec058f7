// A generated document of mixed page sizes and rotations, opened as an
// engine session and rendered by its pool while the page area is painted
// frame by frame: every page image the view shows is exactly what a render
// of that page at that scale gives, drawn pixel for pixel, and the page
// the document lacks shows the failure notice.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "engine/open_session.hpp"
#include "render/page_renderer.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/page_rendering.hpp"
#include "ui/canvas/page_view_area.hpp"
#include "ui/canvas/testing/draw_colours.hpp"
#include "ui/canvas/testing/headless_frame.hpp"
#include "ui/canvas/testing/textured_quads.hpp"

namespace ts::ui {
namespace {

constexpr std::size_t kPages = 50;
constexpr std::uint64_t kDamaged = kPages - 1;

// Forty-nine drawn pages of four sizes, each /Rotate in turn, while the page
// tree counts a fiftieth it does not hold.
std::vector<std::uint8_t> mixed_document() {
    constexpr int kSizes[4][2] = {{200, 100}, {320, 240}, {150, 180}, {260, 130}};
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    std::string kids;
    for (std::size_t i = 0; i < kPages - 1; ++i) {
        const int w = kSizes[i % 4][0], h = kSizes[i % 4][1];
        const std::string content =
            "0.8 0.2 0.1 rg 10 10 " + std::to_string(w / 3) + " " + std::to_string(h / 3) +
            " re f 0 0.3 0.9 RG 3 w 0 0 m " + std::to_string(w) + " " + std::to_string(h) +
            " l S 0.1 0.6 0.2 rg " + std::to_string(w / 2) + " " + std::to_string(h / 2) + " 25 " +
            std::to_string(5 + i) + " re f";
        const int stream = pdf.add_stream("", content);
        kids +=
            std::to_string(pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                                   " 0 R /MediaBox [0 0 " + std::to_string(w) + " " +
                                   std::to_string(h) + "] /Rotate " + std::to_string(i % 4 * 90) +
                                   " /Contents " + std::to_string(stream) + " 0 R >>")) +
            " 0 R ";
    }
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
    return pdf.finish(catalog);
}

// Keeps the pixels of every texture the view uploads.
struct KeptTextures final : TextureStore {
    std::uintptr_t next = 1;
    std::map<ImTextureID, render::RenderResult> rasters;

    ImTextureID upload(const render::RenderResult& raster) override {
        const auto id = reinterpret_cast<ImTextureID>(next++);
        rasters[id] = raster;
        return id;
    }
    void release(ImTextureID texture) override { rasters.erase(texture); }
};

TEST(PagePaintingRealDocument, PagesAreMuPdfsOwnPixelsAndTheDamagedPageShowsItsFailure) {
    auto opened = engine::open_session(engine::OpenContext{}, "mixed.pdf", std::nullopt,
                                       cos::share_bytes(mixed_document()), std::nullopt);
    ASSERT_TRUE(opened.has_value());
    engine::Session& session = *opened;
    ASSERT_TRUE(session.render_pool.has_value());
    const std::vector<PageInfo> pages = session_pages(session);
    ASSERT_EQ(pages.size(), kPages);
    EXPECT_EQ(pages[1].width, 240);  // turned a quarter: displayed sideways
    EXPECT_EQ(pages[1].height, 320);

    // Tall enough for every page at half size.
    testing::HeadlessFrame gui({1000, 12000});
    RenderPoolQueue queue(*session.render_pool);
    KeptTextures textures;
    ViewState view = new_view_state(pages, {0.5f, ZoomMode::Custom, false, true});
    PageCaches caches;
    PageViewFrame area;
    const auto frame = [&] {
        return &gui.run([&](ImDrawList&) { page_view_area(view, caches, pages, area); });
    };
    const auto all_arrived = [&] {
        if (!caches.failed_pages.contains(kDamaged)) return false;
        for (std::uint64_t p = 0; p < kDamaged; ++p) {
            const auto it = caches.page_images.find(p);
            if (it == caches.page_images.end() || it->second.stale) return false;
        }
        return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!all_arrived() && std::chrono::steady_clock::now() < deadline) {
        frame();
        const PagePaintResult& painted = area.painted;
        drive_page_rendering(view, caches, pages,
                             {painted.image_wants,
                              visible_span(painted.visible_pages),
                              !painted.visible_pages.empty(),
                              {}},
                             queue, textures);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(all_arrived());
    const ImDrawList* draw = frame();
    ASSERT_EQ(area.painted.visible_pages.size(), kPages);

    render::PageRenderer direct =
        render::new_page_renderer(session.render_source, session.render_options);
    for (std::uint64_t p = 0; p < kDamaged; ++p) {
        const PageImage& image = caches.page_images.at(p);
        const auto kept = textures.rasters.find(image.texture);
        ASSERT_NE(kept, textures.rasters.end()) << p;
        const float scale = float(double(image.scale_key) / 65536.0);
        const render::RenderResult own =
            render::run_render_request(direct, {p, 0, render::WholePage{}, scale, false, false});
        ASSERT_FALSE(own.error) << p << ": " << *own.error;
        ASSERT_EQ(kept->second.width, own.width) << p;
        ASSERT_EQ(kept->second.height, own.height) << p;
        EXPECT_TRUE(kept->second.pixels == own.pixels) << "page " << p;

        // Painted pixel for pixel: one quad of the image's size on whole pixels.
        const auto quads = testing::quads_of(*draw, image.texture);
        ASSERT_EQ(quads.size(), 1u) << p;
        const ViewRect r = testing::bounds(quads[0]);
        EXPECT_EQ(r.width(), float(own.width)) << p;
        EXPECT_EQ(r.height(), float(own.height)) << p;
        EXPECT_EQ(r.min_x, std::round(r.min_x)) << p;
        EXPECT_EQ(r.min_y, std::round(r.min_y)) << p;
    }

    EXPECT_FALSE(caches.failed_pages.at(kDamaged).empty());
    EXPECT_FALSE(caches.page_images.contains(kDamaged));
    std::optional<ViewRect> damaged;
    for (const auto& [page, rect] : view.page_screen_rects)
        if (page == kDamaged) damaged = rect;
    ASSERT_TRUE(damaged);
    const auto sheet = testing::filled_bounds(*draw, {251, 244, 244, 255});
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(testing::near(*sheet, *damaged, 0.5f));
    const auto notice = testing::colour_bounds(*draw, {106, 42, 42, 255});
    ASSERT_TRUE(notice) << "the failure text is drawn";
    EXPECT_GE(notice->min_y, damaged->centre().y - 1);

    drop_page_images(caches, textures);
}

}  // namespace
}  // namespace ts::ui
