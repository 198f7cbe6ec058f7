/*
 * Checks apply_image_operation on a small PDF whose page holds a picture as image 0 and a form as
 * image 1. The first test applies move, rotate, flip, crop and delete, then reads the page back
 * through find_page_images to compare bounds, matrix, visible box or kind. The second sends one
 * shared document commands that must be refused, and checks the errors and that no object changed.
 */
#include "engine/image_edit.hpp"

#include <gtest/gtest.h>

#include "edit/page_images.hpp"
#include "edit/testing/image_pages.hpp"

namespace ts::engine {
namespace {

using edit::testing::form_body;
using edit::testing::image_page_pdf;
using edit::testing::open_pdf;

// A 40 × 20 picture at (20, 40), beside a form of vector art.
cos::Document picture_page() {
    // The picture is drawn before the form, which gives it index 0.
    return open_pdf(image_page_pdf(
        {"q 40 0 0 20 20 40 cm /Im1 Do Q /Fm1 Do"}, "/Im1 5 0 R /Fm1 6 0 R",
        {edit::testing::red_image(), form_body("/BBox [100 100 120 120]", "0 0 1 1 re f")}));
}

edit::ImagePlacement placed(const cos::Document& document, std::size_t index = 0) {
    // Both value() and at() throw, so a failed lookup or a missing index fails the test rather
    // than reading past the list.
    return edit::find_page_images(document, 0).value().at(index);
}

TEST(ImageEdit, CommandsBecomeImageChanges) {
    struct Case {
        const char* what;
        edits::ImageOp operation;
        cos::Rect bounds;
    };
    const std::vector<Case> cases = {
        {"move", edits::ImageMove{{100, 100, 180, 110}}, {100, 100, 180, 110}},
        // A quarter turn clockwise about the centre (40, 50).
        {"rotate", edits::ImageRotate{1}, {30, 30, 50, 70}},
        {"rotate four times", edits::ImageRotate{4}, {20, 40, 60, 60}},
        {"flip", edits::ImageFlip{false}, {20, 40, 60, 60}},
    };
    for (const Case& c : cases) {
        // A fresh document for each case keeps one transform from stacking on the one before.
        cos::Document document = picture_page();
        ASSERT_TRUE(apply_image_operation(document, edits::ImageOperation{c.operation, 0, 0}))
            << c.what;
        const cos::Rect b = placed(document).bounds;
        EXPECT_NEAR(b.x0, c.bounds.x0, 1e-9) << c.what;
        EXPECT_NEAR(b.y0, c.bounds.y0, 1e-9) << c.what;
        EXPECT_NEAR(b.x1, c.bounds.x1, 1e-9) << c.what;
        EXPECT_NEAR(b.y1, c.bounds.y1, 1e-9) << c.what;
    }
    cos::Document flipped = picture_page();
    ASSERT_TRUE(
        apply_image_operation(flipped, edits::ImageOperation{edits::ImageFlip{true}, 0, 0}));
    // The picture starts as {40, 0, 0, 20, 20, 40}. Mirroring about y = 50 sends y to 100 - y, so
    // the height term becomes -20 and the offset 100 - 40 = 60.
    EXPECT_EQ(placed(flipped).matrix, (cos::Matrix{40, 0, 0, -20, 20, 60}));

    cos::Document cropped = picture_page();
    ASSERT_TRUE(apply_image_operation(
        cropped, edits::ImageOperation{edits::ImageCrop{{30, 45, 50, 55}}, 0, 0}));
    EXPECT_EQ(placed(cropped).visible_box, (cos::Rect{30, 45, 50, 55}));

    cos::Document deleted = picture_page();
    ASSERT_TRUE(apply_image_operation(deleted, edits::ImageOperation{edits::ImageDelete{}, 0, 0}));
    // With the picture gone, the form moves up to index 0.
    EXPECT_TRUE(placed(deleted).is_form);
}

TEST(ImageEdit, Refusals) {
    cos::Document document = picture_page();
    const auto form = apply_image_operation(
        document, edits::ImageOperation{edits::ImageReplace{nullptr, "a.png"}, 0, 1});
    ASSERT_FALSE(form);
    EXPECT_EQ(form.error().kind(), EngineError::Kind::Edit);
    EXPECT_EQ(form.error().message(), "grouped Form artwork cannot be replaced with a bitmap");
    // Image 0 is not a form, so the command gets as far as importing the null bytes and fails
    // there, hence Other instead of Edit.
    const auto picture = apply_image_operation(
        document, edits::ImageOperation{edits::ImageReplace{nullptr, "a.png"}, 0, 0});
    ASSERT_FALSE(picture);
    EXPECT_EQ(picture.error().kind(), EngineError::Kind::Other);
    const auto missing =
        apply_image_operation(document, edits::ImageOperation{edits::ImageDelete{}, 0, 2});
    EXPECT_EQ(missing.error().message(), "page 1 has no image 3");
    // Both x values are 0, so the box has no width. Building the request does not check this; the
    // refusal comes back from replace_image.
    const auto flat = apply_image_operation(
        document, edits::ImageOperation{edits::ImageCrop{{0, 0, 0, 5}}, 0, 0});
    EXPECT_EQ(flat.error().kind(), EngineError::Kind::Edit);
    EXPECT_EQ(flat.error().message(), "the crop box has no area");
    EXPECT_TRUE(document.changed_objects.empty());
}

}  // namespace
}  // namespace ts::engine
