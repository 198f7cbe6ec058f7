/*
 * Runs the page painter in a headless frame and inspects both its returned lists and the draw
 * commands it left behind. The fixture holds thirty pages of 600 by 800 at zoom 0.5; each test
 * changes the view or the caches first and paints afterwards. Textures are recognised by their
 * handle in the command buffer.
 */
#include "ui/canvas/standin_painter.hpp"

#include <gtest/gtest.h>

#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/headless_frame.hpp"

namespace ts::ui {
namespace {

// Commands without elements are skipped, as they draw nothing. The pointer leads into the draw
// list's own buffer, so it holds only while that list is unchanged.
const ImDrawCmd* command_with(const ImDrawList& draw, ImTextureID texture) {
    for (const ImDrawCmd& cmd : draw.CmdBuffer)
        if (cmd.TextureId == texture && cmd.ElemCount > 0) return &cmd;
    return nullptr;
}

struct PainterFixture : ::testing::Test {
    testing::HeadlessFrame frame;
    std::vector<PageInfo> pages = testing::pages_of(30, 600, 800);
    ViewState view = new_view_state(pages, {0.5f, ZoomMode::Custom, false, true});
    PageCaches caches;
    ImTextureID page_texture = reinterpret_cast<ImTextureID>(std::uintptr_t{0x1234});

    // The layout is built anew on each call, so a zoom or rotation set just before takes effect.
    // The inputs refer to this local layout, which is fine because the result keeps only copied
    // rectangles.
    StandinPaintResult paint(ImDrawList& draw, ViewPoint origin) {
        const PageLayout layout = layout_pages(view, pages);
        return paint_pages_standin(draw, {layout,
                                          origin,
                                          {0, 0, 1000, 800},
                                          view.view_rotation,
                                          render_scale(layout.zoom, 1),
                                          1,
                                          caches,
                                          pages});
    }
};

TEST_F(PainterFixture, PaintsImagesAndWantsPagesNearTheView) {
    caches.page_images[0] = {page_texture, scale_key(render_scale(0.5f, 1)), 400, 533};
    caches.failed_pages[1] = "broken";
    StandinPaintResult result;
    ImDrawList& draw = frame.run([&](ImDrawList& d) { result = paint(d, {0, 0}); });

    // Pages are 533 points tall with 12 between: 0 and 1 on screen, 2 inside
    // the margin, 3 beyond it.
    ASSERT_EQ(result.visible_pages.size(), 2u);
    // Page 2 starts near 1090, below the 800 high view but within its 400 margin, so it is wanted
    // without being visible; page 3 starts near 1635, past 1200.
    EXPECT_EQ(visible_span(result.visible_pages).last, 1u);
    std::vector<std::uint64_t> wanted;
    for (const PageImageWant& w : result.image_wants) wanted.push_back(w.page);
    EXPECT_EQ(wanted, (std::vector<std::uint64_t>{0, 2}));  // a failed page wants nothing
    // The render scale is zoom times 4/3, here about 0.667, which also makes an 800 point page 533
    // tall.
    EXPECT_FLOAT_EQ(result.image_wants[0].scale, 0.5f * 4 / 3);
    ASSERT_NE(command_with(draw, page_texture), nullptr);
}

TEST_F(PainterFixture, TextureFollowsTheViewRotation) {
    view.view_rotation = 90;
    // Neither the key nor the 10 by 10 size fits the page, yet the image is painted, since the
    // lookup goes by page alone.
    caches.page_images[0] = {page_texture, 1, 10, 10};
    StandinPaintResult result;
    ImDrawList& draw = frame.run([&](ImDrawList& d) { result = paint(d, {0, 0}); });
    const ImDrawCmd* cmd = command_with(draw, page_texture);
    ASSERT_NE(cmd, nullptr);
    const ViewRect page = result.visible_pages.at(0).rect;
    EXPECT_GT(page.width(), page.height());  // turned sideways
    // The image's top-left corner lies at the page's top-right corner.
    const ImDrawVert& first = draw.VtxBuffer[draw.IdxBuffer[cmd->IdxOffset]];
    // Texture coordinate (0, 0) identifies this vertex as the image's top-left corner, whichever
    // way the page is turned.
    EXPECT_EQ(first.uv.x, 0);
    EXPECT_EQ(first.uv.y, 0);
    EXPECT_NEAR(first.pos.x, page.max_x, 0.01f);
    EXPECT_NEAR(first.pos.y, page.min_y, 0.01f);
}

TEST_F(PainterFixture, HugePagesWantACappedImageAndScrolledPagesMove) {
    view.zoom = 64;
    StandinPaintResult result;
    frame.run([&](ImDrawList& d) { result = paint(d, {-5000, -100}); });
    ASSERT_FALSE(result.image_wants.empty());
    // Any scale above 4096 / 800 = 5.12 makes the long side too large, so the wanted scale becomes
    // 2.56.
    EXPECT_FLOAT_EQ(result.image_wants[0].scale, kCappedImageSide / 800.0f);
    EXPECT_LT(result.visible_pages.at(0).rect.min_x, 0);
}

}  // namespace
}  // namespace ts::ui
