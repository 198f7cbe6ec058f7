// The select tool's image pick on a generated page with two overlapping
// pictures: the topmost one under a click is framed until a double click,
// a click beside it or an edit of the document.
#include "ui/canvas/image_pick_step.hpp"

#include <gtest/gtest.h>

#include "edit/testing/image_pages.hpp"
#include "engine/testing/session_files.hpp"
#include "ui/canvas/testing/draw_colours.hpp"
#include "ui/canvas/testing/tool_frames.hpp"
#include "ui/comments/comment_layer_state.hpp"

namespace ts::ui {
namespace {

// A 200 × 200 page: picture 0 over PDF (0, 0)–(50, 50), picture 1 drawn
// after it over (25, 25)–(50, 50); content (x, y) is PDF (x, 200 - y).
struct ImagePick : ::testing::Test {
    testing::ToolFrames f;
    engine::Session session = engine::testing::open_test_session(
        edit::testing::image_page_pdf(
            {"q 50 0 0 50 0 0 cm /Im1 Do 0.5 0 0 0.5 0.5 0.5 cm /Im1 Do Q"}, "/Im1 5 0 R",
            {edit::testing::red_image()}),
        std::nullopt);
    CommentLayerState state;
    CommentReading reading;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> selected;
    bool reveal = false;
    CommentLayerInputs layer{state, reading, selected, reveal, f.pending_edit};

    void SetUp() override {
        layer.session = &session;
        f.comments = &layer;
        f.lay_out({PageInfo{0, 0, 200, 200, 200, 200, 0, ""}});
    }
    std::optional<std::uint64_t> picked() const {
        if (!f.area.selected_image) return std::nullopt;
        return f.area.selected_image->image;
    }
    void pause() {
        for (int i = 0; i < 30; ++i) f.frame(std::nullopt, false);
    }
};

TEST_F(ImagePick, AClickPicksTheTopmostPictureUnderIt) {
    f.click({10, 190});
    EXPECT_EQ(picked(), 0u);
    const SelectedImage& image = *f.area.selected_image;
    EXPECT_EQ(image.box, (std::array<double, 4>{0, 0, 50, 50}));
    EXPECT_EQ(image.edit_counter, session.edit_count);
    pause();
    f.click({40, 160});  // both pictures: the one drawn last
    EXPECT_EQ(picked(), 1u);
    pause();
    f.click({150, 50});  // beside them
    EXPECT_FALSE(picked());
}

TEST_F(ImagePick, ADoubleClickDropsThePickAndAnEditEndsIt) {
    f.click({10, 190});
    f.click({10, 190});
    EXPECT_FALSE(picked()) << "the double click drops it";
    pause();
    f.click({10, 190});
    ASSERT_TRUE(picked());
    ++session.edit_count;  // any edit, on any page
    f.frame(std::nullopt, false);
    EXPECT_FALSE(picked());
}

TEST_F(ImagePick, ThePickIsFramedInBlue) {
    f.click({10, 190});
    const ImDrawList& draw = f.frame(std::nullopt, false);
    const auto outline = testing::colour_bounds(draw, Color32{58, 123, 240, 255});
    ASSERT_TRUE(outline);
    const ViewPoint corner = f.screen({0, 150});
    EXPECT_NEAR(outline->min_x, corner.x - 2, 1.0f);
    EXPECT_NEAR(outline->max_y, corner.y + 50 + 2, 1.0f);
}

}  // namespace
}  // namespace ts::ui
