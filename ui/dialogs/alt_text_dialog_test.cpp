// The figure picture of Set Alternate Text: the crop of the page it asks
// for, at which scale, its size in the dialog's box, and the row that steps
// through the figures.
#include "ui/dialogs/alt_text_dialog.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/testing/logged_text.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// The tests vary only the bounds; the number and the page index are the same for each figure.
a11y::FigureTag figure_at(cos::Rect bounds) {
    a11y::FigureTag figure;
    figure.number = 8;
    figure.page_index = 0;
    figure.bounds = bounds;
    return figure;
}

// Takes the size of the unturned page. At 90 or 270 the shown width and height swap while x1 and
// y1 stay as given, so page_of(400, 300, 90) is shown 300 wide and 400 high over an unchanged 400
// × 300 box.
PageInfo page_of(float width, float height, std::uint16_t rotation = 0) {
    PageInfo page;
    page.x1 = width;
    page.y1 = height;
    const bool turned = rotation == 90 || rotation == 270;
    page.width = turned ? height : width;
    page.height = turned ? width : height;
    page.rotation = rotation;
    return page;
}

// The expected scale is the smallest of 380 / width, 220 / height and 2. For 100 × 50 these are
// 3.8, 4.4 and 2, so the picture is drawn at 200 × 100; for 100 × 440 the height decides with 0.5,
// giving 50 × 220. A zero side gives a zero size in both directions, not a division by zero.
TEST(FigurePicture, IsFittedInTheBoxAndNeverEnlargedBeyondTwice) {
    const struct {
        std::uint32_t width, height;
        float drawn_width, drawn_height;
    } cases[] = {
        {100, 50, 200, 100},  {1900, 1100, 380, 220}, {100, 440, 50, 220},
        {380, 220, 380, 220}, {0, 50, 0, 0},
    };
    for (const auto& c : cases) {
        const ImVec2 size = figure_picture_size(c.width, c.height);
        EXPECT_FLOAT_EQ(size.x, c.drawn_width) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(size.y, c.drawn_height) << c.width << " x " << c.height;
    }
}

TEST(FigurePicture, TheCropFollowsThePagesRotationAndStaysOnThePage) {
    // A 100 × 50 box whose top-left corner is 20 from the left and 30 from
    // the top of a 400 × 300 page.
    const cos::Rect box{20, 220, 120, 270};
    // Figure bounds count y upwards and crops count it downwards, so unturned the top is 300 - 270
    // = 30. At 90 the crop starts at the box's bottom and left edges (220, 20), at 180 at 400 -
    // 120 = 280 and 220, and at 270 at 30 and 280. Quarter turns also swap the crop's width and
    // height.
    const struct {
        std::uint16_t rotation;
        FigureCrop crop;
    } cases[] = {
        {0, {20, 30, 100, 50}},
        {90, {220, 20, 50, 100}},
        {180, {280, 220, 100, 50}},
        {270, {30, 280, 50, 100}},
    };
    for (const auto& c : cases) {
        const auto crop = figure_crop(figure_at(box), page_of(400, 300, c.rotation));
        ASSERT_TRUE(crop);
        EXPECT_NEAR(crop->x, c.crop.x, 0.01) << c.rotation;
        EXPECT_NEAR(crop->y, c.crop.y, 0.01) << c.rotation;
        EXPECT_NEAR(crop->width, c.crop.width, 0.01) << c.rotation;
        EXPECT_NEAR(crop->height, c.crop.height, 0.01) << c.rotation;
    }
    // The bounds pass the page on all four sides, so each side has to be clipped to give exactly
    // the page.
    const auto outside = figure_crop(figure_at({-1e6, -1e6, 1e6, 1e6}), page_of(400, 300));
    ASSERT_TRUE(outside);
    EXPECT_EQ(*outside, (FigureCrop{0, 0, 400, 300})) << "clipped to the page";
    // figure_at always sets bounds, even for an empty rectangle, so they are reset to get a figure
    // that has none.
    a11y::FigureTag unbounded = figure_at({});
    unbounded.bounds.reset();
    EXPECT_FALSE(figure_crop(unbounded, page_of(400, 300)));
}

