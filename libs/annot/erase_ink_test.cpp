/*
 * Tests erase_ink and ink_strokes on small documents built from text. For the EraseInk tests,
 * drawing puts the annotation under test at object 4 and a reply to it at object 5; each test then
 * erases on comment 0 of page 0 and inspects the document. Refusals and misses also check that no
 * object was changed.
 */
#include "annot/erase_ink.hpp"

#include <gtest/gtest.h>

#include "annot/comment_model.hpp"
#include "annot/ink_strokes.hpp"
#include "annot/testing/annot_fixtures.hpp"

namespace ts::annot {
namespace {

using testing::document_text;
using testing::open_document;

// The second value is what a successful cut leaves in /M.
const EditContext kEraseContext{"e1", "D:20261219"};

// Both annotations are listed on the page, so a deletion that left the reply behind would show in
// the page's list.
cos::Document drawing(std::string ink) {
    return open_document(
        document_text({"[4 0 R 5 0 R]"}, {std::move(ink), "<< /Subtype /Text /IRT 4 0 R >>"}));
}

using testing::annot_4;

// Radius 10 gives step 5, so the line becomes 21 points at 0, 5, up to 100. Those from 40 to 60
// are within 10 of x = 50, both ends included, which leaves 0 to 35 and 65 to 100, eight points
// each.
TEST(EraseInk, CutsAStrokeIntoTwoResampledPieces) {
    cos::Document document = drawing(
        "<< /Subtype /Ink /C [0 0 1] /Rect [0 0 100 1] /InkList [[0 0 100 0]] /M (D:old) >>");
    const Point eraser[] = {{50, 0}};
    auto changed = erase_ink(document, 0, 0, eraser, 10, kEraseContext);
    ASSERT_TRUE(changed.has_value()) << changed.error().message();
    EXPECT_TRUE(*changed);
    const cos::Dictionary annot = annot_4(document);
    const std::vector<Stroke> strokes = ink_strokes(document, annot);
    ASSERT_EQ(strokes.size(), 2u);
    for (const Stroke& stroke : strokes) EXPECT_EQ(stroke.size(), 8u);
    EXPECT_EQ(strokes[0].front().x, 0);
    EXPECT_EQ(strokes[0].back().x, 35);
    EXPECT_EQ(strokes[1].front().x, 65);
    EXPECT_EQ(strokes[1].back().x, 100);
    // Without /BS the margin is 1.5 around the strokes that are left; the old /Rect plays no part.
    EXPECT_EQ(dict_numbers(document, annot, "Rect"), (std::vector<float>{-1.5, -1.5, 101.5, 1.5}));
    EXPECT_EQ(cos::dict_string_bytes(document, annot, "M"), "D:20261219");
    EXPECT_TRUE(cos::dict_contains(annot, "AP"));
}

// A width of 3 gives a margin of 3 * 0.5 + 1 = 2.5. The drawing has no /Rect, so the box can come
// only from the strokes.
TEST(EraseInk, MarginFollowsTheBorderWidth) {
    cos::Document document =
        drawing("<< /Subtype /Ink /C [0 0 1] /BS << /W 3 >> /InkList [[0 0 100 0]] >>");
    const Point eraser[] = {{50, 0}};
    ASSERT_TRUE(erase_ink(document, 0, 0, eraser, 10, kEraseContext));
    EXPECT_EQ(dict_numbers(document, annot_4(document), "Rect"),
              (std::vector<float>{-2.5, -2.5, 102.5, 2.5}));
}

// The eraser runs parallel to the stroke, 50 away with a radius of 10. A miss is a success that
// holds false, not an error.
TEST(EraseInk, AnEraserThatMissesChangesNothing) {
    cos::Document document = drawing(
        "<< /Subtype /Ink /C [0 0 1] /Rect [0 0 100 1] /InkList [[0 0 100 0]] /M (D:old) >>");
    const Point eraser[] = {{0, 50}, {100, 50}};
    auto changed = erase_ink(document, 0, 0, eraser, 10, kEraseContext);
    ASSERT_TRUE(changed.has_value());
    EXPECT_FALSE(*changed);
    EXPECT_TRUE(document.changed_objects.empty());
}

// The first eraser segment covers the whole line, and the path's last point hits the one-point
// stroke at (5 5). Object 3 is the page, whose empty list shows that the reply went too.
TEST(EraseInk, ErasingEverythingDeletesTheDrawingWithItsReplies) {
    cos::Document document = drawing("<< /Subtype /Ink /InkList [[0 0 10 0] [5 5]] >>");
    const Point eraser[] = {{-10, 0}, {20, 0}, {5, 5}};
    ASSERT_EQ(erase_ink(document, 0, 0, eraser, 2, kEraseContext), true);
    EXPECT_TRUE(page_annots(document, 3).empty());
}

TEST(EraseInk, RefusesBeforeAnyChange) {
    const Point good[] = {{50, 0}};
    const Point far[] = {{1e7, 0}};
    const Point nan[] = {{NAN, 0}};
    // The Square row also has a bad path and radius, which pins down the order: the subtype is
    // checked before the eraser.
    const struct {
        std::string ink;
        std::span<const Point> eraser;
        double radius;
        const char* message;
    } cases[] = {
        {"<< /Subtype /Ink /InkList [[0 0 100 0]] >>", good, 0, "invalid eraser path"},
        {"<< /Subtype /Ink /InkList [[0 0 100 0]] >>", good, NAN, "invalid eraser path"},
        {"<< /Subtype /Ink /InkList [[0 0 100 0]] >>", far, 10, "invalid eraser path"},
        {"<< /Subtype /Ink /InkList [[0 0 100 0]] >>", nan, 10, "invalid eraser path"},
        {"<< /Subtype /Ink /InkList [[0 0 100 0]] >>", {}, 10, "invalid eraser path"},
        {"<< /Subtype /Square >>", far, 0, "only drawings can be erased"},
        {"<< /Subtype /Ink /F 128 /InkList [[0 0 100 0]] >>", good, 10, "the comment is locked"},
        // 5,000 segments of 2,000 resampled points each: 10^7 points.
        {"<< /Subtype /Ink /InkList [[" +
             [] {
                 // The points swing between x = 0 and 9,000,000, so at step 5 a segment would need
                 // 1.8 million steps and is held to 2000.
                 std::string numbers;
                 for (int i = 0; i <= 5000; ++i) numbers += fmt::format("{} 0 ", (i % 2) * 9000000);
                 return numbers;
             }() +
             "]] >>",
         good, 10, "the drawing has too many points to erase"},
    };
    for (const auto& c : cases) {
        // Each case gets a new document, so changed_objects can only show what that case did.
        cos::Document document = drawing(c.ink);
        auto result = erase_ink(document, 0, 0, c.eraser, c.radius, kEraseContext);
        ASSERT_FALSE(result.has_value()) << c.message;
        EXPECT_EQ(result.error().message(), c.message);
        EXPECT_TRUE(document.changed_objects.empty()) << c.message;
    }
}

// The bare 5 and the lone 7 still produce strokes, though empty ones, so five elements give five
// strokes. The last element is a reference, followed to [9 9].
TEST(InkStrokes, SkipsWhatIsNotAFinitePoint) {
    const cos::Document document = open_document(document_text(
        {""}, {"<< /InkList [[0 0 (x) 1 1 2] 5 [3 3 1e400 4 5 5] [7] 5 0 R] >>", "[9 9]"}));
    const cos::Dictionary annot = *dictionary_of(*cos::get_object(document, 4));
    const std::vector<Stroke> strokes = ink_strokes(document, annot);
    ASSERT_EQ(strokes.size(), 5u);
    EXPECT_EQ(strokes[0].size(), 2u);  // (0 0) (1 1); the odd 2 dropped
    EXPECT_TRUE(strokes[1].empty());
    EXPECT_EQ(strokes[2].size(), 2u);  // (3 3) (5 5); the infinite point dropped
    EXPECT_TRUE(strokes[3].empty());
    EXPECT_EQ(strokes[4].size(), 1u);
}

}  // namespace
}  // namespace ts::annot
