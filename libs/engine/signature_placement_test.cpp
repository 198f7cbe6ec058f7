/*
 * Checks the boxes, the stamp edit and the typed outlines of signature placement, mostly around a
 * click at (100, 200). Box positions are compared with values worked out by hand, while the typed
 * name is tested by its relations, since its width depends on the font. The middle test applies an
 * edit to a real document in an Engine and undoes it, to show that placing a signature is a single
 * step.
 */
#include "engine/signature_placement.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "annot/comment_list.hpp"
#include "create/image_export.hpp"
#include "engine/edit_history.hpp"
#include "engine/testing/session_fixtures.hpp"

namespace ts::engine {
namespace {

// The empty PNG is enough where only sizes matter, since signature_item_rect never reads it.
SignatureGraphic graphic(double width, double height) {
    return {std::make_shared<const cos::Bytes>(), width, height};
}

TEST(SignaturePlacement, TheBoxStartsAtTheClickAndRunsWithThePage) {
    struct Case {
        double width, height;
        std::uint16_t rotation;
        bool initials;
        cos::Rect box;
    };
    // In the third case the width decides: 150 / 600 = 0.25 gives 150 × 12.5, hence 6.25 on either
    // side of y = 200. In the turned cases the same 96 × 32 box runs up, left or down from the
    // click.
    const Case cases[] = {
        {300, 100, 0, false, {100, 184, 196, 216}},  // the height decides: k = 0.32
        {300, 100, 0, true, {100, 188, 172, 212}},   // initials: 72 × 24
        {600, 50, 0, false, {100, 193.75, 250, 206.25}},
        {300, 100, 90, false, {84, 200, 116, 296}},
        {300, 100, 180, false, {4, 184, 100, 216}},
        {300, 100, 270, false, {84, 104, 116, 200}},
        {300, 100, 45, false, {100, 184, 196, 216}},  // an unknown turn counts as none
    };
    for (const Case& c : cases) {
        const auto box =
            signature_item_rect(graphic(c.width, c.height), c.rotation, 100, 200, c.initials);
        ASSERT_TRUE(box);
        EXPECT_NEAR(box->x0, c.box.x0, 1e-9) << c.width << " " << c.rotation;
        EXPECT_NEAR(box->y0, c.box.y0, 1e-9) << c.width << " " << c.rotation;
        EXPECT_NEAR(box->x1, c.box.x1, 1e-9) << c.width << " " << c.rotation;
        EXPECT_NEAR(box->y1, c.box.y1, 1e-9) << c.width << " " << c.rotation;
    }
    // The refusals have different sources: an infinite or NaN click is refused as it stands, while
    // the 0 × 0 picture becomes NaN during scaling.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(signature_item_rect(graphic(300, 100), 0, inf, 200, false));
    EXPECT_FALSE(signature_item_edit(graphic(300, 100), 0, 0, 100, NAN, false, "Ann"));
    EXPECT_FALSE(signature_item_rect(graphic(0, 0), 0, 100, 200, false));
}

TEST(SignaturePlacement, APlacedSignatureIsOneUndoableStep) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(testing::text_pages(1)));
    // This picture needs real pixels, as the stamp made from it is applied to a document. It has
    // the proportions of the first case above, so the same rectangle is expected.
    const cos::Bytes red = [] {
        cos::Bytes rgba;
        for (int i = 0; i < 300 * 100; ++i) rgba.insert(rgba.end(), {255, 0, 0, 255});
        return rgba;
    }();
    const SignatureGraphic picture{cos::share_bytes(create::write_rgba_png(300, 100, red).value()),
                                   300, 100};
    auto edit = signature_item_edit(picture, 0, 0, 100, 200, false, "Ann");
    ASSERT_TRUE(edit);
    ASSERT_TRUE(apply_to_document(engine, id, std::move(*edit)));
    const Session& session = *find_session(engine, id);
    const auto comments = annot::read_comment_list(*session.document);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].rect, (std::array<float, 4>{100, 184, 196, 216}));
    // The batch must count as one step, so that a single undo removes the whole signature.
    ASSERT_EQ(session.undo.size(), 1u);
    const auto undone = undo_edit(engine, id);
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->text, "Add signature");
    // The session is looked up again so that the list is read from the document as it stands after
    // the undo.
    EXPECT_TRUE(annot::read_comment_list(*find_session(engine, id)->document).empty());
}

TEST(SignaturePlacement, ATypedNameFillsItsBoxUpright) {
    const auto typed = typed_signature_paths(100, 200, "Ann", 20, 0);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->a.x, 100);
    // The height of 20 is split about the click, 10 below and 10 above y = 200.
    EXPECT_EQ(typed->a.y, 190);
    EXPECT_EQ(typed->b.y, 210);
    EXPECT_GT(typed->b.x, 100);
    ASSERT_FALSE(typed->outline.empty());
    // Starting from the opposite ends lets the first point move both values toward the real
    // extremes.
    double low = 1, high = 0;
    for (const auto& stroke : typed->outline) {
        for (const auto& p : stroke) {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, 1);
            low = std::min(low, p.y), high = std::max(high, p.y);
        }
    }
    EXPECT_LT(low, 0.5);  // the strokes reach into both halves
    EXPECT_GT(high, 0.5);
    // On a page turned a quarter the box stands upright and the strokes turn
    // with it: (nx, ny) becomes (1 − ny, nx).
    const auto turned = typed_signature_paths(100, 200, "Ann", 20, 90);
    ASSERT_TRUE(turned);
    // Now the height of 20 is split about x = 100, and the length of the name runs along y.
    EXPECT_EQ(turned->a.x, 90);
    EXPECT_EQ(turned->b.x, 110);
    EXPECT_NEAR(turned->b.y - turned->a.y, typed->b.x - typed->a.x, 1e-9);
    // Both calls outline the same text in the same order, so their first points correspond and can
    // be compared directly.
    const auto& p = typed->outline[0][0];
    EXPECT_NEAR(turned->outline[0][0].x, 1 - p.y, 1e-12);
    EXPECT_NEAR(turned->outline[0][0].y, p.x, 1e-12);

    // Empty text, zero height and NaN height are stopped before a box is computed; the infinite
    // click is refused by signature_box.
    EXPECT_FALSE(typed_signature_paths(100, 200, "", 20, 0));
    EXPECT_FALSE(typed_signature_paths(100, 200, "Ann", 0, 0));
    EXPECT_FALSE(typed_signature_paths(100, 200, "Ann", NAN, 0));
    EXPECT_FALSE(typed_signature_paths(INFINITY, 200, "Ann", 20, 0));
}

}  // namespace
}  // namespace ts::engine
