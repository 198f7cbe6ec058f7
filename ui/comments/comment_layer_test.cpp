/*
 * Checks how comments are placed on the screen, hit by the pointer, given resize handles, resized
 * and followed during a drag. Most tests start from one painted page on which the page point (x,
 * y) lands on the screen at (10 + x, 120 - y), so the expected numbers can be worked out by hand.
 * CommentLayer ties bare comment records to the pages and the placement, and the functions under
 * test read it together with a drag, a pointer position or a pending edit. The tests share no
 * state and can run in any order.
 */
#include "ui/comments/comment_layer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ts::ui {
namespace {

// The index is the comment's place in /Annots and is set apart from its place in the test's
// vector, so a test can list comments in another order. The rect is in page space with y upwards:
// left, bottom, right, top.
annot::CommentRecord record(std::size_t index, std::string subtype, std::array<float, 4> rect,
                            std::size_t page = 0) {
    annot::CommentRecord c;
    c.page = page;
    c.index = index;
    c.subtype = std::move(subtype);
    c.rect = rect;
    return c;
}

// A 200 x 100 page (box 0 0 200 100) painted unzoomed at (10, 20).
struct LayerFixture {
    std::vector<PageInfo> pages{{0, 0, 200, 100, 200, 100, 0, ""}};
    std::vector<annot::CommentRecord> comments;
    CommentLayer layer() const {
        CommentLayer l;
        l.pages = pages;
        l.comments = comments;
        // Screen rectangle, laid-out page size and view rotation. The rectangle is as large as the
        // page, so the scale is 1 and only the offset and the flip of y remain: page (50, 60)
        // lands at (60, 60).
        l.placement = {{10, 20, 210, 120}, {200, 100}, 0};
        l.comments_editable = true;
        return l;
    }
};

TEST(CommentLayerGeometry, PagePointsComeBackForEveryPageAndViewRotation) {
    for (const std::uint16_t page_rotation : {0, 90, 180, 270}) {
        for (const std::uint16_t view_rotation : {0, 90, 180, 270}) {
            // The page's width and height are its size after its own rotation, so a quarter turn
            // swaps the box's 300 x 400. The box starts at (-50, 10) so that a conversion that
            // forgets the origin fails.
            const bool page_turned = page_rotation % 180 != 0;
            PageInfo page{-50,
                          10,
                          250,
                          410,
                          page_turned ? 400.0f : 300.0f,
                          page_turned ? 300.0f : 400.0f,
                          page_rotation,
                          ""};
            const std::vector<PageInfo> pages{page};
            CommentLayer layer;
            layer.pages = pages;
            // The view rotation adds to the page's own: 90 and 90 make 180, which leaves the
            // screen area upright at 300 x 400 although page.width is 400.
            const bool turned = (page_rotation + view_rotation) % 180 != 0;
            const float w = turned ? 400 : 300, h = turned ? 300 : 400;
            // The laid-out size is the displayed one; the screen is 1.5 times it.
            layer.placement = {
                {5, 7, 5 + w * 1.5f, 7 + h * 1.5f}, {page.width, page.height}, view_rotation};
            for (const PdfPoint p :
                 {PdfPoint{-50, 10}, PdfPoint{0, 100}, PdfPoint{249.5, 300.25}}) {
                const PdfPoint back = comment_screen_to_page(layer, page_to_screen_point(layer, p));
                EXPECT_NEAR(back.x, p.x, 1e-4 * 400) << page_rotation << " " << view_rotation;
                EXPECT_NEAR(back.y, p.y, 1e-4 * 400) << page_rotation << " " << view_rotation;
            }
            // The page's top-left corner as the user sees it lands at the screen's.
            const PdfPoint tl = comment_screen_to_page(layer, {5, 7});
            const ViewPoint s = page_to_screen_point(layer, tl);
            EXPECT_NEAR(s.x, 5, 1e-3);
            EXPECT_NEAR(s.y, 7, 1e-3);
        }
    }
}

TEST(CommentLayerGeometry, ZeroSizedPlacementGivesFinitePoints) {
    LayerFixture f;
    CommentLayer layer = f.layer();
    // Without width or height there is no usable scale. Only finite coordinates are asked for, not
    // a particular point.
    layer.placement.rect = {10, 20, 10, 20};
    const PdfPoint p = comment_screen_to_page(layer, {11, 21});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(CommentLayerHits, MarginIsThreePoints) {
    LayerFixture f;
    f.comments = {record(0, "Square", {50, 40, 100, 60})};  // screen x 60..110
    const CommentLayer layer = f.layer();
    struct Case {
        float x;
        bool hit;
    } cases[] = {{57.0f, true}, {56.5f, false}, {113.0f, true}, {113.5f, false}};
    // The end of the margin still counts: 57 is exactly 3 left of 60, and 113 exactly 3 right of
    // 110. At y 70, the middle of the comment's 60..80, only x decides.
    for (const Case c : cases)
        EXPECT_EQ(comment_at_point(layer, {c.x, 70}) != nullptr, c.hit) << c.x;
}

TEST(CommentLayerHits, LaterInAnnotsWinsAndRepliesPopupsAndOtherPagesNever) {
    LayerFixture f;
    f.pages.push_back(f.pages[0]);
    // Listed by top edge, not /Annots order: index 3 lies above index 1.
    f.comments = {record(3, "Square", {0, 0, 200, 100}), record(1, "Circle", {0, 0, 200, 100}),
                  record(4, "Popup", {0, 0, 200, 100}), record(5, "Text", {0, 0, 200, 100}),
                  record(9, "Square", {0, 0, 200, 100}, 1)};
    // This is index 5. It and the popup cover the same point with higher indices than 3, so they
    // would win if they took part.
    f.comments[3].in_reply_to = "3 0 R";
    const CommentLayer layer = f.layer();
    const annot::CommentRecord* hit = comment_at_point(layer, {100, 70});
    ASSERT_NE(hit, nullptr);
    // Index 3 beats 1 although it is listed first, so the choice goes by index and not by position
    // in the list.
    EXPECT_EQ(hit->index, 3u);
    CommentLayer hidden = layer;
    hidden.comments_hidden = true;
    EXPECT_EQ(comment_at_point(hidden, {100, 70}), nullptr);
}

TEST(CommentLayerHits, TextMarkupIsHitOnItsLinesOnly) {
    LayerFixture f;
    annot::CommentRecord h = record(0, "Highlight", {10, 10, 190, 90});
    // Two lines: y 70..90 and 10..30 (page), screen y 30..50 and 90..110.
    h.quads = {{10, 90, 190, 90, 10, 70, 190, 70}, {10, 30, 190, 30, 10, 10, 190, 10}};
    f.comments = {h, record(2, "Underline", {0, 0, 5, 5})};
    const CommentLayer layer = f.layer();
    EXPECT_EQ(comment_screen_shape(layer, h).size(), 2u);
    EXPECT_NE(comment_at_point(layer, {100, 40}), nullptr);
    EXPECT_NE(comment_at_point(layer, {100, 100}), nullptr);
    // y 70 is 20 away from both lines, well past the margin of 3, though inside the highlight's
    // /Rect.
    EXPECT_EQ(comment_at_point(layer, {100, 70}), nullptr);  // between the lines
    // Without quadrilaterals the /Rect counts.
    const annot::CommentRecord* u = comment_at_point(layer, {12, 118});
    // The underline's /Rect covers screen x 10..15 and y 115..120, which holds (12, 118).
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->index, 2u);
}

TEST(CommentLayerHits, ShapesThatAreNotNumbersAreSkipped) {
    LayerFixture f;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    annot::CommentRecord h = record(1, "Highlight", {0, 0, 200, 100});
    // The highlight's /Rect is finite and covers the page, so the empty shape shows that unusable
    // quadrilaterals do not fall back to it.
    h.quads = {{nan, nan, nan, nan, nan, nan, nan, nan}};
    f.comments = {record(0, "Square", {0, 0, kInf, 100}), h};
    const CommentLayer layer = f.layer();
    EXPECT_TRUE(comment_screen_shape(layer, f.comments[0]).empty());
    EXPECT_TRUE(comment_screen_shape(layer, h).empty());
    EXPECT_EQ(comment_at_point(layer, {100, 70}), nullptr);
    // One infinite edge rules out the handles too, even at the finite corner (10, 20).
    EXPECT_FALSE(resize_handle_at(&f.comments[0], layer, {10, 20}));
}

TEST(CommentLayerHandles, TopLeftWinsOnASmallComment) {
    LayerFixture f;
    f.comments = {record(0, "Square", {0, 96, 8, 100})};  // screen 10..18 x 20..24
    const CommentLayer layer = f.layer();
    EXPECT_EQ(resize_handle_at(&f.comments[0], layer, {12, 20}), (CommentResizeHandle{-1, -1}));
    // The point is 6 across and 2 along from both right corners, (18, 20) and (18, 24); the top
    // one is taken.
    EXPECT_EQ(resize_handle_at(&f.comments[0], layer, {24, 22}), (CommentResizeHandle{1, -1}));
    EXPECT_FALSE(resize_handle_at(&f.comments[0], layer, {40, 60}));
    CommentLayer locked = layer;
    locked.comments_editable = false;
    EXPECT_FALSE(resize_handle_at(&f.comments[0], locked, {12, 20}));
    const annot::CommentRecord line = record(1, "Line", {0, 96, 8, 100});
    EXPECT_FALSE(resize_handle_at(&line, layer, {12, 20}));
}

TEST(CommentLayerResize, Rule) {
    const ViewRect r{0, 0, 100, 50};
    struct Case {
        CommentResizeHandle handle;
        ViewPoint move;
        bool shift;
        ViewRect expected;
    } cases[] = {
        {{1, -1}, {20, -10}, true, {0, -10, 120, 50}},
        {{1, -1}, {20, -10}, false, {0, -10, 120, 50}},
        {{1, -1}, {20, 30}, false, {0, 30, 120, 50}},
        {{1, -1}, {20, 30}, true, {0, -10, 120, 50}},
        // Towards the anchor with the aspect kept: never under 4 nor 4 x ratio.
        {{1, 1}, {-500, -500}, true, {0, 0, 8, 4}},
        // The right edge past the left one flips into a normal rectangle.
        {{1, 0}, {-130, 0}, false, {-30, 0, 0, 50}},
    };
    // Handle (1, -1) moves the right and top edges and holds the left and bottom ones. With Shift
    // a move of 20 makes the width 120, the rectangle's own ratio 100 / 50 = 2 makes the height
    // 60, and the top goes to 50 - 60 = -10, for a vertical move of -10 and of 30 alike.
    for (const Case& c : cases) {
        const ViewRect got = resized_rect(r, c.handle, c.move, false, 0, c.shift);
        EXPECT_EQ(got, c.expected) << c.handle.dx << c.handle.dy << " " << c.move.x << ","
                                   << c.move.y << " shift " << c.shift;
    }
    // A drag begun with the aspect kept (a signature) keeps it without Shift.
    EXPECT_EQ(resized_rect(r, {1, 1}, {20, 0}, true, 2.0f, false), (ViewRect{0, 0, 120, 60}));
    // A ratio that is not a number moves each edge on its own.
    EXPECT_EQ(resized_rect(r, {1, 1}, {20, 0}, true, NAN, false), (ViewRect{0, 0, 120, 50}));
}

TEST(CommentLayerScreenRect, FollowsThePendingEditThenTheDrag) {
    LayerFixture f;
    f.comments = {record(2, "Square", {50, 40, 100, 60})};  // screen 60..110 x 60..80
    const CommentLayer layer = f.layer();
    const annot::CommentRecord& c = f.comments[0];
    const CommentDrag idle;
    // With no drag under way the pointer's position changes nothing.
    EXPECT_EQ(comment_screen_rect(layer, c, idle, ViewPoint{0, 0}, false, nullptr),
              (ViewRect{60, 60, 110, 80}));
    // The edit moves in page space, where y points up, so -5 shifts the rectangle 5 down on the
    // screen: 60..80 becomes 65..85.
    const engine::DocumentEdit move(engine::edits::MoveComment{0, 2, 10, -5});
    EXPECT_EQ(comment_screen_rect(layer, c, idle, std::nullopt, false, &move),
              (ViewRect{70, 65, 120, 85}));
    // This edit names index 3 and must not shift comment 2. Only the drag counts, in screen space,
    // as pointer minus press: (104 - 100, 97 - 100) = (4, -3).
    const engine::DocumentEdit other(engine::edits::MoveComment{0, 3, 10, -5});
    const CommentDrag dragging = CommentMove{0, 2, {100, 100}};
    EXPECT_EQ(comment_screen_rect(layer, c, dragging, ViewPoint{104, 97}, false, &other),
              (ViewRect{64, 57, 114, 77}));
    // Shift keeps the aspect though the drag began without it: the width grows from 50 to 70, and
    // at 50 / 20 = 2.5 the height becomes 28, so the bottom edge lands at 60 + 28 = 88.
    const CommentDrag resizing = CommentResize{0, 2, {1, 1}, {110, 80}, false, 0};
    EXPECT_EQ(comment_screen_rect(layer, c, resizing, ViewPoint{130, 80}, true, nullptr),
              (ViewRect{60, 60, 130, 88}));
}

TEST(CommentLayerPointer, PositionInRectAndClamp) {
    const ViewRect r{0, 0, 10, 10};
    // The first point lies outside the rectangle; the second stands in for it, but only while the
    // flag is set.
    EXPECT_EQ(pointer_pos_in_rect(ViewPoint{20, 5}, ViewPoint{5, 5}, true, r), (ViewPoint{5, 5}));
    EXPECT_FALSE(pointer_pos_in_rect(ViewPoint{20, 5}, ViewPoint{5, 5}, false, r));
    // The maximum corner belongs to the rectangle.
    EXPECT_EQ(pointer_pos_in_rect(ViewPoint{10, 10}, std::nullopt, false, r), (ViewPoint{10, 10}));
    EXPECT_EQ(clamp_to_rect(r, {-3, 14}), (ViewPoint{0, 10}));
}

TEST(CommentLayerPointer, FillSignItemsOnly) {
    LayerFixture f;
    f.comments = {record(0, "Square", {0, 0, 50, 50}), record(1, "Ink", {100, 0, 150, 50})};
    f.comments[1].fill_sign = true;
    CommentLayer layer = f.layer();
    layer.mode = PageToolKind::FillSign;
    const CommentDrag idle;
    EXPECT_FALSE(pointer_on_fill_sign_item(layer, idle, std::nullopt, ViewPoint{30, 100}));
    EXPECT_TRUE(pointer_on_fill_sign_item(layer, idle, std::nullopt, ViewPoint{130, 100}));
    // A drag counts even without a pointer position, and here it names the square, which is not
    // marked fill_sign.
    EXPECT_TRUE(
        pointer_on_fill_sign_item(layer, CommentMove{0, 0, {}}, std::nullopt, std::nullopt));
    layer.mode = PageToolKind::Select;
    EXPECT_FALSE(pointer_on_fill_sign_item(layer, idle, std::nullopt, ViewPoint{130, 100}));
}

}  // namespace
}  // namespace ts::ui
