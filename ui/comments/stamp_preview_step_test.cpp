// Frames of the page painter with a selected stamp dragged: without a
// preview source the stamp drags as a frame over the page image; with one
// the page is painted from the background rendered without the stamp, the
// moved stamp unframed, held after the move until the page has a new image.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "render/testing/pdf_builder.hpp"
#include "ui/canvas/testing/draw_colours.hpp"
#include "ui/canvas/testing/fake_textures.hpp"
#include "ui/canvas/testing/tool_frames.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/comment_tools_step.hpp"
#include "ui/comments/stamp_drag_preview.hpp"

namespace ts::ui {
namespace {

using testing::CountingTextures;

constexpr Color32 kFrameRed{198, 40, 40, 255};  // the selected comment's frame

// Looks through the draw lists of the last rendered frame for a command that uses the texture.
// Commands without elements draw nothing and do not count, and with no draw data the loop is
// skipped and the answer is false.
bool frame_draws(ImTextureID texture) {
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data && l < data->CmdListsCount; ++l)
        for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer)
            if (cmd.TextureId == texture && cmd.ElemCount > 0) return true;
    return false;
}

// A red 2 x 2 picture over a blank page.
engine::PictureStampDrag page_without_stamp() {
    engine::PictureStampDrag s;
    s.picture.width = 2;
    s.picture.height = 2;
    // Four RGBA pixels, 2 * 2 * 4 = 16 bytes.
    s.picture.rgba = std::make_shared<const cos::Bytes>(
        cos::Bytes{200, 0, 0, 255, 200, 0, 0, 255, 200, 0, 0, 255, 200, 0, 0, 255});
    // The same 200 x 300 size as the page laid out in SetUp.
    s.background = std::make_shared<const std::vector<std::uint8_t>>(render::fixtures::make_pdf(
        {render::fixtures::TestPage{"/MediaBox [0 0 200 300]", "<< >>", ""}}));
    return s;
}

// One 200 x 300 page; a stamp at screen 50..100 x 100..150, selected.
struct StampFrames : ::testing::Test {
    testing::ToolFrames f;
    CommentLayerState state;
    CommentReading reading;
    // Page 0 and annotation index 3, the index given to the stamp in SetUp.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> selected{{0, 3}};
    bool reveal = false;
    // Built from the members above and the frames' pending edit, so it has to be declared after
    // them: members are initialised in declaration order.
    CommentLayerInputs in{state, reading, selected, reveal, f.pending_edit};
    StampDragPreview preview;
    CountingTextures textures;
    StampPreviewInputs preview_in;

