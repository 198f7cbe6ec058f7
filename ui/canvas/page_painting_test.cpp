/*
 * Drives paint_document_pages in a headless ImGui window and checks the wants it returns, the
 * vertices it draws and the state it leaves in the view, the caches and the page area. A test lays
 * out pages, may overwrite rectangles, cached images or scroll settings in the fixture, and then
 * calls paint(), which runs one frame over those values. The view, caches, area and ImGui input
 * last as long as the fixture, so successive paints see each other's effects and a mouse gesture
 * takes one paint per step. Expected positions are content coordinates added to origin, which each
 * paint records anew.
 */
#include "ui/canvas/page_painting.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <functional>

#include "ui/canvas/page_layout.hpp"
#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/headless_frame.hpp"
#include "ui/canvas/testing/textured_quads.hpp"
#include "ui/page_tools/page_step_table.hpp"
#include "ui/theme/icon_textures.hpp"
#include "ui/theme/testing/software_frame.hpp"

namespace ts::ui {
namespace {

// A distinct number for each cached image lets quads_of and first_command tell which quads were
// drawn from it.
ImTextureID texture_id(std::uintptr_t n) { return reinterpret_cast<ImTextureID>(n); }

using testing::bounds;
using testing::first_command;
using testing::quads_of;

// Pages laid out 1:1 one below the other at x = 0 with 10 points between,
// painted in the headless window with the viewport at the content's top.
struct PaintFixture : ::testing::Test {
    // Keep this above gui: members are destroyed in reverse order, so the ImGui context goes
    // first.
    testing::KeepingUploader uploader;  // outlives the context's textures
    testing::HeadlessFrame gui;
    std::vector<PageInfo> pages;
    std::vector<std::uint64_t> order;
    std::vector<ViewRect> rects;
    std::vector<float> row_tops;  // empty: the painter walks every page
    std::vector<float> row_bottoms;
    ViewState view;
    PageCaches caches;
    PageAreaState area;
    // In content coordinates. paint() hands it to the painter but does not scroll the window to
    // it, so a tile at y = 1600 is still expected at origin.y + 1600 when the viewport starts at
    // 1500.
    ViewRect viewport{0, 0, 900, 700};
    float render_scale = 1;
    float max_texture_side = 16384;
    ScrollCorrection correction;
    bool item_tools_active = false;
    ImVec2 origin;  // the content's top-left corner on the screen

    // Three 300-point pages get the tops 0, 310 and 620. This replaces pages, order and rects but
    // leaves row_tops and row_bottoms alone. Tests that need scaled or overlapping pages overwrite
    // rects afterwards, as a page's size and its place are separate inputs.
    void lay_out(std::vector<PageInfo> laid, float top = 0) {
        pages = std::move(laid);
        order.clear();
        rects.clear();
        float y = top;
        for (std::uint64_t p = 0; p < pages.size(); ++p) {
            order.push_back(p);
            rects.push_back({0, y, pages[p].width, y + pages[p].height});
            y += pages[p].height + 10;
        }
    }

    // The references and spans point into the fixture, so its vectors must not change size while
    // the returned value is in use. The scale key is derived from render_scale here, so a cached
    // image stored under scale_key(render_scale) counts as current.
    PagePaintInputs inputs() {
        PagePaintInputs in{view, caches, area, pages, order, rects, {1000, 1e6f}};
        in.row_tops = row_tops;
        in.row_bottoms = row_bottoms;
        in.scroll_correction = correction;
        in.track_pressed_page = true;
        in.render_scale = render_scale;
        in.render_scale_key = scale_key(render_scale);
        in.max_texture_side = max_texture_side;
        in.item_tools_active = item_tools_active;
        return in;
    }

    bool edge_scroll_allowed = false;
    // Both hooks run inside the frame, where the host window is current, so they can use calls
    // such as SetScrollY and GetCurrentWindow. They stay set for later paints until replaced.
    std::function<void()> before_paint = [] {};
    std::function<void()> after_paint = [] {};

