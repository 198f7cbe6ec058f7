/*
 * Checks zooming to visible content and copying snapshots by running both against real one-page
 * documents built in memory, and checks the scale and pixel arithmetic on its own. The fixture
 * tests first call open, which starts an engine session, lays out a tab by hand and plugs in the
 * fake clipboard. They then adjust the tab's view or the snapshot settings, run an operation and
 * read the outcome from its result, the view, the fake clipboard and the last snapshot. Failures
 * are checked for what they leave untouched as well as for their text.
 */
#include "ui/zoom_snap/zoom_snap.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/open_session.hpp"
#include "render/testing/pdf_builder.hpp"
#include "renderpool/time_limits.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/zoom_snap/testing/fake_clipboard.hpp"

namespace ts::ui {
namespace {

using render::fixtures::make_pdf;
using render::fixtures::TestPage;

// An App with one tab on a one-page document of `side` × `side` points
// drawing `content`, laid out 1:1 in a view 1000 points wide, and a fake
// clipboard.
struct SnapFixture : ::testing::Test {
    App app = default_app();
    // Shared with the app by open, so a test can set a refusal or read the call count while the
    // app uses the same object.
    std::shared_ptr<testing::FakeImageClipboard> clipboard =
        std::make_shared<testing::FakeImageClipboard>();