    void SetUp() override {
        annot::CommentRecord stamp;
        stamp.index = 3;
        stamp.subtype = "Stamp";
        // PDF coordinates grow upwards: on the 300 high page, 150 to 200 becomes 300 - 200 = 100
        // to 300 - 150 = 150 on screen.
        stamp.rect = {50, 150, 100, 200};
        reading.records = {stamp};
        in.editing_allowed = true;
        // The page painter reads the same preview that drive_until_background fills.
        in.stamp_preview = &preview;
        f.comments = &in;
        f.lay_out({PageInfo{0, 0, 200, 300, 200, 300, 0, ""}});
        preview_in.selected = selected;
        preview_in.records = reading.records;
        // Copied after lay_out, which sets up the pages.
        preview_in.pages = f.pages;
    }
    // The view's side of a frame, until the background is in or 30 s passed.
    void drive_until_background(const StampSource& source) {
        // The preparation runs on a worker, so the loop polls until nothing is left to do. The
        // deadline stops a stuck worker from hanging the run; the tests check the resulting
        // preview themselves.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (drive_stamp_preview(preview, preview_in, source, textures) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
};

TEST_F(StampFrames, WithoutASourceTheStampDragsAsAFrame) {
    // The preparation runs but yields an empty optional, which leaves the preview unset.
    drive_until_background([](std::uint64_t, std::uint64_t) -> StampPreparation {
        return [] { return std::optional<engine::PictureStampDrag>(); };
    });
    EXPECT_FALSE(preview.preview);
    // Starts inside the stamp and away from its corners, so the drag moves it instead of resizing
    // it.
    f.press_and_move({70, 120}, {90, 130});
    EXPECT_TRUE(std::holds_alternative<CommentMove>(state.drag));
    EXPECT_TRUE(textures.sizes.empty());
    EXPECT_FALSE(frame_draws(CountingTextures::nth(1)));
    EXPECT_TRUE(testing::colour_bounds(f.frame(ViewPoint{90, 130}, true), kFrameRed));
    // Releasing the button turns the drag into a pending edit.
    f.frame(ViewPoint{90, 130}, false);
    ASSERT_TRUE(f.pending_edit);
    EXPECT_TRUE(f.pending_edit->as<engine::edits::MoveComment>());
}

TEST_F(StampFrames, DraggedStampIsPaintedOverTheBackgroundUntilTheNewImage) {
    drive_until_background([](std::uint64_t, std::uint64_t) -> StampPreparation {
        return [] { return std::optional(page_without_stamp()); };
    });
    ASSERT_TRUE(preview.preview);
    EXPECT_EQ(preview.requested, std::optional<std::uint64_t>(1000));
    // Textures are numbered in the order they are made: the stamp's picture first, the page
    // background second.
    ASSERT_EQ(preview.background, std::optional(CountingTextures::nth(2)));
    const ImTextureID stamp = CountingTextures::nth(1), background = CountingTextures::nth(2);

    EXPECT_TRUE(testing::colour_bounds(f.frame(ViewPoint{70, 120}, false), kFrameRed))
        << "selected: framed";
    // Being selected is not enough; the background replaces the page image only once the stamp is
    // dragged.
    EXPECT_FALSE(frame_draws(background)) << "selected, not dragged";
    f.press_and_move({70, 120}, {90, 130});
    ASSERT_TRUE(std::holds_alternative<CommentMove>(state.drag));
    EXPECT_TRUE(frame_draws(background));
    EXPECT_TRUE(frame_draws(stamp));
    EXPECT_FALSE(testing::colour_bounds(f.frame(ViewPoint{90, 130}, true), kFrameRed))
        << "moved over its preview: the picture alone";

    f.frame(ViewPoint{90, 130}, false);
    ASSERT_TRUE(f.pending_edit);
    // Takes the edit out of the frames, so that in the next frame the hold and not a waiting edit
    // keeps the preview painted.
    const engine::DocumentEdit edit = *std::exchange(f.pending_edit, std::nullopt);
    stamp_preview_after_edit(preview, edit, 1);
    EXPECT_TRUE(preview.hold);
    f.frame(ViewPoint{90, 130}, false);
    EXPECT_TRUE(frame_draws(background)) << "held after the move";

    // Reports a new image for page 0, which ends the hold.
    stamp_preview_page_image(preview, 0);
    f.frame(ViewPoint{90, 130}, false);
    EXPECT_FALSE(frame_draws(background)) << "the new page image shows";
}

TEST_F(StampFrames, ResizingAPreviewedStampKeepsItsPictureProportions) {
    // The key and the aspect are set by hand, with no worker and no picture, to show that resizing
    // keeps proportions with these two alone.
    preview.key = StampPreviewKey{0, 0, 3};
    preview.aspect = 2.0f;                           // the picture, as shown, twice as wide as high
    // Following the pointer freely, the stamp would end 90 wide and 70 high, a ratio of about
    // 1.29; the expected 2 can only come from the preview's aspect.
    f.drag_via({100, 150}, {110, 160}, {140, 170});  // the bottom-right handle
    ASSERT_TRUE(f.pending_edit);
    const auto* resize = f.pending_edit->as<engine::edits::ResizeComment>();
    ASSERT_NE(resize, nullptr);
    const auto& r = resize->rectangle;
    EXPECT_NEAR((r.x1 - r.x0) / (r.y1 - r.y0), 2.0, 1e-3);
}

}  // namespace
}  // namespace ts::ui