    // The draw list handed out through `list` belongs to ImGui and is refilled by the next frame,
    // so read it before painting again.
    PagePaintResult paint(ImDrawList** list = nullptr) {
        PagePaintResult result;
        ImDrawList& draw = gui.run([&](ImDrawList&) {
            // Taken before the painter runs, so a scroll correction shows up as a shift against
            // it.
            origin = ImGui::GetCursorScreenPos();
            before_paint();
            PagePaintInputs in = inputs();
            // A screen rectangle, unlike viewport. The edge scrolling test measures its mouse
            // position from the bottom of this one.
            in.view_rect = {origin.x, origin.y, origin.x + viewport.width(),
                            origin.y + viewport.height()};
            in.edge_scroll_allowed = edge_scroll_allowed;
            in.steps = page_step_table();
            result = paint_document_pages(in, viewport);
            after_paint();
        });
        if (list) *list = &draw;
        return result;
    }

    // Null when the page was not recorded in the last paint. The pointer goes into
    // area.page_geometries, so fetch it again after painting.
    const PageGeometry* geometry_of(std::uint64_t page) const {
        for (const auto& [p, g] : area.page_geometries)
            if (p == page) return &g;
        return nullptr;
    }
};

TEST_F(PaintFixture, WantsVisibleAndMarginPagesButRecordsOnlyVisibleOnes) {
    // 300-point pages: 0 and 1 in the 700-point view, 2 and 3 partly, page 3
    // starts at 930 (inside the 400-point margin), page 4 at 1240 is beyond.
    lay_out(testing::pages_of(5, 400, 300));
    // Only 10 of this page's 300 points are in view, which is enough to count as visible. The
    // margin ends at 700 + 400 = 1100.
    rects[2] = {0, 690, 400, 990};
    rects[3] = {0, 930, 400, 1230};
    rects[4] = {0, 1240, 400, 1540};
    // Page 3 already has an image at the current scale and is still expected among the wants.
    caches.page_images[3] = {texture_id(33), scale_key(1), 400, 300};
    const PagePaintResult result = paint();
    EXPECT_EQ(result.visible_pages, (std::vector<std::uint64_t>{0, 1, 2}));
    std::vector<std::uint64_t> wanted;
    for (const PageImageWant& w : result.image_wants) wanted.push_back(w.page);
    EXPECT_EQ(wanted, (std::vector<std::uint64_t>{0, 1, 2, 3}));
    EXPECT_EQ(view.page_screen_rects.size(), 3u);
    EXPECT_EQ(area.page_geometries.size(), 3u);
    EXPECT_EQ(geometry_of(3), nullptr);
    const PageGeometry* g = geometry_of(1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rect.min_y, origin.y + 310);
}

TEST_F(PaintFixture, MarginPageGetsNoTilesAndAZeroSizedPageCountsAsOnePoint) {
    lay_out({testing::page_of(0, 0), testing::page_of(400, 300)});
    rects[1] = {0, 900, 400, 1200};  // only inside the margin
    render_scale = 20;               // tiled: 400 × 20 > 4096
    const PagePaintResult result = paint();
    ASSERT_EQ(result.image_wants.size(), 2u);
    EXPECT_EQ(result.image_wants[0].scale, 20);  // 1 × 1 point at 20: not tiled
    EXPECT_EQ(result.image_wants[1].kind, ImageKind::WholePage);
    // The whole image of a page too large for one texture is held to 2048 pixels on its longer
    // side: 400 × 5.12 = 2048.
    EXPECT_FLOAT_EQ(result.image_wants[1].scale, 2048.0f / 400);
    const PageGeometry* tiny = geometry_of(0);
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->size, (ViewSize{1, 1}));
}

TEST_F(PaintFixture, TiledPageWantsItsWholeImageThenNearestTiles) {
    lay_out({testing::page_of(600, 800)});
    render_scale = 8;  // 4800 × 6400 pixels, shown at one pixel per point
    rects[0] = {0, 0, 4800, 6400};
    // A fresh whole image would get the scale 2048 / 800 = 2.56. The want repeats the cached scale
    // 4 instead, so the page does not fall back to a blurrier image.
    caches.page_images[0] = {texture_id(7), scale_key(4), 2400, 3200};  // sharper than 2.56
    // Row 1 spans 1600 to 3200 and holds the full height of the view. Column 0 gets 100 points of
    // the width and column 1 gets 800, so the tile at (1600, 1600) must come first.
    viewport = {1500, 1700, 2400, 2400};  // 900 × 700 across the tile corner at 1600
    const PagePaintResult result = paint();
    ASSERT_EQ(result.image_wants.size(), 3u);  // columns 0 and 1 of row 1
    EXPECT_EQ(result.image_wants[0].kind, ImageKind::WholePage);
    EXPECT_EQ(result.image_wants[0].scale_key, scale_key(4));
    // Tiles of 1600 (a quarter of 6400); the one holding most of the view first.
    const PageImageWant& nearest = result.image_wants[1];
    EXPECT_EQ(nearest.kind, ImageKind::Tile);
    EXPECT_EQ(nearest.scale_key, scale_key(8));
    EXPECT_EQ(nearest.x, 1600u);
    EXPECT_EQ(nearest.y, 1600u);
    EXPECT_EQ(nearest.width, 1600u);
    for (std::size_t i = 2; i < result.image_wants.size(); ++i)
        EXPECT_EQ(result.image_wants[i].kind, ImageKind::Tile);
}

TEST_F(PaintFixture, TilesPaintPixelExactOverOlderScales) {
    lay_out({testing::page_of(600, 800)});
    render_scale = 8;
    rects[0] = {0, 0, 4800, 6400};
    const std::uint64_t now_key = scale_key(8);
    caches.page_images[0] = {texture_id(1), scale_key(2), 1200, 1600};
    // A tile's offsets and size are pixels at its own scale, so the same 1600 pixels cover
    // different parts of the 600-point width: 1600 / 4 = 400 points here, and 1600 / 16 = 100
    // points for the scale-16 tile below.
    caches.page_tiles[{0, scale_key(4), ImageKind::Tile, 0, 0}] = {texture_id(40), scale_key(4),
                                                                   1600, 1600};
    caches.page_tiles[{0, scale_key(16), ImageKind::Tile, 0, 0}] = {texture_id(160), scale_key(16),
                                                                    1600, 1600};
    caches.page_tiles[{0, now_key, ImageKind::Tile, 0, 1600}] = {texture_id(80), now_key, 1600,
                                                                 1600};
    viewport = {0, 1500, 900, 2200};
    ImDrawList* draw = nullptr;
    paint(&draw);
    // Older tiles by distance of scale: ln 2 ties, the earlier (4) first.
    const auto old4 = quads_of(*draw, texture_id(40));
    const auto old16 = quads_of(*draw, texture_id(160));
    const auto current = quads_of(*draw, texture_id(80));
    ASSERT_EQ(old4.size(), 1u);
    ASSERT_EQ(old16.size(), 1u);
    ASSERT_EQ(current.size(), 1u);
    // Tile (0, 1600) of a 4800 × 6400 pixel page at one pixel per point.
    const ViewRect r = bounds(current[0]);
    EXPECT_FLOAT_EQ(r.min_y, origin.y + 1600);
    EXPECT_FLOAT_EQ(r.height(), 1600);
    // The scale-4 tile covers 1600 of 2400 pixels: two thirds of the width;
    // the scale-16 one a sixth.
    EXPECT_NEAR(bounds(old4[0]).width(), 3200, 0.01f);
    EXPECT_NEAR(bounds(old16[0]).width(), 800, 0.01f);
    // Painting order: farthest scale first, ties in key order, current last.
    EXPECT_LT(first_command(*draw, texture_id(40)), first_command(*draw, texture_id(160)));
    EXPECT_LT(first_command(*draw, texture_id(160)), first_command(*draw, texture_id(80)));
}

TEST_F(PaintFixture, PixelExactImageSwapsItsSidesWhenTurned) {
    lay_out({testing::page_of(200, 100)});
    for (const std::uint16_t rotation : {0, 90, 180, 270}) {
        view.view_rotation = rotation;
        const bool sideways = rotation % 180 == 90;
        // The offset of 0.3 keeps the page off whole pixels, so the check of min_x sees the
        // rounding. The layout rectangle already has its sides swapped for a quarter turn.
        rects[0] =
            sideways ? ViewRect{0.3f, 0.3f, 100.3f, 200.3f} : ViewRect{0.3f, 0.3f, 200.3f, 100.3f};
        // 2 pixels per point: the image is 400 × 200 pixels.
        caches.page_images[0] = {texture_id(5), scale_key(2), 400, 200};
        render_scale = 2;
        ImDrawList* draw = nullptr;
        PagePaintResult result;
        result = paint(&draw);
        const auto quads = quads_of(*draw, texture_id(5));
        ASSERT_EQ(quads.size(), 1u) << rotation;
        const ViewRect r = bounds(quads[0]);
        // One pixel per point on the screen: the page's min corner rounded.
        EXPECT_FLOAT_EQ(r.min_x, origin.x + 0);
        // The cached image stays 400 × 200 at each rotation and only the quad is turned. Its size
        // comes from the image's pixels, not from the 200 × 100 rectangle.
        EXPECT_FLOAT_EQ(r.width(), sideways ? 200 : 400) << rotation;
        EXPECT_FLOAT_EQ(r.height(), sideways ? 400 : 200) << rotation;
        EXPECT_EQ(result.image_wants.size(), 1u) << "no tiles beside a pixel-exact image";
    }
}

TEST_F(PaintFixture, FailedPageWantsNothingAndShowsItsNotice) {
    lay_out(testing::pages_of(2, 400, 300));
    // An entry here stops the wants for page 0 and keeps it out of pending_since, while page 1,
    // which merely lacks an image, starts waiting.
    caches.failed_pages[0] = "broken stream";
    ImDrawList* draw = nullptr;
    const PagePaintResult result = paint(&draw);
    ASSERT_EQ(result.image_wants.size(), 1u);
    EXPECT_EQ(result.image_wants[0].page, 1u);
    EXPECT_FALSE(caches.pending_since.contains(0));
    EXPECT_TRUE(caches.pending_since.contains(1));
    bool tinted = false;
    // The sheet of a failed page has its own tint and no texture id to search for, so the vertices
    // are scanned for the colour.
    for (const ImDrawVert& v : draw->VtxBuffer) tinted |= v.col == IM_COL32(251, 244, 244, 255);
    EXPECT_TRUE(tinted);
}

TEST_F(PaintFixture, NoticeTextChangesAfterSixSecondsAndStays) {
    // The first call starts the clock at 100. The limit is exclusive: at 106.0 exactly six seconds
    // have passed and the text is unchanged, at 106.1 it switches.
    EXPECT_EQ(rendering_notice(caches, 3, 100.0), "Rendering…");
    EXPECT_EQ(rendering_notice(caches, 3, 106.0), "Rendering…");
    EXPECT_EQ(rendering_notice(caches, 3, 106.1),
              "Still rendering - this page is unusually complex…");
    // Asking again must not restart the wait, or a notice asked for every frame would never
    // change.
    EXPECT_EQ(caches.pending_since.at(3), 100.0);
    caches.pending_since.erase(3);  // the tab dropped its images
    EXPECT_EQ(rendering_notice(caches, 3, 200.0), "Rendering…");
}

TEST_F(PaintFixture, ShadowLiesBelowTheSheetWhenTexturesCanBeMade) {
    // The shadow needs uploaded textures, so the uploader has to be in place before the paint.
    set_texture_uploader(ImGui::GetCurrentContext(), &uploader);
    lay_out({testing::page_of(400, 300)});
    ImDrawList* draw = nullptr;
    paint(&draw);
    EXPECT_GT(uploader.uploads, 0);
    // The shadow's slices come before the white sheet and reach 3 + 14
    // points below the page.
    const ImU32 shadow = to_imgui(inputs().shadow_colour);
    // Later vertices are painted over earlier ones here, so comparing buffer positions shows which
    // shape is on top. A value left at -1 means the shape was not found and fails the asserts
    // below.
    int last_shadow = -1, first_sheet = -1;
    float lowest = -1e9f;
    for (int i = 0; i < draw->VtxBuffer.Size; ++i) {
        const ImDrawVert& v = draw->VtxBuffer[i];
        if (v.col == shadow) {
            last_shadow = i;
            lowest = std::max(lowest, v.pos.y);
        }
        // The sheet is recognised by a white vertex at the page's lower right corner.
        if (first_sheet < 0 && v.col == IM_COL32_WHITE && v.pos.x == origin.x + 400 &&
            v.pos.y == origin.y + 300)
            first_sheet = i;
    }
    ASSERT_GE(last_shadow, 0);
    ASSERT_GE(first_sheet, 0);
    EXPECT_LT(last_shadow, first_sheet);
    EXPECT_NEAR(lowest, origin.y + 300 + kShadowDrop + kShadowBlur, 0.01f);
}

TEST_F(PaintFixture, TiesOnVisibleHeightKeepTheEarlierPage) {
    lay_out(testing::pages_of(2, 400, 500));
    // The view ends at 700, so page 1 shows 700 - 349.7 = 350.3 points. A lead of 0.3 counts as a
    // tie and page 0 stays; the full point gained below is enough for page 1 to win.
    rects[0] = {0, -150, 400, 350};       // 350 visible
    rects[1] = {0, 349.7f, 400, 849.7f};  // 350.3 visible
    view.current_page = 9;                // not painted
    paint();
    EXPECT_EQ(view.current_page, 0u);
    rects[1] = {0, 349, 400, 849};  // 351 visible
    view.current_page = 9;
    paint();
    EXPECT_EQ(view.current_page, 1u);
    // Page 1 still shows 351 points against 350, but outside continuous mode visible height does
    // not move the current page.
    view.continuous = false;
    view.current_page = 0;
    paint();
    EXPECT_EQ(view.current_page, 0u);
}

TEST_F(PaintFixture, APageListShorterThanTheLayoutSkipsTheMissingPages) {
    lay_out(testing::pages_of(4, 400, 100));
    // Pages 2 and 3 keep a rectangle but have no PageInfo, and 99 has neither, so an index from
    // the order must be checked against both lists.
    pages.resize(2);      // a reload dropped two pages
    order.push_back(99);  // and the order names one never laid out
    const PagePaintResult result = paint();
    EXPECT_EQ(result.visible_pages, (std::vector<std::uint64_t>{0, 1}));
    EXPECT_EQ(result.image_wants.size(), 2u);
}

TEST_F(PaintFixture, CorrectionMovesThePagesInTheSameFrame) {
    lay_out(testing::pages_of(10, 400, 300));
    // With after_loop left unset the correction is applied before the pages are walked, so both
    // their positions and the window's scroll show it in this frame.
    correction.request = {0, 155};
    paint();
    const PageGeometry* g = geometry_of(0);
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->rect.min_y, origin.y - 155);
    EXPECT_FLOAT_EQ(ImGui::FindWindowByName("headless-host")->Scroll.y, 155);
}