    // Call this before view() or either operation, as it adds the tab they work on at index 0.
    // Pass whole numbers for the side: the page box drops any fraction while the layout rectangle
    // keeps it, and the two must agree.
    void open(float side, const std::string& content) {
        const std::string box =
            "/MediaBox [0 0 " + std::to_string(int(side)) + " " + std::to_string(int(side)) + "]";
        auto bytes =
            std::make_shared<const cos::Bytes>(make_pdf({TestPage{box, "<< >>", content}}));
        const auto id = engine::open_session_guarded(app.documents.engine, "t.pdf", std::nullopt,
                                                     bytes, std::nullopt);
        ASSERT_TRUE(id.has_value());
        DocumentTab tab = new_tab(*id, session_pages(*session_of(app.documents, *id)), {});
        tab.frame.layout.page_rects = {ViewRect{0, 0, side, side}};
        // The width of 1000 is what the expected zooms below start from.
        tab.view.visible_rect = {0, 0, 1000, 700};
        app.documents.tabs.push_back(std::move(tab));
        app.documents.active_tab = 0;
        app.snapshots.image_clipboard = clipboard;
    }
    ViewState& view() { return app.documents.tabs[0].view; }
};

// With nothing visible to measure, only the mode changes: the zoom number stays at 2.5 and no
// scroll position is queued.
TEST_F(SnapFixture, BlankPageFallsBackToFitWidth) {
    open(800, "");
    view().zoom_mode = ZoomMode::Custom;
    view().zoom = 2.5f;
    EXPECT_EQ(fit_visible_content_zoom(app.documents, app.chrome.retired_render_threads, 0),
              std::nullopt);
    EXPECT_EQ(view().zoom_mode, ZoomMode::FitWidth);
    EXPECT_EQ(view().zoom, 2.5f);
    EXPECT_FALSE(view().pending_position.has_value());
}

TEST_F(SnapFixture, OneDarkPixelZoomsToTheLimitAtMost) {
    // PDF y runs upward, so the square at y 0 is the bottom row. An 800 point page scanned at 800
    // pixels makes it exactly one pixel.
    open(800, "0 0 0 rg 799 0 1 1 re f");  // the bottom-right pixel at scale 1
    EXPECT_EQ(fit_visible_content_zoom(app.documents, app.chrome.retired_render_threads, 0),
              std::nullopt);
    EXPECT_EQ(view().zoom_mode, ZoomMode::Custom);
    // Filling 968 points with content 1 point wide would need a zoom of 968, so the upper limit
    // applies.
    EXPECT_EQ(view().zoom, kMaxZoom);
    ASSERT_TRUE(view().pending_position.has_value());
    // The position is a fraction of the page from its top-left corner, so both coordinates are
    // 799/800.
    EXPECT_NEAR(*view().pending_position->x, 799.0f / 800, 1e-4);
    EXPECT_NEAR(*view().pending_position->y, 799.0f / 800, 1e-4);
    EXPECT_EQ(view().pending_position->offset, (ViewPoint{16, 28}));
}

TEST_F(SnapFixture, ContentFillsTheViewWidthAndTurnsWithTheView) {
    // A band over the top 40 points of the page, three quarters wide.
    open(800, "0 0 0 rg 0 760 600 40 re f");
    EXPECT_EQ(fit_visible_content_zoom(app.documents, app.chrome.retired_render_threads, 0),
              std::nullopt);
    // 600 of 800 points wide on screen: 1000 - 32 points available.
    EXPECT_NEAR(view().zoom, 968.0f / 600, 1e-3);
    EXPECT_NEAR(*view().pending_position->x, 0.0f, 1e-4);

    // The first call changed the zoom, but the layout rectangle is still 1:1, so the zoom goes
    // back to 1 to match it.
    view().zoom = 1;
    view().view_rotation = 90;
    EXPECT_EQ(fit_visible_content_zoom(app.documents, app.chrome.retired_render_threads, 0),
              std::nullopt);
    // Turned a quarter: the top strip is the right strip, 0.05 wide.
    EXPECT_NEAR(*view().pending_position->x, 0.95f, 1e-3);
    // The turn is clockwise, so the band's left end is now at the top and its 40 point height has
    // become its width.
    EXPECT_NEAR(*view().pending_position->y, 0.0f, 1e-3);
    EXPECT_NEAR(view().zoom, 968.0f / 40, 1e-2);
}

TEST_F(SnapFixture, WithoutTheDocumentBothReportNoDocument) {
    open(100, "");
    // The tab stays in place but its id no longer leads to a session.
    app.documents.tabs[0].document_id = 999;
    EXPECT_EQ(fit_visible_content_zoom(app.documents, app.chrome.retired_render_threads, 0),
              std::string("no document"));
    EXPECT_EQ(
        copy_snapshot_to_clipboard(app.documents, app.snapshots, app.chrome.retired_render_threads,
                                   app.gui_context.get(), 0, 0, {0, 0, 10, 10})
            .error(),
        "no document");
}

TEST(SnapshotWindow, ScaleAndPixelWindow) {
    // A 600 × 250 point drag on screen at 100 % and 1 pixel per point is
    // 600 × 250 pixels, as the screen shows it.
    const float screen = snapshot_scale(1.0f, 1);
    // The scale is 4/3, so the area is 450 × 187.5 points, which multiplies back to 600 × 250
    // pixels.
    EXPECT_EQ(snapshot_pixel_window({0, 0, 600 / screen, 250 / screen}, screen),
              (PixelWindow{0, 0, 600, 250}));
    EXPECT_FLOAT_EQ(snapshot_scale(std::nullopt, 1), 2.0f * 4 / 3);
    // 1 × 64 is held to 8 before the factor 4/3 is applied, and in the next check 0.08 is raised
    // to 0.5.
    EXPECT_FLOAT_EQ(snapshot_scale(1.0f, 64), 8.0f * 4 / 3);
    EXPECT_FLOAT_EQ(snapshot_scale(1.0f, 0.08f), 0.5f * 4 / 3);
    // Left 1.5 × 2 is 3 and top 2.5 × 2 is 5. The width of 1.5 points gives 3 pixels, and the zero
    // height is raised to 1.
    EXPECT_EQ(snapshot_pixel_window({1.5f, 2.5f, 3.0f, 2.5f}, 2), (PixelWindow{3, 5, 3, 1}));
    // A negative origin becomes 0, and sizes near 8e12 stop at the largest 32-bit value instead of
    // wrapping.
    EXPECT_EQ(snapshot_pixel_window({-5, -5, 1e12f, 1e12f}, 8),
              (PixelWindow{0, 0, 4294967295u, 4294967295u}));
}

TEST_F(SnapFixture, SnapshotLimitIsSixtyFourMillionPixels) {
    open(1100, "1 0 0 rg 0 0 1100 1100 re f");
    view().zoom = 3;  // with 2 pixels per point: scale 8 (6 × 4/3)
    // 1000.2 × 8 rounds up to 8002 pixels, and 8002 × 8000 is 64,016,000, just over the limit.
    const auto refused =
        copy_snapshot_to_clipboard(app.documents, app.snapshots, app.chrome.retired_render_threads,
                                   app.gui_context.get(), 0, 0, {0, 0, 1000.2f, 1000});
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), "the area is too large at this zoom");
    // The refusal comes before the clipboard or the last snapshot is touched.
    EXPECT_EQ(clipboard->calls, 0);
    EXPECT_EQ(app.snapshots.last_snapshot.width, 0u);