TEST(FigurePicture, TheScaleStaysWithinItsBoundsAndTheRegionWithinTheRenderersCap) {
    // A 190 × 110 crop fits the box at exactly 2 in both directions. The screen's density
    // multiplies that, so 2.0 gives 4, while 0.5 counts as 1. The tiny and the huge crop then hit
    // the limits 32 and 0.05.
    EXPECT_FLOAT_EQ(figure_preview_scale({0, 0, 190, 110}, 1.0f), 2.0f);
    EXPECT_FLOAT_EQ(figure_preview_scale({0, 0, 190, 110}, 2.0f), 4.0f);
    EXPECT_FLOAT_EQ(figure_preview_scale({0, 0, 190, 110}, 0.5f), 2.0f) << "at least 1 per point";
    EXPECT_FLOAT_EQ(figure_preview_scale({0, 0, 0.001f, 0.001f}, 2.0f), 32.0f);
    EXPECT_FLOAT_EQ(figure_preview_scale({0, 0, 1e6f, 1e6f}, 1.0f), 0.05f);

    // A crafted page a million points wide and a figure box as large: the
    // request never passes the largest region the renderer makes.
    const PageInfo huge = page_of(1e6f, 1e6f);
    // Even at the lowest scale, 0.05, a million points come to 50,000 pixels a side, so the
    // scale's own limits do not bound the region. The request has to lower the scale itself; the
    // check one pixel below the cap leaves room for rounding and shows that it lowers no further
    // than needed.
    const auto crop = figure_crop(figure_at({0, 0, 1e6, 1e6}), huge);
    ASSERT_TRUE(crop);
    const render::RenderRequest request =
        figure_preview_request(0, 2, *crop, figure_preview_scale(*crop, 1.0f));
    const auto* region = std::get_if<render::PageRegion>(&request.target);
    ASSERT_NE(region, nullptr);
    EXPECT_LE(region->width, render::kMaxRegionSide);
    EXPECT_LE(region->height, render::kMaxRegionSide);
    EXPECT_GE(region->width, render::kMaxRegionSide - 1);
    // The tag is the figure's index passed above, which tells whose picture a finished render is.
    EXPECT_EQ(request.tag, 2u);
}

TEST(FigureNavigation, PreviousAndNextFollowTheIndexReadAtTheStart) {
    testing::WidgetFrame ui(false, ImVec2(600.0f, 300.0f));
    // Draws the row once so that its window and buttons exist, activates a button by its id, then
    // draws two more frames: ImGui takes the activation up in the frame after the call. The index
    // must move one step only, though the row is drawn again after the press.
    const auto press = [&](std::size_t start, std::size_t count, const char* icon) {
        std::size_t index = start;
        bool save = false, cancel = false;
        const auto row = [&] { figure_navigation_row(index, index, count, save, cancel); };
        ui.frame(row);
        ImGui::ActivateItem(ImGui::FindWindowByName("widgets")->GetID(icon));
        ui.frame(row);
        ui.frame(row);
        return index;
    };
    EXPECT_EQ(press(0, 3, "chevron-left##icon"), 0u) << "disabled on the first figure";
    EXPECT_EQ(press(0, 3, "chevron-right##icon"), 1u);
    EXPECT_EQ(press(1, 3, "chevron-left##icon"), 0u);
    EXPECT_EQ(press(2, 3, "chevron-right##icon"), 2u) << "disabled on the last figure";
    EXPECT_EQ(press(0, 1, "chevron-right##icon"), 0u) << "one figure: both disabled";
}

TEST(FigurePicture, WithoutAPictureTheBoxKeepsItsSizeAndSaysNoPreview) {
    testing::WidgetFrame ui(false, ImVec2(600.0f, 400.0f));
    AltFigurePreview preview;
    std::string texts;
    ImVec2 size;
    ui.frame([&] {
        texts = logged_text([&] { figure_preview(preview, theme_palette(ui.context())); });
        // Read inside the frame and right after the preview, because ImGui reports the size of the
        // last item drawn.
        size = ImGui::GetItemRectSize();
    });
    EXPECT_NE(texts.find("No preview"), std::string::npos);
    EXPECT_FLOAT_EQ(size.x, kFigureBoxWidth);
    EXPECT_FLOAT_EQ(size.y, kFigureBoxHeight);
}

}  // namespace
}  // namespace ts::ui