TEST_F(PaintFixture, DeferredCorrectionTakesThePendingScrollOnce) {
    lay_out(testing::pages_of(10, 400, 300));
    correction.request = {0, 100};
    correction.after_loop = true;
    before_paint = [] { ImGui::SetScrollY(40); };  // scroll the toolkit holds for later
    float scroll = 0, target = 0;
    after_paint = [&] {
        scroll = ImGui::GetCurrentWindow()->Scroll.y;
        // Read inside the frame, because ImGui consumes a pending scroll target when the window
        // begins again.
        target = ImGui::GetCurrentWindow()->ScrollTarget.y;
    };
    paint();
    EXPECT_FLOAT_EQ(geometry_of(0)->rect.min_y, origin.y) << "nothing moves before the loop";
    // The scroll of 0, the correction of 100 and the pending 40 add up to 140.
    EXPECT_FLOAT_EQ(scroll, 140);
    // FLT_MAX is ImGui's mark for no pending target.
    EXPECT_EQ(target, FLT_MAX) << "the pending scroll is not applied a second time";

    // This frame starts at 140 and adds only the correction, giving 240. The 40 that before_paint
    // requests again stays in the target.
    area.scroll_hold_until = 3.0;  // held back: the pending scroll is left alone
    paint();
    EXPECT_FLOAT_EQ(scroll, 240);
    EXPECT_FLOAT_EQ(target, 40);
}