    // 8000 × 8000 is exactly 64,000,000, so the limit itself is still allowed. The size returned
    // is that of the rendered picture, not of the window asked for.
    const auto accepted =
        copy_snapshot_to_clipboard(app.documents, app.snapshots, app.chrome.retired_render_threads,
                                   app.gui_context.get(), 0, 0, {0, 0, 1000, 1000});
    ASSERT_TRUE(accepted.has_value()) << accepted.error();
    // The renderer keeps a window within 4096 pixels a side.
    EXPECT_EQ(accepted->width, 4096u);
    EXPECT_EQ(accepted->height, 4096u);
    EXPECT_EQ(clipboard->calls, 1);
    EXPECT_EQ(clipboard->width, 4096u);
    EXPECT_EQ(app.snapshots.last_snapshot.pixels.size(), 4096u * 4096u);
    EXPECT_EQ(app.snapshots.last_snapshot.pixels[0], (render::Rgba{255, 0, 0, 255}));
}

TEST_F(SnapFixture, EmptyAreaRendersOnePixelAndTheFlagKeepsTheClipboardOut) {
    open(200, "0 0 1 rg 0 0 200 200 re f");
    // Turning the flag off skips the clipboard, yet the copy still succeeds and is kept as the
    // last snapshot.
    app.snapshots.system_clipboard = false;
    const auto copied =
        copy_snapshot_to_clipboard(app.documents, app.snapshots, app.chrome.retired_render_threads,
                                   app.gui_context.get(), 0, 0, {10, 10, 10, 10});
    ASSERT_TRUE(copied.has_value()) << copied.error();
    EXPECT_EQ(copied->width, 1u);
    EXPECT_EQ(copied->height, 1u);
    EXPECT_EQ(clipboard->calls, 0);
    EXPECT_EQ(app.snapshots.last_snapshot.width, 1u);
    EXPECT_EQ(app.snapshots.last_snapshot.pixels, (std::vector<render::Rgba>{{0, 0, 255, 255}}));
}

TEST_F(SnapFixture, RefusedClipboardKeepsTheLastSnapshot) {
    open(200, "");
    // A recognisable earlier picture, to show that a new one replaces it only once the clipboard
    // has accepted the copy.
    app.snapshots.last_snapshot = {1, 1, {render::Rgba{1, 2, 3, 4}}};
    clipboard->refusal = ClipboardError{ClipboardFailure::Occupied, {}};
    const auto copied =
        copy_snapshot_to_clipboard(app.documents, app.snapshots, app.chrome.retired_render_threads,
                                   app.gui_context.get(), 0, 0, {0, 0, 20, 20});
    ASSERT_FALSE(copied.has_value());
    EXPECT_EQ(copied.error(),
              "The native clipboard is not accessible due to being held by another party.");
    EXPECT_EQ(app.snapshots.last_snapshot.pixels, (std::vector<render::Rgba>{{1, 2, 3, 4}}));
}

// A page whose content takes far longer than the lowered limit.
std::string slow_content() {
    // Strokes 200,000 separate lines scattered over an 800 point page, each with its own S so they
    // cannot be painted as one path. For i = 1 the text is "1 1 m 7 13 l S".
    std::string content = "0.5 w ";
    for (int i = 0; i < 200000; ++i)
        content += std::to_string(i % 797) + " " + std::to_string(i % 593) + " m " +
                   std::to_string((i * 7) % 800) + " " + std::to_string((i * 13) % 800) + " l S ";
    return content;
}

TEST_F(SnapFixture, SlowPageGivesTheOverrunTextWithinTheLimit) {
    open(800, slow_content());
    renderpool::RenderPoolHooks hooks;
    hooks.time_limit = std::chrono::milliseconds(100);
    // The scale becomes 8, so the area is 6400 × 6400, or 40,960,000 pixels: heavy to render but
    // under the size limit, so the time limit is what stops it.
    view().zoom = 3;
    const auto start = std::chrono::steady_clock::now();
    const auto copied =
        copy_snapshot_to_clipboard(app.documents, app.snapshots, app.chrome.retired_render_threads,
                                   app.gui_context.get(), 0, 0, {0, 0, 800, 800}, hooks);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(copied.has_value());
    EXPECT_NE(copied.error().find("took longer than"), std::string::npos) << copied.error();
    // The extra second allows for scheduling, while still showing that the caller does not wait
    // for the whole page to be drawn.
    EXPECT_LT(elapsed, hooks.time_limit + std::chrono::seconds(1));
    EXPECT_EQ(clipboard->calls, 0);

    const auto start_fit = std::chrono::steady_clock::now();
    const auto fitted =
        fit_visible_content_zoom(app.documents, app.chrome.retired_render_threads, 0, hooks);
    // Here a value means failure, the reverse of the snapshot result above: the optional holds the
    // error text.
    ASSERT_TRUE(fitted.has_value());
    EXPECT_NE(fitted->find("took longer than"), std::string::npos) << *fitted;
    EXPECT_LT(std::chrono::steady_clock::now() - start_fit,
              hooks.time_limit + std::chrono::seconds(1));
}

}  // namespace
}  // namespace ts::ui
