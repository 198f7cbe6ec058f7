// The page preview's sizes: the window from the screen, and the picture
// asked for from the page, the area and the display.
#include "ui/combine_grid/page_preview.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ts::ui {
namespace {

TEST(CombinePagePreview, WindowAndPictureSizes) {
    struct Screen {
        float width, height, content, picture;
    };
    for (const Screen& s : std::vector<Screen>{{1000, 700, 860, 492}, {300, 300, 320, 200}}) {
        const CombinePreviewSizes sizes = preview_sizes(s.width, s.height);
        EXPECT_FLOAT_EQ(sizes.width, s.content) << s.width;
        EXPECT_FLOAT_EQ(sizes.picture_height, s.picture) << s.width;
    }
    struct Page {
        float w, h, ppp, limit;
        std::uint32_t pixel_width, pixel_height;
    };
    const std::vector<Page> pages = {
        {612, 792, 2.0f, 2048, 752, 976},  // Letter at 2 pixels per point
        {612, 792, 1.0f, 2048, 384, 496},
        {612, 792, 8.0f, 2048, 1584, 2048},  // the texture limit holds
        {10000, 10, 1.0f, 2048, 864, 16},    // a strip: at least one pixel
    };
    for (const Page& p : pages) {
        const CombinePreviewPicture picture = preview_picture(p.w, p.h, 860, 492, p.ppp, p.limit);
        EXPECT_EQ(picture.pixel_width, p.pixel_width) << p.w << "x" << p.h << " at " << p.ppp;
        EXPECT_EQ(picture.pixel_height, p.pixel_height) << p.w << "x" << p.h << " at " << p.ppp;
        EXPECT_LE(std::max(p.w, p.h) * picture.scale, p.limit + 0.5f);
    }
    EXPECT_NEAR(preview_picture(612, 792, 860, 492, 2.0f, 2048).page_height, 484.0f, 0.01f);
}

}  // namespace
}  // namespace ts::ui