TEST_F(PaintFixture, DraggedSelectionScrollsAtTheBottomEdge) {
    lay_out(testing::pages_of(10, 400, 300));
    edge_scroll_allowed = true;
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = 1.0f / 60;
    paint();
    // A selection drag: the primary button held on a page, then moved.
    io.MousePos = {origin.x + 100, origin.y + 100};
    io.MouseDown[ImGuiMouseButton_Left] = true;
    paint();
    area.selection_dragging = true;
    // The band at the edge is 30 points high, and this puts the mouse 10 points inside it.
    io.MousePos = {origin.x + 100, origin.y + viewport.height() - 30 + 10};
    float scroll = 0;
    after_paint = [&] { scroll = ImGui::GetCurrentWindow()->Scroll.y; };
    paint();
    // 10 points into the band at 60 frames a second: 200 points a second.
    EXPECT_NEAR(scroll, 200.0f / 60, 1e-3f);
    EXPECT_TRUE(area.repaint_wanted);

    // Reset by hand, so the last check sees only what the next frame asks for. The mouse stays in
    // the band with the button down, which leaves the ended selection as the reason for no further
    // scrolling.
    area.repaint_wanted = false;
    area.selection_dragging = false;
    paint();
    EXPECT_LE(scroll, 200.0f / 60);
    EXPECT_FALSE(area.repaint_wanted);
}

