// Moving several placed images at once: clip groups, wrappers and bare
// "Do"s, and the checks that keep the page unchanged on failure.
#include "edit/image_group_move.hpp"

#include <gtest/gtest.h>

#include "edit/testing/edit_fixtures.hpp"

namespace ts::edit {
namespace {

using testing::open_pdf;
using testing::pdf_of;
using testing::stream_body;

// A one-page document whose content is the given text. The image is a single grey pixel known as
// /Im1, the one name the content can draw; its size on the page comes wholly from the matrix in
// force.
cos::Document image_page(std::string_view content) {
    return open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /Im1 5 0 "
        "R >> >> /Contents 4 0 R >>",
        stream_body("", content),
        stream_body("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                    "/BitsPerComponent 8",
                    "\x80"),
    }));
}

// Gives the decoded content after the move, or the message behind "error: ", so that one table can
// hold both outcomes.
std::string moved(std::string_view content, std::vector<std::uint64_t> images, double dx,
                  double dy) {
    cos::Document document = image_page(content);
    const std::string before = testing::saved_text(document);
    auto result = move_images_in_group(document, 0, images, dx, dy);
    if (!result) {
        // A refused move must leave the saved document identical, not just the page content.
        EXPECT_EQ(testing::saved_text(document), before) << content;
        return "error: " + result.error().message();
    }
    return testing::decoded(document, testing::contents_of(document, 0).at(0));
}

TEST(MoveImagesInGroup, MovesEachImageTheLeastIntrusiveWay) {
    struct Case {
        const char* what;
        const char* content;
        std::vector<std::uint64_t> images;
        double dx, dy;
        const char* expected;
    };
    // The expected numbers are in the space where the "cm" stands. A bare image under a scale of
    // 10 moves by 10 / 10 = 1, while a clip group at the identity matrix gets the page
    // displacement 10 -5 as it is. The spaces and line breaks count too, as the whole content is
    // compared. In the singular case the all-zero matrix leaves no placement to select, so index 0
    // is already out of range and the matrix checks are not reached.
    const Case cases[] = {
        {"bare images",
         "10 0 0 10 0 0 cm /Im1 Do /Im1 Do",
         {0, 1},
         10,
         0,
         "10 0 0 10 0 0 cm q\n1 0 0 1 1 0 cm\n/Im1 Do\nQ\n q\n1 0 0 1 1 0 cm\n/Im1 Do\nQ\n"},
        {"the same image twice",
         "10 0 0 10 0 0 cm /Im1 Do",
         {0, 0},
         10,
         0,
         "10 0 0 10 0 0 cm q\n1 0 0 1 1 0 cm\n/Im1 Do\nQ\n"},
        {"wrapper updated",
         "q 10 0 0 10 5 5 cm /Im1 Do Q",
         {0},
         10,
         -5,
         "q 10 0 0 10 15 0 cm\n /Im1 Do Q"},
        {"clip group gets a cm",
         "q 0 0 50 50 re W n 50 0 0 50 0 0 cm /Im1 Do Q",
         {0},
         10,
         -5,
         "q 1 0 0 1 10 -5 cm\n0 0 50 50 re\n W n 50 0 0 50 0 0 cm /Im1 Do Q"},
        {"clip group cm updated",
         "q 1 0 0 1 10 -5 cm 0 0 50 50 re W n 50 0 0 50 0 0 cm /Im1 Do Q",
         {0},
         10,
         -5,
         "q 1 0 0 1 20 -10 cm\n 0 0 50 50 re W n 50 0 0 50 0 0 cm /Im1 Do Q"},
        {"missing image", "/Im1 Do", {1}, 1, 0, "error: a selected image no longer exists"},
        {"no area",
         "1e-13 0 0 1e-13 0 0 cm /Im1 Do",
         {0},
         1,
         0,
         "error: a selected image has no area"},
        {"tiny image, far move",
         "1e-5 0 0 1e-5 0 0 cm /Im1 Do",
         {0},
         1e8,
         0,
         "error: the image move is too large"},
        {"singular group cm",
         "q 0 0 50 50 re W n 0 0 0 0 0 0 cm /Im1 Do Q",
         {0},
         1,
         0,
         "error: a selected image no longer exists"},
        {"inside a text object",
         "/Im1 Do BT /Im1 Do ET",
         {0, 1},
         1,
         0,
         "error: an image inside a text object cannot be moved in a group"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moved(c.content, c.images, c.dx, c.dy), c.expected) << c.what;
}

// The first move wraps the "Do" with a shift of 10 / 10 = 1. The second has to find that wrapper
// and raise the shift to 2; nesting another "q" and "cm" would look the same on the page but let
// the content grow with each move.
TEST(MoveImagesInGroup, ASecondMoveUpdatesTheNewWrappers) {
    cos::Document document = image_page("10 0 0 10 0 0 cm /Im1 Do");
    const std::vector<std::uint64_t> image{0};
    ASSERT_TRUE(move_images_in_group(document, 0, image, 10, 0).has_value());
    // The page is parsed afresh here, so this also shows that the content written by the first
    // move is read back as a wrapper.
    ASSERT_TRUE(move_images_in_group(document, 0, image, 10, 0).has_value());
    EXPECT_EQ(testing::decoded(document, testing::contents_of(document, 0).at(0)),
              "10 0 0 10 0 0 cm q\n1 0 0 1 2 0 cm\n\n/Im1 Do\nQ\n");
}

}  // namespace
}  // namespace ts::edit
