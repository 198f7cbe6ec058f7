/*
 * Tests moving and resizing comments on small documents written out as text. Each test passes the
 * page's annotation array and then the objects, which are numbered from 4 in the order given. It
 * calls move_comment or resize_comment by page and index, then reads the stored objects back by
 * number. Successful edits are checked key by key, and refusals by their message and by the
 * document being left as it was.
 */
#include "annot/move_comment.hpp"

#include <gtest/gtest.h>

#include "annot/comment_model.hpp"
#include "annot/ink_strokes.hpp"
#include "annot/testing/annot_fixtures.hpp"

namespace ts::annot {
namespace {

using testing::document_text;
using testing::open_document;

// The second value is what a moved comment's /M reads back as.
const EditContext kMoveContext{"m1", "D:20261219"};

// Returns a copy, so a dictionary taken before an edit still shows the old state afterwards. The
// number must belong to an object with a dictionary, as the pointer is dereferenced unchecked.
cos::Dictionary object_dict(const cos::Document& document, std::uint32_t number) {
    return *dictionary_of(*cos::get_object(document, number));
}

std::vector<float> numbers(const cos::Document& document, std::uint32_t number,
                           std::string_view key) {
    return dict_numbers(document, object_dict(document, number), key);
}

// The offset (5, -2) turns the quad corner (0, 10) into (5, 8). The fifth number of /Rect, 99,
// belongs to no corner and must come back unchanged, and the string inside /InkList must not stop
// the stroke beside it from moving.
TEST(MoveComment, ShiftsEveryCoordinateKeyAndThePopUp) {
    cos::Document document = open_document(document_text(
        {"[4 0 R 5 0 R]"},
        {"<< /Subtype /Highlight /Rect [0 0 10 10 99] /QuadPoints [0 10 10 10 0 0 10 0] "
         "/Popup 5 0 R /InkList [[1 1] (x)] >>",
         "<< /Subtype /Popup /Rect [20 20 30 30] /M (D:keep) >>"}));
    ASSERT_TRUE(move_comment(document, 0, 0, 5, -2, kMoveContext));
    EXPECT_EQ(numbers(document, 4, "Rect"), (std::vector<float>{5, -2, 15, 8, 99}));
    EXPECT_EQ(numbers(document, 4, "QuadPoints"), (std::vector<float>{5, 8, 15, 8, 5, -2, 15, -2}));
    const cos::Dictionary moved = object_dict(document, 4);
    // The source wrote integers, but moved coordinates are stored as reals.
    EXPECT_NE(cos::dict_get(moved, "Rect")->as_array()->at(0).as_real(), nullptr);
    EXPECT_EQ(ink_strokes(document, moved).at(0).at(0).x, 6);
    EXPECT_EQ(cos::dict_string_bytes(document, moved, "M"), "D:20261219");
    EXPECT_EQ(numbers(document, 5, "Rect"), (std::vector<float>{25, 18, 35, 28}));
    // The pop-up's rectangle moves with its comment, but its modification date stays.
    EXPECT_EQ(cos::dict_string_bytes(document, object_dict(document, 5), "M"), "D:keep");
}

// The order of the checks shows in the cases: a bad offset is reported even when the page has no
// comment at all, and before the lock (/F 128) of one that exists.
TEST(MoveComment, RefusesBadOffsetsAndLockedComments) {
    const struct {
        double dx, dy;
        const char* annots;
        const char* message;
    } cases[] = {{1e7, 0, "[4 0 R]", "invalid offset"},
                 {0, -1e7, "[]", "invalid offset"},
                 {NAN, 0, "[]", "invalid offset"},
                 {1, 1, "[4 0 R]", "the comment is locked"}};
    for (const auto& c : cases) {
        cos::Document document = open_document(
            document_text({c.annots}, {"<< /Subtype /Square /Rect [0 0 10 10] /F 128 >>"}));
        auto moved = move_comment(document, 0, 0, c.dx, c.dy, kMoveContext);
        ASSERT_FALSE(moved) << c.message;
        EXPECT_EQ(moved.error().message(), c.message);
        EXPECT_TRUE(document.changed_objects.empty());
    }
}

// When /Rect is a reference, the move still succeeds and the entry still points to object 5
// instead of becoming an array of its own.
TEST(MoveComment, LeavesAReferencedRectAlone) {
    cos::Document document = open_document(
        document_text({"[4 0 R]"}, {"<< /Subtype /Square /Rect 5 0 R >>", "[0 0 10 10]"}));
    ASSERT_TRUE(move_comment(document, 0, 0, 5, 5, kMoveContext));
    EXPECT_EQ(cos::dict_get_ref(object_dict(document, 4), "Rect"), (cos::Reference{5, 0}));
}

// The first corner is (0, 0) throughout, so `b` is also the requested size. A missing /Subtype
// reads as an empty name, hence the message that starts with a space. The locked drawing has no
// /InkList either, which shows that the lock is checked before the strokes.
TEST(ResizeComment, RefusesKindsItCannotResize) {
    const struct {
        const char* annot;
        Point b;
        const char* message;
    } cases[] = {
        {"<< /Subtype /Line /L [0 0 10 10] >>", {50, 50}, "Line comments can't be resized"},
        {"<< /Subtype /Highlight >>", {50, 50}, "Highlight comments can't be resized"},
        {"<< /Rect [0 0 1 1] >>", {50, 50}, " comments can't be resized"},
        {"<< /Subtype /Ink /F 128 >>", {50, 50}, "the comment is locked"},
        {"<< /Subtype /Ink /InkList [] >>", {50, 50}, "the drawing has no strokes"},
        {"<< /Subtype /Square /C [1 0 0] >>", {0.5, 50}, "invalid rectangle (too small)"},
    };
    for (const auto& c : cases) {
        cos::Document document = open_document(document_text({"[4 0 R]"}, {c.annot}));
        auto resized = resize_comment(document, 0, 0, {0, 0}, c.b, kMoveContext);
        ASSERT_FALSE(resized) << c.message;
        EXPECT_EQ(resized.error().message(), c.message);
        EXPECT_TRUE(document.changed_objects.empty()) << c.message;
    }
}

// Half a unit of width, refused for a square, is enough for a stamp. The corners come with y
// reversed, 40 before 0, and are stored in order.
TEST(ResizeComment, StampsTakeAnyPositiveSizeWithoutARedraw) {
    cos::Document document = open_document(
        document_text({"[4 0 R]"}, {"<< /Subtype /Stamp /Name /Approved /Rect [0 0 10 10] >>"}));
    ASSERT_TRUE(resize_comment(document, 0, 0, {20, 40}, {20.5, 0}, kMoveContext));
    EXPECT_EQ(numbers(document, 4, "Rect"), (std::vector<float>{20, 0, 20.5, 40}));
    EXPECT_FALSE(cos::dict_contains(object_dict(document, 4), "AP"));
}

// The ink spans 10 to 30 inside a rectangle of 8 to 32, a margin of 2 on each side. In the 104 by
// 54 target that leaves 2 to 102 across and 2 to 52 up, so the two axes scale separately.
TEST(ResizeComment, DrawingKeepsItsMarginsInsideTheNewRectangle) {
    cos::Document document = open_document(document_text(
        {"[4 0 R 5 0 R]"},
        {"<< /Subtype /Ink /C [0 0 1] /Rect [8 8 32 32] /InkList [[10 10 30 30]] >>",
         "<< /Subtype /Ink /C [0 0 1] /Rect [0 0 100 20] /InkList [[10 10 90 10]] >>"}));
    ASSERT_TRUE(resize_comment(document, 0, 0, {0, 0}, {104, 54}, kMoveContext));
    const auto strokes = ink_strokes(document, object_dict(document, 4));
    EXPECT_EQ(strokes[0][0].x, 2);
    EXPECT_EQ(strokes[0][0].y, 2);
    EXPECT_EQ(strokes[0][1].x, 102);
    EXPECT_EQ(strokes[0][1].y, 52);
    EXPECT_EQ(numbers(document, 4, "Rect"), (std::vector<float>{0, 0, 104, 54}));
    // A horizontal line stays one, through the middle of the target box.
    ASSERT_TRUE(resize_comment(document, 0, 1, {0, 0}, {100, 40}, kMoveContext));
    const auto line = ink_strokes(document, object_dict(document, 5));
    // The margins of 10 below and above leave 10 to 30 of the new height, whose middle is 20. With
    // no height of its own, the stroke gives no vertical scale to use.
    EXPECT_EQ(line[0][0].y, 20);
    EXPECT_EQ(line[0][1].y, 20);
}

TEST(ResizeComment, CalloutLineIsAttachedToTheMovedBox) {
    cos::Document document = open_document(document_text(
        {"[4 0 R 5 0 R]"},
        {"<< /Subtype /FreeText /IT /FreeTextCallout /Rect [0 0 200 100] /CL [10 10 50 50 100 60] "
         "/RD [90 40 0 0] /DA (0 0 0 rg /Helv 12 Tf) /LE /OpenArrow /Contents (x) >>",
         "<< /Subtype /FreeText /Rect [0 0 50 50] /RD [1 1 1 1] /DA (0 0 0 rg /Helv 12 Tf) >>"}));
    ASSERT_TRUE(resize_comment(document, 0, 0, {100, 0}, {200, 100}, kMoveContext));
    // Only the last point of the line moves, to the middle of the new box's left edge. The tip and
    // the knee stay where they were.
    EXPECT_EQ(numbers(document, 4, "CL"), (std::vector<float>{10, 10, 50, 50, 100, 50}));
    // The tip at 10 less a margin of 10.5 gives -0.5. /RD then leads back from this outer
    // rectangle to the text box: -0.5 + 100.5 = 100 and -0.5 + 0.5 = 0.
    EXPECT_EQ(numbers(document, 4, "Rect"), (std::vector<float>{-0.5, -0.5, 200, 100}));
    EXPECT_EQ(numbers(document, 4, "RD"), (std::vector<float>{100.5, 0.5, 0, 0}));
    ASSERT_TRUE(resize_comment(document, 0, 1, {0, 0}, {80, 60}, kMoveContext));
    // A plain text box fills its whole rectangle after a resize, so the old inset must go.
    EXPECT_FALSE(cos::dict_contains(object_dict(document, 5), "RD"));
    EXPECT_TRUE(cos::dict_contains(object_dict(document, 5), "AP"));
}

TEST(ResizeComment, FailedRedrawStoresTheOldDictionary) {
    // Four numbers are no callout line: /RD goes, and a callout needs it.
    const char* callout =
        "<< /Subtype /FreeText /IT /FreeTextCallout /Rect [0 0 200 100] /CL [10 10 50 50] "
        "/DA (0 0 0 rg /Helv 12 Tf) >>";
    cos::Document document = open_document(document_text({"[4 0 R]"}, {callout}));
    const cos::Dictionary before = object_dict(document, 4);
    auto resized = resize_comment(document, 0, 0, {0, 0}, {100, 100}, kMoveContext);
    ASSERT_FALSE(resized);
    EXPECT_TRUE(std::holds_alternative<AnnotError::CannotRestyle>(resized.error().value));
    // Compared by content, because the object has been written and then put back.
    EXPECT_TRUE(cos::dictionaries_equal(object_dict(document, 4), before));
}

}  // namespace
}  // namespace ts::annot