TEST_F(PaintFixture, SecondaryClickDropsTheSelectedImageAndOpensTheMenu) {
    lay_out(testing::pages_of(2, 400, 300));
    // The click at x = 50 falls outside this 10-point box, so the selection is dropped by a click
    // anywhere on the page, not just on the picture.
    area.selected_image = SelectedImage{{0, 0, 10, 10}, 0, 4, 0};
    ImGuiIO& io = ImGui::GetIO();
    paint();
    io.MousePos = {origin.x + 50, origin.y + 50};
    paint();  // hovered
    io.MouseDown[ImGuiMouseButton_Right] = true;
    bool open = false;
    // ImGui derives popup ids from the current window's id stack, so the question has to be asked
    // inside the frame.
    after_paint = [&] { open = ImGui::IsPopupOpen("page-area-menu"); };
    paint();
    // No paint follows the release, so both checks below describe the frame of the press.
    io.MouseDown[ImGuiMouseButton_Right] = false;
    EXPECT_FALSE(area.selected_image);
    EXPECT_TRUE(open);
}

TEST_F(PaintFixture, PrimaryPressPicksThePressedPage) {
    lay_out(testing::pages_of(3, 400, 300));
    ImGuiIO& io = ImGui::GetIO();
    paint();
    // Pages 0 and 1 both show 300 points, a tie that would go to page 0. A result of 1 can
    // therefore only come from the press.
    io.MousePos = {origin.x + 50, origin.y + 500};  // on page 1
    paint();
    io.MouseDown[ImGuiMouseButton_Left] = true;
    paint();
    io.MouseDown[ImGuiMouseButton_Left] = false;
    EXPECT_EQ(view.current_page, 1u);
}

}  // namespace
}  // namespace ts::ui

