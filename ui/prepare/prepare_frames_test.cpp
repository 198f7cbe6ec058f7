// The Prepare Form frames painted over a page: where the widget fill lies,
// the preview of a move, the band of a new field, the name plates.
#include "ui/prepare/prepare_frames.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/draw_colours.hpp"
#include "ui/canvas/testing/tool_frames.hpp"
#include "ui/prepare/prepare_state.hpp"

namespace ts::ui {
namespace {

TEST(NamePlates, TextAndSize) {
    EXPECT_EQ(name_plate_text("customer.address.city"), "city");
    EXPECT_EQ(name_plate_text("total"), "total");
    EXPECT_EQ(name_plate_text("a."), "");
    const std::string long_name(300, 'x');
    EXPECT_EQ(name_plate_text(long_name).size(), kPlateTextLimit);
    std::string accented;
    for (int i = 0; i < 200; ++i) accented += "\xC3\xA9";  // é
    EXPECT_EQ(name_plate_text(accented).size(), 2 * kPlateTextLimit) << "whole characters";
    struct Case {
        float scale, size;
    };
    for (const Case c : {Case{0.4f, 7}, Case{1.0f, 9}, Case{2.0f, 13}, Case{NAN, 9}})
        EXPECT_EQ(name_plate_font_size(c.scale), c.size) << c.scale;
}

struct PrepareFrames : ::testing::Test {
    testing::ToolFrames f;
    PrepareState state;
    std::shared_ptr<std::vector<forms::FormField>> fields =
        std::make_shared<std::vector<forms::FormField>>(2);
    PrepareInputs prepare{state, fields};
    const Color32 kFill{27, 52, 84, 89};  // premultiplied

    void SetUp() override {
        (*fields)[0].name = "person.name";
        (*fields)[0].widgets.resize(1);
        (*fields)[0].widgets[0].page = 0;
        (*fields)[0].widgets[0].rect = {100, 250, 200, 280};  // screen (100, 20)-(200, 50)
        (*fields)[1].name = "broken";
        (*fields)[1].widgets.resize(1);
        (*fields)[1].widgets[0].page = 0;
        (*fields)[1].widgets[0].rect = {NAN, 0, 10, 10};
        f.prepare = &prepare;
        f.lay_out({testing::page_of(300, 300)});
    }
    ViewRect on_screen(ViewRect r) const {
        return {r.min_x + f.origin.x, r.min_y + f.origin.y, r.max_x + f.origin.x,
                r.max_y + f.origin.y};
    }
};

TEST_F(PrepareFrames, TheWidgetIsFilledAndThePrimaryPreviewsItsMove) {
    const ImDrawList& idle = f.frame(ViewPoint{250, 250}, false);
    const auto fill = testing::filled_bounds(idle, kFill);
    ASSERT_TRUE(fill) << "the widget with a finite rectangle only";
    EXPECT_TRUE(testing::near(*fill, on_screen({100, 20, 200, 50}), 0.6f));
    const auto outline = testing::colour_bounds(idle, {90, 90, 90, 255});
    ASSERT_TRUE(outline) << "an unselected widget has a grey outline";
    EXPECT_TRUE(testing::near(*outline, on_screen({100, 20, 200, 50}), 1.0f));
    EXPECT_FALSE(testing::colour_bounds(idle, {20, 115, 230, 255})) << "nothing selected is blue";

    state.selected = SelectedWidget{"person.name", 0};
    state.gesture = {PrepareGesture::Kind::Move};
    state.gesture_start = f.screen({150, 30});
    const ImDrawList& moving = f.frame(ViewPoint{180, 40}, true);
    const auto moved = testing::filled_bounds(moving, kFill);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(testing::near(*moved, on_screen({130, 30, 230, 60}), 0.6f));
    // The outer frame and the handles centred on the moved corners reach
    // about 4 points past them.
    const auto blue = testing::colour_bounds(moving, {20, 115, 230, 255});
    ASSERT_TRUE(blue);
    EXPECT_TRUE(testing::near(*blue, on_screen({126, 26, 234, 64}), 1.0f));
    EXPECT_FALSE(testing::colour_bounds(moving, {90, 90, 90, 255}));
}

// The name plate (black) sits inside a wide widget; beside a check box that
// its name would cover, leaving the box's face free.
TEST_F(PrepareFrames, ANamePlateStandsBesideAWidgetItWouldCover) {
    (*fields)[1].name = "agree";
    (*fields)[1].widgets[0].rect = {100, 136, 114, 150};  // screen (100, 150)-(114, 164)
    const ImDrawList& idle = f.frame(ViewPoint{250, 250}, false);
    const auto wide = testing::colour_bounds(idle, {0, 0, 0, 255});
    ASSERT_TRUE(wide);
    const auto plates_over = [&](const ViewRect& box) {
        return wide->min_x < box.max_x && box.min_x < wide->max_x && wide->min_y < box.max_y &&
               box.min_y < wide->max_y;
    };
    EXPECT_TRUE(plates_over(on_screen({100, 20, 200, 50}))) << "inside the text field";
    EXPECT_GE(wide->max_x, on_screen({114, 150, 114, 164}).max_x + 3)
        << "the check box's plate reaches past its right edge";
    // Only the plate beside the check box lies right of it, on its rows.
    bool plate_on_box_face = false;
    const ViewRect face = on_screen({101, 151, 113, 163});
    for (const ImDrawVert& v : idle.VtxBuffer)
        if (v.col == to_imgui(Color32{0, 0, 0, 255}) && v.pos.x > face.min_x &&
            v.pos.x < face.max_x && v.pos.y > face.min_y && v.pos.y < face.max_y)
            plate_on_box_face = true;
    EXPECT_FALSE(plate_on_box_face) << "the check box's face is not covered";
}

TEST_F(PrepareFrames, ANewFieldsBandStaysOnThePage) {
    state.gesture = {PrepareGesture::Kind::DrawField};
    state.gesture_start = f.screen({250, 200});
    const ImDrawList& drawing = f.frame(ViewPoint{400, 350}, true);
    const auto band = testing::filled_bounds(drawing, kFill);
    ASSERT_TRUE(band);
    // The widget and the band, the band cut at the page's corner (300, 300).
    EXPECT_TRUE(testing::near(*band, on_screen({100, 20, 300, 300}), 0.6f));
}

}  // namespace
}  // namespace ts::ui
