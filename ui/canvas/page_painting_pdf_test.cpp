// A generated document of mixed page sizes and rotations rendered by a
// render pool while the page area is painted frame by frame: opened as an
// engine session, every page image the view shows is exactly what a direct
// render of that page at that scale gives, drawn pixel for pixel; with a
// page its tree promises but lacks, that page shows the failure notice.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "engine/open_session.hpp"
#include "render/page_renderer.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/canvas/page_rendering.hpp"
#include "ui/canvas/page_view_area.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/canvas/testing/draw_colours.hpp"
#include "ui/canvas/testing/headless_frame.hpp"
#include "ui/canvas/testing/textured_quads.hpp"
#include "ui/page_tools/page_step_table.hpp"

namespace ts::ui {
namespace {

constexpr std::size_t kPages = 50;
constexpr int kSizes[4][2] = {{200, 100}, {320, 240}, {150, 180}, {260, 130}};
constexpr std::uint64_t kBrokenImagePage = 17;

// Fifty pages of four sizes, each /Rotate in turn; one page draws an image
// whose data cannot be decoded. The tree counts `claimed` pages.
std::vector<std::uint8_t> mixed_document(std::size_t claimed = kPages) {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int image = pdf.add_stream(
        "/Type /XObject /Subtype /Image /Width 40 /Height 40 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Filter /DCTDecode",
        "not a JPEG at all");
    std::string kids;
    for (std::size_t i = 0; i < kPages; ++i) {
        const int w = kSizes[i % 4][0], h = kSizes[i % 4][1];
        std::string content = "0.8 0.2 0.1 rg 10 10 " + std::to_string(w / 3) + " " +
                              std::to_string(h / 3) + " re f 0 0.3 0.9 RG 3 w 0 0 m " +
                              std::to_string(w) + " " + std::to_string(h) + " l S 0.1 0.6 0.2 rg " +
                              std::to_string(w / 2) + " " + std::to_string(h / 2) + " 25 " +
                              std::to_string(5 + i) + " re f";
        std::string resources;
        if (i == kBrokenImagePage) {
            content += " q 40 0 0 40 60 20 cm /Im Do Q";
            resources = " /Resources << /XObject << /Im " + std::to_string(image) + " 0 R >> >>";
        }
        const int stream = pdf.add_stream("", content);
        kids += std::to_string(pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 " + std::to_string(w) + " " +
                                       std::to_string(h) + "] /Rotate " +
                                       std::to_string(i % 4 * 90) + resources + " /Contents " +
                                       std::to_string(stream) + " 0 R >>")) +
                " 0 R ";
    }
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(claimed) + " >>");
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

// The page area over a pool, tall enough for every page at half size,
// painted and fed until `done` or a minute has passed.
struct PooledView {
    std::vector<PageInfo> pages;
    testing::HeadlessFrame gui{{1000, 12000}};
    KeptTextures textures;
    ViewState view;
    PageCaches caches;
    PageViewFrame area;

    explicit PooledView(std::vector<PageInfo> laid)
        : pages(std::move(laid)),
          view(new_view_state(pages, {0.5f, ZoomMode::Custom, false, true})) {}
    ~PooledView() { drop_page_images(caches, textures); }