namespace ts::ui {
namespace {

// The rows in view found by bisection are exactly the pages the full walk
// paints, in single and two-page layouts, at the top, middle and end.
TEST_F(PaintFixture, RowBandsPaintTheSamePagesAsTheFullWalk) {
    std::vector<PageInfo> laid = testing::pages_of(301, 400, 300);
    laid[150].height = 900;  // a tall page in a spread centres its neighbour
    for (bool two_up : {false, true})
        for (float scrolled : {0.0f, 40'000.0f, 1e9f}) {
            SCOPED_TRACE(::testing::Message() << "two_up=" << two_up << " scrolled=" << scrolled);
            view = new_view_state(laid, {1.0f, ZoomMode::Custom, two_up, true});
            view.viewport_size = {900, 700};
            const PageLayout layout = layout_pages(view, laid);
            pages = laid;
            order = layout.page_order;
            rects = layout.page_rects;
            // The scroll is limited to the last full view of the content, so 1e9 stands for the
            // end in both layouts.
            const float top = std::min(scrolled, layout.content_size.height - 700);
            viewport = {0, top, 900, top + 700};

            // Empty bands make the painter try every page, which gives the reference result.
            row_tops.clear();
            row_bottoms.clear();
            const PagePaintResult walked = paint();
            row_tops = layout.row_tops;
            row_bottoms = layout.row_bottoms;
            const PagePaintResult bisected = paint();

            // Without this, two empty results would agree and prove nothing.
            ASSERT_FALSE(walked.visible_pages.empty());
            EXPECT_EQ(bisected.visible_pages, walked.visible_pages);
            // The wants also include pages that lie only in the paint margin, so they catch a row
            // range cut too short where visible_pages would not.
            ASSERT_EQ(bisected.image_wants.size(), walked.image_wants.size());
            for (std::size_t i = 0; i < walked.image_wants.size(); ++i)
                EXPECT_EQ(bisected.image_wants[i].page, walked.image_wants[i].page);
        }
}

TEST_F(PaintFixture, EditorPreviewsGoOverTheirPage) {
    lay_out(testing::pages_of(2, 200, 100));
    for (std::uint64_t p = 0; p < 2; ++p)
        caches.page_images[p] = {texture_id(10 + p), scale_key(1), 200, 100};
    PageEditPreviews& previews = area.previews;
    previews.object_edit = EditSessionRef{1, 9};
    // The preview carries the same 1 and 9 as the object edit above and must cover the whole of
    // page 1.
    previews.edit_preview = {texture_id(20), 1, 1, EditPreview::ObjectEdit, 9};
    // The boxes are in PDF space, where y grows upwards. On this 100-point page the target's top
    // edge, y = 30, lies 70 points below the page's top.
    previews.move_drag =
        MoveDrag{0, true, {20, 30, 60, 50}, std::array<double, 4>{80, 10, 120, 30}};
    previews.move_background = texture_id(21);

    ImDrawList* draw = nullptr;
    paint(&draw);
    ASSERT_EQ(quads_of(*draw, texture_id(20)).size(), 1u);
    const PageGeometry* second = geometry_of(1);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(bounds(quads_of(*draw, texture_id(20))[0]) == second->rect);
    // Moved content only while the item tools are on.
    EXPECT_TRUE(quads_of(*draw, texture_id(21)).empty());
    EXPECT_EQ(quads_of(*draw, texture_id(10)).size(), 1u);

    item_tools_active = true;
    paint(&draw);
    ASSERT_EQ(quads_of(*draw, texture_id(21)).size(), 1u);
    const auto page_image = quads_of(*draw, texture_id(10));
    ASSERT_EQ(page_image.size(), 2u);  // the page, then the moved part at its target
    // The moved part reaches one point beyond its target box: 80 - 1 = 79 across and 70 - 1 = 69
    // down.
    EXPECT_NEAR(bounds(page_image[1]).min_x, origin.x + 79, 0.01f);
    EXPECT_NEAR(bounds(page_image[1]).min_y, origin.y + 69, 0.01f);
}

}  // namespace
}  // namespace ts::ui
