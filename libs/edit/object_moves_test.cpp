// Moving a group of page objects: the checks before anything moves, the
// added items' new placement and description, and all-or-nothing.
#include "edit/object_moves.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "edit/selection_content.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/object_pages.hpp"

namespace ts::edit {
namespace {

using testing::object_page;
using testing::open_pdf;

// An index counts within its own source, so these three keys with index 0 name three different
// objects.
constexpr ObjectKey kItem{0, ObjectSource::AddedItem};
constexpr ObjectKey kRegion{0, ObjectSource::TextRegion};
constexpr ObjectKey kImage{0, ObjectSource::Image};

// Turns success into text too, so one string comparison checks both the outcome and the exact
// message, and a mismatch prints what came back.
std::string error_of(const EditResult<void>& result) {
    return result ? std::string("<success>") : result.error().message();
}

// A listing that fails is recorded as a test failure and gives an empty list. The message is built
// only when the expectation fails, so error() isn't called on a success.
std::vector<cos::Rect> rects(const cos::Document& document) {
    std::vector<cos::Rect> out;
    auto objects = page_object_list(document, 0);
    EXPECT_TRUE(objects.has_value()) << objects.error().message();
    if (objects) {
        for (const PageObject& o : *objects) out.push_back(o.rect);
    }
    return out;
}

cos::Rect shifted(cos::Rect r, double dx, double dy) {
    return {r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy};
}

// Besides the messages, the cases fix which check answers first when a selection breaks several
// rules. Each case opens its own document, so none depends on the one before.
TEST(MoveObjects, RefusesBadSelectionsAndMovesWithoutChangingTheDocument) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<ObjectKey> many;
    // One more than kMaxMovedObjects. The keys are all different, but many of them aren't on the
    // page (index 7 is used as a missing one below), so the expected message shows that the count
    // is checked before the lookup.
    for (std::uint64_t i = 0; i < 1'001; ++i) many.push_back({i, ObjectSource::TextRegion});
    struct Case {
        const char* what;
        std::vector<ObjectKey> selection;
        double dx, dy;
        const char* error;
    };
    // Some cases sit on a border. -0.0 equals 0 and so counts as no move. 1.5e9 is finite but
    // still refused as a move, while 1e9 passes that check and fails later, with another message,
    // once it is applied to the image. A missing key given twice is reported as missing, not as a
    // duplicate.
    const Case cases[] = {
        {"empty", {}, 1, 0, "select between 1 and 1000 objects to move"},
        {"1,001 entries", many, 1, 0, "select between 1 and 1000 objects to move"},
        {"zero move", {kItem}, 0, 0, "the move must be finite and non-zero"},
        {"negative zero", {kItem}, -0.0, 0, "the move must be finite and non-zero"},
        {"NaN", {kItem}, nan, 1, "the move must be finite and non-zero"},
        {"infinite", {kItem}, 1, inf, "the move must be finite and non-zero"},
        {"beyond 1e9", {kItem}, 1.5e9, 0, "the move must be finite and non-zero"},
        {"duplicate", {kItem, kRegion, kItem}, 1, 0, "an object was selected more than once"},
        {"missing key",
         {kItem, {7, ObjectSource::TextRegion}},
         1,
         0,
         "a selected object no longer exists; select the objects again"},
        {"index only under another source",
         {{1, ObjectSource::Image}},
         1,
         0,
         "a selected object no longer exists; select the objects again"},
        {"missing before duplicate",
         {{9, ObjectSource::Image}, {9, ObjectSource::Image}},
         1,
         0,
         "a selected object no longer exists; select the objects again"},
        {"moved out of range", {kImage}, 1e9, 0, "the object move is too large"},
    };
    for (const Case& c : cases) {
        cos::Document document = open_pdf(object_page());
        const std::string before = testing::saved_text(document);
        // The message and the saved text are checked together, since a refused move must leave
        // nothing behind.
        EXPECT_EQ(error_of(move_objects(document, 0, c.selection, c.dx, c.dy)), c.error) << c.what;
        EXPECT_EQ(testing::saved_text(document), before) << c.what;
    }
}

TEST(MoveObjects, MovesEveryKindTogether) {
    cos::Document document = open_pdf(object_page());
    const std::vector<cos::Rect> before = rects(document);
    const std::vector<ObjectKey> all{kItem, kRegion, kImage};
    ASSERT_EQ(error_of(move_objects(document, 0, all, 10, -5)), "<success>");
    const std::vector<cos::Rect> after = rects(document);
    // Stops here on a different count, because the loop reads both lists with the same index.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const cos::Rect want = shifted(before[i], 10, -5);
        EXPECT_NEAR(after[i].x0, want.x0, 1e-6) << i;
        EXPECT_NEAR(after[i].y0, want.y0, 1e-6) << i;
        EXPECT_NEAR(after[i].x1, want.x1, 1e-6) << i;
        EXPECT_NEAR(after[i].y1, want.y1, 1e-6) << i;
    }
}

TEST(MoveObjects, AFailingImageHalfKeepsTheTextUnmoved) {
    // The image drawn inside a text object can't move; the text that would
    // have moved first stays where it was.
    cos::Document document = open_pdf(
        object_page("BT /F1 10 Tf 1 0 0 1 20 100 Tm (Hello) Tj 50 0 0 40 100 300 cm /Im1 Do ET"));
    const std::string before = testing::saved_text(document);
    // The region comes with an image that is bound to fail, so a move that kept its finished half
    // would show up in the saved text.
    const std::vector<ObjectKey> selection{kRegion, kImage};
    EXPECT_EQ(error_of(move_objects(document, 0, selection, 10, -5)),
              "an image inside a text object cannot be moved in a group");
    EXPECT_EQ(testing::saved_text(document), before);
}

// Calls move_added_items directly to check its arithmetic. The placement takes the move as it is,
// while /Rect takes it divided by the scale of the move origin, because the rectangle is kept in
// the item's own units.
TEST(MoveAddedItems, RewritesThePlacementAndTheDescription) {
    struct Case {
        const char* what;
        const char* description;
        const char* item;
        double dx, dy;
        cos::Matrix placement;    // the new "cm"
        cos::Matrix move_origin;  // written to the description
        cos::Rect rect;           // the new /Rect
    };
    // In the first case 50 50 moved by 10 -5 gives 60 45, and the old placement becomes the
    // origin. In the second the origin scales by 2, so a move of 10 adds 10 to the placement but
    // only 5 to /Rect. In the third an origin is already stored: it is kept instead of the current
    // placement, and its scale of 2 again turns 10 into 5 although the placement itself has scale
    // 1.
    const Case cases[] = {
        {"translation",
         "/Kind /Text /Text (box) /Rect [0 0 100 20]",
         "q 1 0 0 1 50 50 cm Q",
         10,
         -5,
         {1, 0, 0, 1, 60, 45},
         {1, 0, 0, 1, 50, 50},
         {10, -5, 110, 15}},
        {"scale 2",
         "/Kind /Text /Text (box) /Rect [0 0 100 20]",
         "q 2 0 0 2 0 0 cm Q",
         10,
         10,
         {2, 0, 0, 2, 10, 10},
         {2, 0, 0, 2, 0, 0},
         {5, 5, 105, 25}},
        {"stored origin",
         "/Kind /Text /Text (box) /Rect [0 0 100 20] /MoveOrigin [2 0 0 2 0 0]",
         "q 1 0 0 1 50 50 cm Q",
         10,
         10,
         {1, 0, 0, 1, 60, 60},
         {2, 0, 0, 2, 0, 0},
         {5, 5, 105, 25}},
    };
    for (const Case& c : cases) {
        cos::Document document = open_pdf(object_page("", c.description, c.item));
        // Taken before the move, as the listed box must shift by the full move whatever the scale
        // in /Rect.
        const cos::Rect bounds = rects(document).front();
        const std::uint64_t first = 0;
        ASSERT_EQ(error_of(move_added_items(document, 0, std::span(&first, 1), c.dx, c.dy)),
                  "<success>")
            << c.what;
        auto layout = locate_added_items(document, 0);
        ASSERT_TRUE(layout.has_value()) << c.what;
        const AddedItemPlacement& moved = layout->placements.front();
        EXPECT_EQ(moved.placement_matrix, c.placement) << c.what;
        EXPECT_EQ(moved.move_origin, c.move_origin) << c.what;
        EXPECT_EQ(moved.rect, c.rect) << c.what;
        EXPECT_EQ(rects(document).front(), shifted(bounds, c.dx, c.dy)) << c.what;
        // The rest of the description stays.
        EXPECT_NE(cos::dict_get(moved.description, "Text"), nullptr) << c.what;
    }
}

// The second move starts from what the first one wrote, so it shows that the stored origin, /Rect
// and "cm" still agree after a rewrite.
TEST(MoveAddedItems, ASecondMoveKeepsFollowingTheDrawing) {
    cos::Document document = open_pdf(object_page());
    const cos::Rect bounds = rects(document).front();
    const std::vector<ObjectKey> item{kItem};
    ASSERT_EQ(error_of(move_objects(document, 0, item, 10, -5)), "<success>");
    ASSERT_EQ(error_of(move_objects(document, 0, item, 10, -5)), "<success>");
    EXPECT_EQ(rects(document).front(), shifted(bounds, 20, -10));
    // Element 1 of the page's contents is the added item's stream. Two moves of 10 -5 from 50 50
    // must end in a single "70 40 cm".
    const std::string item_content =
        testing::decoded(document, testing::contents_of(document, 0)[1]);
    EXPECT_NE(item_content.find("70 40 cm"), std::string::npos) << item_content;
}

TEST(MoveAddedItems, RefusesSingularAndOversizedMoves) {
    struct Case {
        const char* what;
        const char* item;
        std::uint64_t index;
        double dx;
        const char* error;
    };
    // In the last case the move of 9e8 is itself within range, but the item's scale of 1e-3 turns
    // it into 9e11 in the units of /Rect, which is beyond the limit. The first case asks for index
    // 1 on a page whose only item is 0.
    const Case cases[] = {
        {"no such item", "q 1 0 0 1 0 0 cm Q", 1, 1, "a selected added item no longer exists"},
        {"singular base", "q 1 0 0 1 0 0 cm Q", 0, 1, "an added item has no area"},
        {"rect out of range", "q 1e-3 0 0 1e-3 0 0 cm Q", 0, 9e8,
         "the added item move is too large"},
    };
    for (const Case& c : cases) {
        // The singular case wraps the item in a flattening "cm" of the page.
        const bool singular = std::string_view(c.what) == "singular base";
        // The content streams of a page run as one, so the all-zero "cm" in object 4, set outside
        // any q, still applies when object 5 draws. The item's full matrix then has determinant 0
        // and can't be inverted to carry the move into its units.
        const std::string page =
            singular
                ? testing::pdf_of({
                      "<< /Type /Catalog /Pages 2 0 R >>",
                      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] /Contents [4 0 R 5 0 R] >>",
                      testing::stream_body("", "0 0 0 0 0 0 cm"),
                      testing::stream_body("/TSMark /Added /TSAdded << /Kind /Text /Text (b) "
                                           "/Rect [0 0 1 1] >>",
                                           c.item),
                  })
                : object_page("", "/Kind /Text /Text (box) /Rect [0 0 100 20]", c.item);
        cos::Document document = open_pdf(page);
        EXPECT_EQ(error_of(move_added_items(document, 0, std::span(&c.index, 1), c.dx, 0)), c.error)
            << c.what;
    }
}

// The images come back as 3, 0, in the order selected and not sorted. A source with no entry gives
// an empty list.
TEST(IndicesOfSource, KeepsSelectionOrder) {
    const std::vector<ObjectKey> selection{
        {3, ObjectSource::Image}, {1, ObjectSource::TextRegion}, {0, ObjectSource::Image}};
    EXPECT_EQ(indices_of_source(selection, ObjectSource::Image),
              (std::vector<std::uint64_t>{3, 0}));
    EXPECT_TRUE(indices_of_source(selection, ObjectSource::AddedItem).empty());
}

}  // namespace
}  // namespace ts::edit
