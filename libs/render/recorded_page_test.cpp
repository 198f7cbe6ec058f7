/*
 * Plays small recorded pages into a real MuPDF pixmap and checks which squares arrive and which
 * warnings are reported. Each test records its display lists into page_, calls play() once, then
 * reads one pixel from the middle of each square of interest. A square drawn through the failing
 * image records without trouble and fails only when it is played, which is the case the separate
 * lists exist for.
 */
#include "render/recorded_page.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "render/testing/failing_image.hpp"

namespace ts::render::mupdf {
namespace {

// A 10 × 10 square with its left edge at `x`, filling the raster's height.
struct Square {
    float x;
    const float* rgb;
    bool failing = false;  // drawn through an image mask whose pixels cannot be produced
};

void count_warning(void* user, RendererWarning warning) {
    static_cast<std::vector<RendererWarning>*>(user)->push_back(warning);
}

const float kBlue[3] = {0, 0, 1}, kRed[3] = {1, 0, 0}, kGreen[3] = {0, 1, 0};

// A white 40 × 10 raster to play recorded pages of 10 × 10 squares into.
class RecordedPageTest : public ::testing::Test {
  protected:
    // The callbacks silence MuPDF's own messages, since failures are expected here. Clearing to
    // 255 makes the raster opaque white, so a square that was not drawn reads as white.
    void SetUp() override {
        ctx_ = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        ASSERT_NE(ctx_, nullptr);
        fz_set_warning_callback(
            ctx_, [](void*, const char*) {}, nullptr);
        fz_set_error_callback(
            ctx_, [](void*, const char*) {}, nullptr);
        failing_ = fixtures::new_failing_image(ctx_);
        pixmap_ = fz_new_pixmap(ctx_, fz_device_rgb(ctx_), 40, 10, nullptr, 1);
        fz_clear_pixmap_with_value(ctx_, pixmap_, 255);
    }

    // The context goes last, because the other drops need it.
    void TearDown() override {
        drop_recorded_page(ctx_, page_);
        fz_drop_pixmap(ctx_, pixmap_);
        fz_drop_image(ctx_, failing_);
        fz_drop_context(ctx_);
    }

    // The squares recorded one after the other into a new list.
    fz_display_list* list(const std::vector<Square>& squares) {
        // The caller owns the list; the tests put it in page_, which TearDown drops.
        fz_display_list* list = fz_new_display_list(ctx_, fz_infinite_rect);
        fz_device* dev = fz_new_list_device(ctx_, list);
        for (const Square& s : squares) {
            if (s.failing) {
                // An image covers the unit square, so this matrix scales it to 10 × 10 and moves
                // it to s.x.
                fz_fill_image_mask(ctx_, dev, failing_, fz_make_matrix(10, 0, 0, 10, s.x, 0),
                                   fz_device_rgb(ctx_), s.rgb, 1, fz_default_color_params);
                continue;
            }
            fz_path* path = fz_new_path(ctx_);
            fz_rectto(ctx_, path, s.x, 0, s.x + 10, 10);
            fz_fill_path(ctx_, dev, path, 0, fz_identity, fz_device_rgb(ctx_), s.rgb, 1,
                         fz_default_color_params);
            fz_drop_path(ctx_, path);
        }
        fz_close_device(ctx_, dev);
        fz_drop_device(ctx_, dev);
        return list;
    }

    // The cookie starts zeroed, with no errors counted and no abort asked for. Warnings come back
    // in the order they were reported.
    std::vector<RendererWarning> play() {
        std::vector<RendererWarning> warnings;
        fz_cookie cookie{};
        play_recorded_page(ctx_, page_, pixmap_, {count_warning, &warnings}, nullptr, &cookie);
        return warnings;
    }

    // Reads row 5 at four bytes a pixel, the fourth being alpha, which is left out: x = 15 starts
    // at byte 4 * (200 + 15) = 860.
    std::vector<int> colour_at(int x) const {
        const unsigned char* p = fz_pixmap_samples(ctx_, pixmap_) + 4 * (5 * 40 + x);
        return {p[0], p[1], p[2]};
    }

    fz_context* ctx_ = nullptr;
    fz_image* failing_ = nullptr;
    fz_pixmap* pixmap_ = nullptr;
    RecordedPage page_;
};

const std::vector<int> kBluePixel{0, 0, 255}, kRedPixel{255, 0, 0}, kGreenPixel{0, 255, 0},
    kWhitePixel{255, 255, 255};

// The green square needs a fresh draw device, as the failure disables the one that the content and
// the red square shared.
TEST_F(RecordedPageTest, AnAnnotationThatFailsWhenRasterisedIsLeftOutAlone) {
    page_.content = list({{0, kBlue}});
    page_.annotations = {list({{10, kRed}}), list({{20, kRed, true}}), list({{30, kGreen}})};

    EXPECT_EQ(play(), std::vector<RendererWarning>{RendererWarning::AnnotationNotDrawn});
    EXPECT_EQ(colour_at(5), kBluePixel) << "content";
    EXPECT_EQ(colour_at(15), kRedPixel) << "annotation before the failure";
    EXPECT_EQ(colour_at(25), kWhitePixel) << "the failed annotation";
    EXPECT_EQ(colour_at(35), kGreenPixel) << "annotation after the failure";
}

// Within one list nothing after the failure is drawn, so the third blue square is lost though it
// is sound itself; the annotation has its own list and survives.
TEST_F(RecordedPageTest, ContentThatFailsWhenRasterisedIsReportedAndAnnotationsStillDrawn) {
    page_.content = list({{0, kBlue}, {10, kBlue, true}, {20, kBlue}});
    page_.annotations = {list({{30, kGreen}})};

    EXPECT_EQ(play(), std::vector<RendererWarning>{RendererWarning::ContentNotDrawn});
    EXPECT_EQ(colour_at(5), kBluePixel) << "content before the failure";
    EXPECT_EQ(colour_at(15), kWhitePixel) << "the failed drawing";
    EXPECT_EQ(colour_at(25), kWhitePixel) << "content after the failure is lost";
    EXPECT_EQ(colour_at(35), kGreenPixel) << "the annotation";
}

TEST_F(RecordedPageTest, APageThatDrawsWholeGivesNoWarning) {
    page_.content = list({{0, kBlue}});
    page_.annotations = {list({{10, kRed}})};

    EXPECT_TRUE(play().empty());
    EXPECT_EQ(colour_at(5), kBluePixel);
    EXPECT_EQ(colour_at(15), kRedPixel);
}

}  // namespace
}  // namespace ts::render::mupdf