    void frame() {
        gui.run([&](ImDrawList&) {
            page_view_area(view, caches, pages, area, {}, nullptr, nullptr, page_step_table());
        });
    }
    // The page area draws into its scroll area's own list.
    const ImDrawList& page_list() const {
        const ImDrawData* data = ImGui::GetDrawData();
        const ImDrawList* tallest = data->CmdLists[0];
        for (int i = 1; i < data->CmdListsCount; ++i)
            if (data->CmdLists[i]->VtxBuffer.Size > tallest->VtxBuffer.Size)
                tallest = data->CmdLists[i];
        return *tallest;
    }
    bool run(renderpool::RenderPool& pool, const std::function<bool()>& done) {
        RenderPoolQueue queue(pool);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            frame();
            const PagePaintResult& painted = area.painted;
            drive_page_rendering(view, caches, pages,
                                 {painted.image_wants,
                                  visible_span(painted.visible_pages),
                                  !painted.visible_pages.empty(),
                                  {},
                                  "test.pdf"},
                                 queue, textures);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    bool images_of_first(std::uint64_t count) const {
        for (std::uint64_t p = 0; p < count; ++p) {
            const auto it = caches.page_images.find(p);
            if (it == caches.page_images.end() || it->second.stale) return false;
        }
        return true;
    }
};

TEST(PagePaintingRealDocument, ShownPagesAreMuPdfsOwnPixelsDrawnPixelForPixel) {
    auto opened = engine::open_session(engine::OpenContext{}, "mixed.pdf", std::nullopt,
                                       cos::share_bytes(mixed_document()), std::nullopt);
    ASSERT_TRUE(opened.has_value()) << opened.error().message();
    engine::Session& session = *opened;
    ASSERT_TRUE(session.render_pool.has_value());
    PooledView shown(session_pages(session));
    ASSERT_EQ(shown.pages.size(), kPages);
    for (std::size_t i = 0; i < kPages; ++i) {
        const bool sideways = i % 2 == 1;  // /Rotate 90 or 270
        EXPECT_EQ(shown.pages[i].width, kSizes[i % 4][sideways ? 1 : 0]) << i;
        EXPECT_EQ(shown.pages[i].height, kSizes[i % 4][sideways ? 0 : 1]) << i;
    }
    ASSERT_TRUE(shown.run(*session.render_pool, [&] { return shown.images_of_first(kPages); }));
    shown.frame();
    const ImDrawList& draw = shown.page_list();
    ASSERT_EQ(shown.area.painted.visible_pages.size(), kPages);
    EXPECT_TRUE(shown.caches.failed_pages.empty());

    render::PageRenderer direct =
        render::new_page_renderer(session.render_source, session.render_options);
    for (std::uint64_t p = 0; p < kPages; ++p) {
        const PageImage& image = shown.caches.page_images.at(p);
        const auto kept = shown.textures.rasters.find(image.texture);
        ASSERT_NE(kept, shown.textures.rasters.end()) << p;
        // The scale the view asked for, which the image's key stands for.
        const float scale = kept->second.request.scale;
        EXPECT_EQ(scale_key(scale), image.scale_key) << p;
        const render::RenderResult own =
            render::run_render_request(direct, {p, 0, render::WholePage{}, scale, false, false});
        ASSERT_FALSE(own.error) << p << ": " << *own.error;
        ASSERT_EQ(kept->second.width, own.width) << p;
        ASSERT_EQ(kept->second.height, own.height) << p;
        EXPECT_TRUE(kept->second.pixels == own.pixels) << "page " << p;

        // Pixel for pixel: one quad of the image's size on whole pixels.
        const auto quads = testing::quads_of(draw, image.texture);
        ASSERT_EQ(quads.size(), 1u) << p;
        const ViewRect r = testing::bounds(quads[0]);
        EXPECT_EQ(r.width(), float(own.width)) << p;
        EXPECT_EQ(r.height(), float(own.height)) << p;
        EXPECT_EQ(r.min_x, std::round(r.min_x)) << p;
        EXPECT_EQ(r.min_y, std::round(r.min_y)) << p;
    }
}

// The engine refuses a file whose page tree lacks a page it counts, so the
// failing page goes straight to a pool of the file's bytes.
TEST(PagePaintingRealDocument, APageThatCannotBeRenderedShowsTheFailureNotice) {
    const auto bytes = cos::share_bytes(mixed_document(kPages + 1));
    renderpool::RenderPool pool = renderpool::start_render_pool(bytes, 2, {}, false);
    std::vector<PageInfo> laid;
    for (std::size_t i = 0; i <= kPages; ++i) {
        const bool sideways = i % 2 == 1;
        const float w = float(kSizes[i % 4][0]), h = float(kSizes[i % 4][1]);
        laid.push_back(
            {0, 0, w, h, sideways ? h : w, sideways ? w : h, std::uint16_t(i % 4 * 90), ""});
    }
    PooledView shown(std::move(laid));
    ASSERT_TRUE(shown.run(pool, [&] {
        return shown.images_of_first(kPages) && shown.caches.failed_pages.contains(kPages);
    }));
    shown.frame();
    const ImDrawList& draw = shown.page_list();
    EXPECT_FALSE(shown.caches.failed_pages.at(kPages).empty());
    EXPECT_FALSE(shown.caches.page_images.contains(kPages));
    std::optional<ViewRect> damaged;
    for (const auto& [page, rect] : shown.view.page_screen_rects)
        if (page == kPages) damaged = rect;
    ASSERT_TRUE(damaged);
    const auto sheet = testing::filled_bounds(draw, {251, 244, 244, 255});
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(testing::near(*sheet, *damaged, 0.5f));
    const auto notice = testing::colour_bounds(draw, {106, 42, 42, 255});
    ASSERT_TRUE(notice) << "the failure text is drawn";
    EXPECT_GE(notice->min_y, damaged->centre().y - 1);
    EXPECT_GE(notice->min_x, damaged->min_x - 40);
}

}  // namespace
}  // namespace ts::ui
