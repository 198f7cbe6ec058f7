/*
 * Tests the preview first through its small pure functions, then through whole frames. The table
 * tests pin scale, key, aspect and drag decisions, and one test walks the hold through edits and
 * page images. The StampDrive fixture calls drive_stamp_preview repeatedly with a real worker and
 * render pool, while CountingTextures records uploads and releases. Since the worker and the pool
 * answer at their own pace, those tests loop until a state is reached, bounded by a deadline, and
 * then check the state rather than the number of frames.
 */
#include "ui/comments/stamp_drag_preview.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "render/testing/pdf_builder.hpp"
#include "ui/comments/testing/fake_textures.hpp"

namespace ts::ui {
namespace {

using testing::CountingTextures;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Keys are truncated, not rounded: 2048 / 792 * 1000 = 2585.86 gives 2585, and 0.0004 gives 0. In
// the 0.5 x 0.25 case the long side is raised to 1, so the cap is 2048 and the key 2048000.
TEST(StampBackgroundScale, CapsTheLongSideAt2048Pixels) {
    struct Case {
        double width, height;
        float render_scale;
        float scale;
        std::uint64_t key;
    } cases[] = {
        {612, 792, 1.0f, 1.0f, 1000},
        {612, 792, 2.0f, 2.0f, 2000},
        {612, 792, 4.0f, 2048.0f / 792, 2585},  // capped
        {792, 612, 4.0f, 2048.0f / 792, 2585},  // the long side either way
        {612, 792, kNaN, 2048.0f / 792, 2585},
        {kNaN, 1024, 8.0f, 2.0f, 2000},  // a NaN width gives the height
        {0, 0, 1.0f, 1.0f, 1000},        // at least one point
        {0.5, 0.25, 4000.0f, 2048.0f, 2048000},
        {612, 792, -1.0f, -1.0f, 0},  // a negative scale keys as 0
        {612, 792, 0.0004f, 0.0004f, 0},
    };
    for (const Case& c : cases) {
        const StampBackgroundScale s = stamp_background_scale(c.width, c.height, c.render_scale);
        EXPECT_NEAR(s.scale, c.scale, 1e-5)
            << c.width << " x " << c.height << " @ " << c.render_scale;
        EXPECT_EQ(s.key, c.key) << c.width << " x " << c.height << " @ " << c.render_scale;
    }
}

// An unchanged key is what stops advance_stamp_background from asking for another render, so
// zooming on above the cap costs nothing. Scale 2 lies below the cap of 2.5858 and must therefore
// key differently.
TEST(StampBackgroundScale, ZoomingBeyondTheCapKeepsTheKey) {
    const std::uint64_t capped = stamp_background_scale(612, 792, 2048.0f / 792).key;
    for (const float zoom : {3.0f, 6.0f, 50.0f, 400.0f})
        EXPECT_EQ(stamp_background_scale(612, 792, zoom).key, capped) << zoom;
    EXPECT_NE(stamp_background_scale(612, 792, 2.0f).key, capped);
}

TEST(StampPreviewAspect, FollowsTheTurnBetweenPageAndStamp) {
    struct Case {
        std::int64_t page_rotate;
        std::uint64_t stamp_rotation;
        float aspect;
    } cases[] = {{0, 0, 2.0f},   {90, 0, 0.5f},   {90, 90, 2.0f}, {0, 270, 0.5f},
                 {180, 0, 2.0f}, {270, 90, 2.0f}, {0, 90, 0.5f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(stamp_preview_aspect(200, 100, c.page_rotate, c.stamp_rotation), c.aspect)
            << c.page_rotate << " / " << c.stamp_rotation;
}

// Only key and hold are set, which is all stamp_dragged reads. The edit counter 5 is the starting
// value the hold test moves on from.
StampDragPreview previewing(std::uint64_t page, std::uint64_t index, bool hold = false) {
    StampDragPreview p;
    p.key = StampPreviewKey{5, page, index};
    p.hold = hold;
    return p;
}

TEST(StampDragged, ByThePointerThePendingEditOrTheHold) {
    engine::DocumentEdit move_3 = engine::DocumentEdit(engine::edits::MoveComment{1, 3, 4, 4});
    // Same index as the previewed stamp but on page 2, so a match on the index alone would fail
    // this case.
    engine::DocumentEdit resize_3_other_page =
        engine::DocumentEdit(engine::edits::ResizeComment{{0, 0, 9, 9}, 2, 3});
    struct Case {
        const char* name;
        CommentDrag drag;
        std::optional<engine::DocumentEdit> pending;
        bool hold;
        bool dragged;
    } cases[] = {
        {"idle", {}, std::nullopt, false, false},
        {"moved", CommentMove{1, 3, {}}, std::nullopt, false, true},
        {"another moved", CommentMove{1, 4, {}}, std::nullopt, false, false},
        {"resized", CommentResize{1, 3, {}, {}, false, 1}, std::nullopt, false, true},
        {"pending move", {}, move_3, false, true},
        {"pending resize elsewhere", {}, resize_3_other_page, false, false},
        {"held", {}, std::nullopt, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stamp_dragged(previewing(1, 3, c.hold), c.drag, c.pending, 1), c.dragged)
            << c.name;
    // The page test comes before the hold, so a held stamp on page 1 does not count as dragged on
    // page 0.
    EXPECT_FALSE(stamp_dragged(previewing(1, 3, true), {}, std::nullopt, 0)) << "other page";
}

TEST(StampPreviewHold, MovedStampHoldsUntilItsPageHasANewImage) {
    StampDragPreview p = previewing(1, 3);
    CountingTextures textures;
    // stamp_preview_after_edit holds only when images exist, so the preview has to be filled in.
    // No render request is sent to this pool, which is why it can do without a document.
    p.preview.emplace(StampPreviewImages{CountingTextures::nth(1),
                                         renderpool::start_render_pool(nullptr, 1, {}, true)});
    stamp_preview_after_edit(p, engine::DocumentEdit(engine::edits::MoveComment{1, 3, 4, 4}), 6);
    ASSERT_TRUE(p.key);
    // The key takes the new counter, from 5 to 6, while page and index stay; the next frame then
    // builds an equal key and keeps the images.
    EXPECT_EQ(*p.key, (StampPreviewKey{6, 1, 3}));
    EXPECT_TRUE(p.hold);
    stamp_preview_page_image(p, 0);
    EXPECT_TRUE(p.hold) << "another page's image";
    stamp_preview_page_image(p, 1);
    EXPECT_FALSE(p.hold);

    stamp_preview_after_edit(p, engine::DocumentEdit(engine::edits::MoveComment{1, 2, 4, 4}), 7);
    EXPECT_FALSE(p.key) << "a move of another comment lets the preview go";
}

// A one-page document and a 4 x 2 picture as a prepared stamp.
engine::PictureStampDrag test_source() {
    using render::fixtures::TestPage;
    // The 4 x 2 picture has 32 bytes, exactly what the size check in start_stamp_preview demands;
    // one pixel fewer and no preview would be made.
    engine::PictureStampDrag s;
    s.picture.width = 4;
    s.picture.height = 2;
    s.picture.rgba = std::make_shared<const cos::Bytes>(
        cos::Bytes{10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255,
                   10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255});
    s.picture_rotation = 90;
    s.opacity = 0.5f;
    s.background = std::make_shared<const std::vector<std::uint8_t>>(render::fixtures::make_pdf(
        {TestPage{"/MediaBox [0 0 200 300]", "<< >>", "0 0 1 rg 10 10 50 50 re f"}}));
    return s;
}

// The inputs hold spans over `records` and `pages`, so these vectors must outlive them and must
// not be reallocated without setting the spans again. SetUp therefore fills `records` before
// pointing `in.records` at it.
struct StampDrive : ::testing::Test {
    std::vector<annot::CommentRecord> records;
    std::vector<PageInfo> pages{PageInfo{0, 0, 200, 300, 200, 300, 0, ""}};
    StampPreviewInputs in;
    CountingTextures textures;
    StampDragPreview preview;
    int asked = 0;

    void SetUp() override {
        annot::CommentRecord stamp;
        stamp.index = 3;
        stamp.subtype = "Stamp";
        stamp.rect = {50, 150, 100, 200};
        annot::CommentRecord box = stamp;
        // A second comment that differs in index and subtype, for the case where something other
        // than a stamp is selected.
        box.index = 4;
        box.subtype = "FreeText";
        records = {stamp, box};
        in.records = records;
        in.pages = pages;
        in.edit_counter = 1;
        in.selected = std::pair<std::uint64_t, std::uint64_t>{0, 3};
    }
    // The preparation runs on its worker; `asked` counts the stamps the
    // interface thread asked for.
    StampSource answering(bool with_document) {
        // The outer function runs inside drive_stamp_preview on the test's thread, so `asked`
        // needs no lock. The inner one runs on the worker and captures just the flag, touching
        // nothing of the fixture.
        return [this, with_document](std::uint64_t, std::uint64_t) -> StampPreparation {
            ++asked;
            return [with_document]() -> std::optional<engine::PictureStampDrag> {
                if (!with_document) return std::nullopt;
                return test_source();
            };
        };
    }
    // Frames until the worker's preparation is taken in (or 30 s passed).
    void drive_until_prepared(const StampSource& source) {
        // The limit keeps a stuck worker from hanging the test; the checks after the call then
        // find no preview.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        drive_stamp_preview(preview, in, source, textures);
        while (preview.preparing && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            drive_stamp_preview(preview, in, source, textures);
        }
    }
};

TEST_F(StampDrive, WithoutASourceTheStampHasNoPreview) {
    drive_until_prepared(answering(false));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(preview.preview);
    EXPECT_TRUE(textures.sizes.empty());
    // The empty answer has cleared `preparing` while the key stays the same, so this frame neither
    // asks the source again nor awaits anything.
    EXPECT_FALSE(drive_stamp_preview(preview, in, answering(false), textures));
    EXPECT_EQ(asked, 1) << "asked once per key";
}

// The three frames fail at different places: the text box gets a key but its record is not a
// stamp, while the hand tool and hidden comments give no key at all.
TEST_F(StampDrive, OnlyASelectedStampUnderSelectOrFillSignIsAskedFor) {
    in.selected = std::pair<std::uint64_t, std::uint64_t>{0, 4};  // a text box
    drive_stamp_preview(preview, in, answering(true), textures);
    in.selected = std::pair<std::uint64_t, std::uint64_t>{0, 3};
    in.tool = PageTool::Hand;
    drive_stamp_preview(preview, in, answering(true), textures);
    in.tool = PageTool::Select;
    in.suspended = true;
    drive_stamp_preview(preview, in, answering(true), textures);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(preview.preview);
}

TEST_F(StampDrive, BackgroundIsAskedOnceAndHeldUntilReplaced) {
    // The frame that takes the prepared stamp makes the preview and asks for
    // its background, which may already come in that frame.
    drive_until_prepared(answering(true));
    ASSERT_TRUE(preview.preview);
    EXPECT_EQ(preview.preview->stamp, CountingTextures::nth(1));
    ASSERT_TRUE(preview.aspect);
    EXPECT_FLOAT_EQ(*preview.aspect, 0.5f);  // page upright, stamp turned a quarter
    EXPECT_EQ(preview.rotation, 90u);
    EXPECT_EQ(preview.requested, std::optional<std::uint64_t>(1000));

    // This deadline is shared with the second loop below, so both backgrounds together have 30
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (drive_stamp_preview(preview, in, answering(true), textures) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(preview.received, std::optional<std::uint64_t>(1000));
    // One upload for the stamp's picture and one for the background, which at scale 1 has the
    // page's own size of 200 x 300.
    ASSERT_EQ(textures.sizes.size(), 2u);
    EXPECT_EQ(textures.sizes[1].width, 200u);
    EXPECT_EQ(textures.sizes[1].height, 300u);
    EXPECT_EQ(preview.background, std::optional(CountingTextures::nth(2)));
    EXPECT_EQ(asked, 1);

    // Zoomed in: a new background is asked for; the old one stays until it comes.
    in.render_scale = 2.0f;
    // The cap for this page is 2048 / 300 = 6.83, so scale 2 passes unchanged and keys as 2000.
    const bool awaited = drive_stamp_preview(preview, in, answering(true), textures);
    EXPECT_EQ(preview.requested, std::optional<std::uint64_t>(2000));
    // The renderer may answer within the frame that asks; while it has not,
    // the old background stays.
    if (awaited) {
        EXPECT_EQ(preview.background, std::optional(CountingTextures::nth(2)));
    }
    while (drive_stamp_preview(preview, in, answering(true), textures) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(preview.received, std::optional<std::uint64_t>(2000));
    EXPECT_EQ(preview.background, std::optional(CountingTextures::nth(3)));
    // The replaced background alone has gone back; the stamp's texture serves every zoom.
    EXPECT_EQ(textures.released, std::vector{CountingTextures::nth(2)});

    // Selection gone: both textures go back.
    in.selected.reset();
    // With no selection the key becomes empty, which counts as a change, so the frame drops
    // everything: background 3 and stamp 1 join the earlier 2, making three releases.
    EXPECT_FALSE(drive_stamp_preview(preview, in, answering(true), textures));
    EXPECT_FALSE(preview.preview);
    EXPECT_FALSE(preview.background);
    EXPECT_EQ(textures.released.size(), 3u);
}

}  // namespace
}  // namespace ts::ui
