/*
 * Checks the geometry and bookkeeping of the comment drawing tools on hand-built values. The tests
 * follow a shape's life: a drag becomes a shape or is refused, a vertex is taken back, and a drawn
 * shape is remembered for a while and then forgotten. Others check which ink an eraser path
 * reaches and where a text box or an insertion caret lands. Each test builds its own state, so
 * their order does not matter, but inside a test the calls build on one another.
 */
#include "ui/comments/comment_drawing.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ts::ui {
namespace {

using annot::kinds::ConnectedLines;
using annot::kinds::Drawing;
using annot::kinds::Line;
using annot::kinds::Polygon;
using annot::kinds::Rectangle;

TEST(ShapeFromDrag, SizesAndVertexCounts) {
    struct Case {
        CommentKind kind;
        std::vector<PdfPoint> points;
        bool shape;
    } cases[] = {
        {CommentKind::Line, {{0, 0}, {1.9, 0}}, false},
        {CommentKind::Line, {{0, 0}, {2.0, 0}}, true},
        {CommentKind::Arrow, {{0, 0}, {0, 2.0}}, true},
        {CommentKind::Rectangle, {{0, 0}, {10, 1}}, false},
        {CommentKind::Rectangle, {{0, 0}, {1.9, 5}}, false},
        {CommentKind::Oval, {{0, 0}, {2, 2}}, true},
        {CommentKind::Polygon, {{0, 0}, {5, 5}}, false},
        {CommentKind::Cloud, {{0, 0}, {5, 5}, {5, 0}}, true},
        {CommentKind::ConnectedLines, {{0, 0}}, false},
        {CommentKind::ConnectedLines, {{0, 0}, {5, 5}}, true},
        {CommentKind::Drawing, {{3, 3}}, true},
        {CommentKind::Drawing, {}, false},
        {CommentKind::Note, {{0, 0}, {50, 50}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shape_from_drag(c.kind, c.points).has_value(), c.shape)
            << int(c.kind) << " with " << c.points.size();
}

TEST(ShapeFromDrag, Geometry) {
    // The drag runs backwards and has a point in between. The rectangle uses the first and last
    // points and puts the smaller coordinates in `a`; had the middle point counted, its y of 13
    // would have replaced 20.
    const std::vector<PdfPoint> drag{{30, 40}, {12, 13}, {10, 20}};
    const auto rect = shape_from_drag(CommentKind::Rectangle, drag);
    ASSERT_TRUE(rect);
    const auto& r = std::get<Rectangle>(*rect);
    EXPECT_EQ((std::array{r.a.x, r.a.y, r.b.x, r.b.y}), (std::array<double, 4>{10, 20, 30, 40}));
    const auto arrow = shape_from_drag(CommentKind::Arrow, drag);
    ASSERT_TRUE(arrow);
    // The arrow head sits at the end where the drag stopped, here x 10, and the starting end stays
    // plain.
    EXPECT_EQ(std::get<Line>(*arrow).end, annot::LineEnding::OpenArrow);
    EXPECT_EQ(std::get<Line>(*arrow).start, annot::LineEnding::None);
    EXPECT_EQ(std::get<Line>(*arrow).to.x, 10);
    // A cloud and a polygon share one type and differ in the `cloud` flag. Unlike the rectangle,
    // they keep the middle point as a vertex.
    const auto cloud = shape_from_drag(CommentKind::Cloud, drag);
    EXPECT_TRUE(std::get<Polygon>(*cloud).cloud);
    EXPECT_EQ(std::get<Polygon>(*cloud).vertices.size(), 3u);
    EXPECT_FALSE(std::get<Polygon>(*shape_from_drag(CommentKind::Polygon, drag)).cloud);
    const auto ink = shape_from_drag(CommentKind::Drawing, std::vector<PdfPoint>{{3, 4}});
    ASSERT_EQ(std::get<Drawing>(*ink).strokes.size(), 1u);
    EXPECT_EQ(std::get<Drawing>(*ink).strokes[0].size(), 1u);
}

TEST(RemoveLastVertex, OnlyVertexTrails) {
    CommentLayerState state;
    // Taking back the last remaining vertex ends the drag altogether, so no trail without points
    // is left behind.
    state.drag = CommentTrail{CommentKind::Polygon, 0, {{1, 1}, {2, 2}}};
    EXPECT_TRUE(remove_last_vertex(state));
    EXPECT_EQ(std::get<CommentTrail>(state.drag).points.size(), 1u);
    EXPECT_TRUE(remove_last_vertex(state));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(state.drag));
    // A freehand stroke has no vertices to take back: the call returns false and leaves the points
    // as they were, which lets Undo go on to the document's last step.
    state.drag = CommentTrail{CommentKind::Drawing, 0, {{1, 1}}};
    EXPECT_FALSE(remove_last_vertex(state));
    EXPECT_EQ(std::get<CommentTrail>(state.drag).points.size(), 1u);
}

TEST(RecentShapes, SixteenAtMostAndTwentySeconds) {
    CommentLayerState state;
    const std::vector<PdfPoint> pts{{0, 0}, {5, 5}};
    // The times run from 100.0 to 101.6. The seventeenth shape pushes out the oldest, so the list
    // then starts at 100.1.
    for (int i = 0; i < 17; ++i)
        remember_drawn_shape(state, 100.0 + i * 0.1, 0, CommentKind::Line, pts);
    ASSERT_EQ(state.recent_shapes.size(), 16u);
    EXPECT_DOUBLE_EQ(state.recent_shapes.front().time, 100.1);
    remember_drawn_shape(state, 0, 0, CommentKind::Polygon, pts);  // not remembered
    EXPECT_EQ(state.recent_shapes.size(), 16u);
    // 20 s after the last one: all the older ones have gone first.
    remember_drawn_shape(state, 121.6, 1, CommentKind::Rectangle, pts);
    ASSERT_EQ(state.recent_shapes.size(), 1u);
    EXPECT_EQ(state.recent_shapes[0].page, 1u);
    // Forgetting goes by page: page 0 leaves the shape of page 1 alone, and page 1 removes it even
    // though it is marked as applied.
    state.recent_shapes[0].applied = true;
    forget_drawn_shapes(state, 0);
    EXPECT_EQ(state.recent_shapes.size(), 1u);
    forget_drawn_shapes(state, 1);
    EXPECT_TRUE(state.recent_shapes.empty());
}

// Sets a bounding rectangle and no stroke points, so the eraser test below turns on rectangles
// alone.
annot::CommentRecord ink(std::size_t index, std::array<float, 4> rect, bool locked = false) {
    annot::CommentRecord c;
    c.index = index;
    c.subtype = "Ink";
    c.rect = rect;
    c.locked = locked;
    return c;
}

TEST(EraserEdit, HighestIndexFirstAndLockedLeftOut) {
    const std::vector<PageInfo> pages{{0, 0, 200, 200, 200, 200, 0, ""}};
    // Indices 2 and 7 contain a point of the path. Index 5 ends at 12, so (14, 14) is about 2.83
    // away from its corner and is reached just within the radius of 3. Index 9 is locked, 3 is far
    // off, and 4 lies under the path but is no ink.
    std::vector<annot::CommentRecord> comments{
        ink(2, {10, 10, 20, 20}), ink(7, {15, 15, 30, 30}), ink(5, {0, 0, 12, 12}),
        ink(9, {10, 10, 20, 20}, true), ink(3, {150, 150, 160, 160})};
    comments.push_back(ink(4, {10, 10, 20, 20}));
    comments.back().subtype = "Square";
    CommentLayer layer;
    layer.pages = pages;
    layer.comments = comments;
    layer.placement = {{0, 0, 400, 400}, {200, 200}, 0};  // zoom 2: r = 3
    const std::vector<PdfPoint> path{{14, 14}, {16, 16}};
    const auto edit = eraser_edit(layer, path);
    ASSERT_TRUE(edit);
    const auto* batch = edit->as<engine::edits::Batch>();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->label, "Erase");
    std::vector<std::uint64_t> order;
    // Erasing from the highest index down means that a comment that disappears cannot shift the
    // index of one still to be erased.
    for (const engine::DocumentEdit& e : batch->edits) {
        const auto* erase = e.as<engine::edits::Erase>();
        ASSERT_NE(erase, nullptr);
        EXPECT_DOUBLE_EQ(erase->width, 3.0);
        EXPECT_EQ(erase->path.size(), 2u);
        order.push_back(erase->index);
    }
    EXPECT_EQ(order, (std::vector<std::uint64_t>{7, 5, 2}));
    // A path that touches nothing gives no edit at all, not an empty batch.
    EXPECT_FALSE(eraser_edit(layer, std::vector<PdfPoint>{{100, 100}}));
}

TEST(FitTextBox, EmptyAndLongLines) {
    // Empty text still gets a box 40 wide and one line high, 12 * 1.2 + 6 = 20.4. The top edge
    // stays at the anchor's 500, so the box extends downwards to 479.6.
    const auto empty = fit_text_box({100, 500}, "", 12, 0);
    EXPECT_DOUBLE_EQ(empty[2] - empty[0], 40);
    EXPECT_NEAR(empty[3] - empty[1], 12 * 1.2 + 6, 1e-9);
    EXPECT_DOUBLE_EQ(empty[3], 500);
    const std::string long_line(200, 'W');
    const auto wide = fit_text_box({100, 500}, long_line, 12, 0);
    // The width stops at 300 and the text wraps instead. Without the 6 points of padding, the
    // height must be a whole number of 14.4-point lines.
    EXPECT_DOUBLE_EQ(wide[2] - wide[0], 300);
    const double lines = (wide[3] - wide[1] - 6) / (12 * 1.2);
    EXPECT_GT(lines, 5.5);  // 200 W of 11.3 points each over 296 points
    EXPECT_NEAR(lines, std::round(lines), 1e-9);
    // Turned pages put the user's top-left corner at the anchor.
    const auto turned = fit_text_box({100, 500}, "", 12, 90);
    // On a page turned by 90 degrees the sides swap: the height of 20.4 runs along x and the width
    // of 40 along y.
    EXPECT_EQ(turned, (std::array<double, 4>{100, 500, 100 + 12 * 1.2 + 6, 540}));
    // An anchor that is not a number stays so in the result; it is not replaced by a usable
    // position.
    const auto bad = fit_text_box({NAN, 500}, "x", 12, 180);
    EXPECT_TRUE(std::isnan(bad[0]));
}

// One run "ab" at x 100..120, y 50..62 (y down), baseline at 60.
text::PageText one_run(text::TextPoint direction) {
    text::TextRun run;
    run.text = "ab";
    run.bbox = {100, 50, 120, 62};
    run.quad = {text::TextPoint{100, 50}, {120, 50}, {120, 60}, {100, 60}};
    run.direction32 = direction;
    return *text::PageText::from_sequences({run}, {0}, {false});
}

TEST(InsertCaretAt, UprightRunsOfUnturnedPagesOnly) {
    const PageInfo page{0, 0, 600, 800, 600, 800, 0, ""};
    // The run is split at its middle, x 110: 105 gives its left edge and 115 its right edge. Text
    // y runs down and page y runs up, so 58 in the text becomes 742 on the page.
    const text::PageText text = one_run({1, 0});
    const auto left = insert_caret_at(page, text, 105, 55);
    ASSERT_TRUE(left);
    EXPECT_NEAR(left->position.x, 100, 1e-6);
    EXPECT_NEAR(left->position.y, 800 - 58, 1e-6);
    EXPECT_NEAR(left->size, 5, 1e-6);
    const auto right = insert_caret_at(page, text, 115, 55);
    ASSERT_TRUE(right);
    EXPECT_NEAR(right->position.x, 120, 1e-6);
    EXPECT_FALSE(insert_caret_at(page, text, 105, 90));  // too far below
    PageInfo turned = page;
    // A turned page, a run that reads downwards and a page without text each give no caret, though
    // the point is the one that worked above.
    turned.rotation = 90;
    EXPECT_FALSE(insert_caret_at(turned, text, 105, 55));
    EXPECT_FALSE(insert_caret_at(page, one_run({0, 1}), 105, 55));
    EXPECT_FALSE(insert_caret_at(page, text::PageText{}, 105, 55));
}

}  // namespace
}  // namespace ts::ui
