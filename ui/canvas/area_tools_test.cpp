/*
 * Checks stamp colours and stamp edits by direct calls, and placement clicks and area drags
 * through simulated frames. ToolFrames lays out pages, plays the pointer over them and holds the
 * tool inputs; the AreaTools fixture gives short access to its PageToolState. Tests read the
 * outcome from that state, from pending_edit and from click_consumed. An earlier result is reset
 * before a further gesture where it could be mistaken for a new one.
 */
#include "ui/canvas/area_tools.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/tool_frames.hpp"

namespace ts::ui {
namespace {

struct AreaTools : ::testing::Test {
    testing::ToolFrames frames;
    // Refers into frames and so has to be declared after it, because members are initialised in
    // order of declaration.
    PageToolState& state = frames.state;
};

TEST(StampColour, TableAndFallback) {
    using C = std::array<double, 3>;
    EXPECT_EQ(stamp_colour(0), (C{0.13, 0.55, 0.13}));
    EXPECT_EQ(stamp_colour(3), (C{0.7, 0.3, 0.1}));
    EXPECT_EQ(stamp_colour(13), (C{0.05, 0.35, 0.85}));
    EXPECT_EQ(stamp_colour(20), (C{0.13, 0.55, 0.13}));
    // The table ends at index 20, so 21 is the first to take the fallback colour.
    EXPECT_EQ(stamp_colour(21), (C{0.7, 0.3, 0.1}));
    EXPECT_EQ(stamp_colour(255), (C{0.7, 0.3, 0.1}));
}

TEST(StampEdit, CentredOnTheClickInPdfSpaceOfATurnedPage) {
    // A 200 × 100 page with /Rotate 90 shows 100 wide and 200 high.
    const PageInfo page = testing::page_of(200, 100, 90);
    const PageGeometry geometry{{0, 0, 100, 200}, {100, 200}, 0};
    const engine::DocumentEdit edit =
        stamp_edit(geometry, page, 3, {50, 40}, 21, {40, 20}, "Ann", "Ann, today");
    const auto* add = std::get_if<engine::edits::AddComment>(&edit.kind);
    ASSERT_NE(add, nullptr);
    const annot::NewComment& spec = add->comment;
    const auto* stamp = std::get_if<annot::kinds::StandardStamp>(&spec.kind);
    ASSERT_NE(stamp, nullptr);
    // 21 is the last stamp with a by-line and also the first index past the colour table, so
    // by_line is set while the colour is the fallback.
    EXPECT_EQ(stamp->stamp, 21);
    EXPECT_EQ(spec.page, 3u);
    EXPECT_EQ(spec.author, "Ann");
    EXPECT_EQ(stamp->by_line, "Ann, today");
    EXPECT_EQ(spec.colour, (annot::Rgb{0.7, 0.3, 0.1}));
    EXPECT_EQ(spec.opacity, 1.0);
    EXPECT_EQ(spec.width, 2.0);
    // Shown 40 wide and 20 high around (50, 40): a quarter turn back makes
    // it 20 wide and 40 high around PDF (40, 50).
    EXPECT_NEAR(stamp->a.x, 30, 1e-3);
    EXPECT_NEAR(stamp->a.y, 30, 1e-3);
    EXPECT_NEAR(stamp->b.x, 50, 1e-3);
    EXPECT_NEAR(stamp->b.y, 70, 1e-3);

    const engine::DocumentEdit plain =
        stamp_edit(geometry, page, 0, {50, 40}, 2, {40, 20}, "", "x");
    const auto& plain_kind = std::get<engine::edits::AddComment>(plain.kind).comment.kind;
    // Index 2 lies outside 17 to 21, so the name line "x" is dropped.
    EXPECT_EQ(std::get<annot::kinds::StandardStamp>(plain_kind).by_line, std::nullopt);
}

TEST_F(AreaTools, SignAreaNeedsEightByEightPoints) {
    frames.tool = PageTool{PageToolKind::Sign};
    frames.lay_out(testing::pages_of(1, 400, 300));
    // The width of 7.9 falls short of 8 while the height of 20 is enough, so one short side is
    // reason to refuse. The drag has to end all the same.
    frames.drag({50, 50}, {57.9f, 70});
    EXPECT_FALSE(state.sign_area.has_value());
    EXPECT_FALSE(state.sign_drag.active);

    // Exactly 8 by 8: the limit itself is accepted.
    frames.drag({50, 50}, {58, 58});
    ASSERT_TRUE(state.sign_area.has_value());
    EXPECT_EQ(state.sign_area->page, 0u);
    // Page units (50, 50)..(58, 58) of a 400 × 300 page: PDF y upward.
    const std::array<double, 4> expected{50, 242, 58, 250};
    // Distances 50 and 58 from the top of a page 300 high become y 250 and 242, so the second
    // corner supplies the lower value.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(state.sign_area->rect[i], expected[i], 1e-3);
}

TEST_F(AreaTools, MarqueeDragIsClampedToThePageAndAClickGivesAnEmptyArea) {
    frames.tool = PageTool::MarqueeZoom;
    frames.lay_out(testing::pages_of(2, 400, 300));
    frames.drag({350, 250}, {500, 100});  // leaves the page on the right
    ASSERT_TRUE(state.area_result.has_value());
    EXPECT_EQ(state.area_result->page, 0u);
    // x stops at the page edge, 400, instead of reaching 500, and the upward drag from y 250 to
    // 100 comes out with its minimum first.
    EXPECT_EQ(state.area_result->page_units, (ViewRect{350, 100, 400, 250}));
    // The result holds the same rectangle in screen points too, so its corner is compared with the
    // fixture's own mapping.
    const ViewPoint corner = frames.screen({350, 100});
    EXPECT_EQ(state.area_result->screen.min_x, corner.x);
    EXPECT_EQ(state.area_result->screen.min_y, corner.y);

    state.area_result.reset();
    frames.click({20, 330});  // page 1 starts at 310
    ASSERT_TRUE(state.area_result.has_value());
    EXPECT_EQ(state.area_result->page, 1u);
    const ViewRect& point = state.area_result->page_units;
    // 330 in the layout lies 330 - 310 = 20 below the top of page 1.
    EXPECT_NEAR(point.min_x, 20, 1e-3);
    EXPECT_NEAR(point.min_y, 20, 1e-3);
    EXPECT_EQ(point.width(), 0.0f);
    EXPECT_EQ(point.height(), 0.0f);
}

TEST_F(AreaTools, NothingIsPlacedBetweenPages) {
    frames.tool = PageTool::Snapshot;
    frames.lay_out(testing::pages_of(2, 400, 300));
    // With an attachment waiting under the snapshot tool, one click in the gap tests both: neither
    // an area nor a placement may come of it.
    state.pending_attachment = PendingAttachment{"a.txt", "", nullptr, 0};
    frames.click({100, 305});  // the gap between 300 and 310
    EXPECT_FALSE(state.area_result.has_value());
    EXPECT_TRUE(state.pending_attachment.has_value());
    EXPECT_FALSE(frames.click_consumed);
    frames.drag({100, 303}, {150, 400});  // pressed in the gap
    // The pointer ends over page 1, but the press was on no page, so no drag began.
    EXPECT_FALSE(state.area_result.has_value());
}

TEST_F(AreaTools, UnknownPointerAtTheDropPlacesNothing) {
    frames.tool = PageTool::Snapshot;
    frames.lay_out(testing::pages_of(1, 400, 300));
    frames.press_and_move({50, 50}, {80, 80});
    ASSERT_TRUE(state.area_drag.active);
    // The drag stops with a NaN position. It must be closed, yet the start point alone must not
    // turn into a result.
    frames.frame(ViewPoint{NAN, NAN}, false);
    EXPECT_FALSE(state.area_drag.active);
    EXPECT_FALSE(state.area_result.has_value());
}

TEST_F(AreaTools, TurnedViewKeepsMinimaBelowMaxima) {
    for (const std::uint16_t rotation : {90, 180, 270}) {
        SCOPED_TRACE(rotation);
        // Fresh frames for each rotation, so no drag or result carries over from the one before.
        testing::ToolFrames turned;
        turned.tool = PageTool::Snapshot;
        turned.lay_out({testing::page_of(400, 300, 90)}, rotation);
        turned.drag({20, 30}, {60, 90});
        ASSERT_TRUE(turned.state.area_result.has_value());
        const ViewRect& u = turned.state.area_result->page_units;
        EXPECT_LT(u.min_x, u.max_x);
        EXPECT_LT(u.min_y, u.max_y);
        // The area is compared instead of the sides, since a quarter turn exchanges width and
        // height; 40 * 60 holds either way.
        EXPECT_NEAR(u.width() * u.height(), 40 * 60, 1e-2);

        turned.tool = PageTool{PageToolKind::Sign};
        turned.drag({20, 30}, {60, 90});
        ASSERT_TRUE(turned.state.sign_area.has_value());
        const auto& r = turned.state.sign_area->rect;
        EXPECT_LT(r[0], r[2]);
        EXPECT_LT(r[1], r[3]);
        EXPECT_NEAR((r[2] - r[0]) * (r[3] - r[1]), 40 * 60, 1e-2);
    }
}

TEST_F(AreaTools, AttachmentIsPlacedOnceAndLeavesTheTab) {
    frames.lay_out(testing::pages_of(1, 400, 300));
    state.pending_attachment = PendingAttachment{"a.txt", "", nullptr, 7};
    frames.click({100, 100});
    EXPECT_TRUE(frames.click_consumed);
    EXPECT_FALSE(state.pending_attachment.has_value());
    // The file goes in at the clicked PDF point (y upward) with the author.
    ASSERT_TRUE(frames.pending_edit.has_value());
    const auto& add = std::get<engine::edits::AddComment>(frames.pending_edit->kind);
    const auto& file = std::get<annot::kinds::FileAttachment>(add.comment.kind);
    EXPECT_EQ(file.file_name, "a.txt");
    EXPECT_NEAR(file.position.x, 100, 0.5);
    // The click 100 below the top of a page 300 high is y 300 - 100 = 200 in PDF space.
    EXPECT_NEAR(file.position.y, 200, 0.5);
    EXPECT_EQ(add.comment.author, "Ann");
    frames.pending_edit.reset();
    // The first click emptied pending_attachment, so this one finds nothing to place and must stay
    // free for others.
    frames.click({120, 100});
    EXPECT_FALSE(frames.click_consumed);

    state.pending_attachment = PendingAttachment{"b.txt", "", nullptr, 7};
    frames.allowed = false;
    frames.click({100, 100});
    // With changes not allowed, the click must leave the attachment waiting and not lose it.
    EXPECT_TRUE(state.pending_attachment.has_value());
}

TEST_F(AreaTools, CustomStampIsPlacedAtTheClickAsItsPicture) {
    const CustomStamp stamp{"Office", "Seal", "seal.pdf", 2, {1, 2, 3}};
    frames.tool = PageTool{PageToolKind::CustomStamp, 0, 0};
    frames.lay_out(testing::pages_of(1, 400, 300));
    frames.click({100, 100});
    EXPECT_FALSE(frames.pending_edit.has_value()) << "no stamp behind the index";
    EXPECT_FALSE(frames.click_consumed);

    // The fixture is given the stamp's address, so stamp has to stay alive through the clicks that
    // follow.
    frames.custom_stamp = &stamp;
    frames.click({100, 100});
    EXPECT_TRUE(frames.click_consumed);
    ASSERT_TRUE(frames.pending_edit.has_value());
    const auto* add = std::get_if<engine::edits::AddStamp>(&frames.pending_edit->kind);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->contents, "Seal");
    EXPECT_EQ(add->author, "Ann");
    EXPECT_EQ(add->page, 0u);
    EXPECT_EQ(add->picture.name, "seal.pdf");
    EXPECT_EQ(add->picture.page, 2u);
    // Compared by value, because the edit carries its own copy of the bytes.
    EXPECT_EQ(*add->picture.bytes, stamp.data);
    // An empty rectangle at the clicked PDF point (y upward) lets the
    // picture take its own size there.
    EXPECT_NEAR(add->rectangle.x0, 100, 0.5);
    EXPECT_NEAR(add->rectangle.y0, 200, 0.5);
    EXPECT_EQ(add->rectangle.x1, add->rectangle.x0);
    EXPECT_EQ(add->rectangle.y1, add->rectangle.y0);

    // Cleared so that the edit from the click before cannot pass for a new one in the checks
    // below.
    frames.pending_edit.reset();
    frames.click({100, 305});  // between pages: nothing
    EXPECT_FALSE(frames.pending_edit.has_value());
    frames.allowed = false;
    frames.click({100, 100});
    EXPECT_FALSE(frames.pending_edit.has_value()) << "a document that may not change";
    frames.allowed = true;
    // custom_stamp is still set, so the tool's kind has to decide: Stamp gives an AddComment,
    // where CustomStamp would give an AddStamp.
    frames.tool = PageTool{PageToolKind::Stamp, 3, 0};
    frames.click({100, 100});
    ASSERT_TRUE(frames.pending_edit.has_value());
    EXPECT_TRUE(std::holds_alternative<engine::edits::AddComment>(frames.pending_edit->kind))
        << "the standard stamp tool places its own stamp";
}

}  // namespace
}  // namespace ts::ui
