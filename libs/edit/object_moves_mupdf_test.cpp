// A group move on a test-built page saved and read by qpdf and MuPDF: the
// file checks clean, each moved box shows what it showed before, shifted by
// the move, and every pixel outside the old and new boxes is unchanged.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cos/testing/save_oracle.hpp"
#include "edit/object_moves.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/mupdf_pages.hpp"

namespace ts::edit {
namespace {

using testing::open_pdf;
using testing::pdf_of;
using testing::stream_body;

// One unit of the page becomes one pixel at the scale used here, so this number serves as page
// size, raster width and loop bound alike.
constexpr int kPage = 300;
// Whole numbers, so that a moved pixel lands exactly on another pixel and can be compared without
// resampling. A negative y moves down the page.
constexpr int kDx = 10;
constexpr int kDy = -5;

// A clipped picture, a form, text plain, in an ActualText span and rotated,
// and an added box drawn as a filled rectangle, over a grey band that stays.
std::string moved_page() {
    // Objects are numbered from 1 in the order given: 3 is the page, 4 and 5 its content, 6 the
    // image, 7 the font and 8 the form. The references are written by hand, so an object put in
    // the middle means renumbering them.
    return pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {0} {0}] /Resources << /Font "
                    "<< /F1 7 0 R >> /XObject << /Im1 6 0 R /Fm1 8 0 R >> >> /Contents [4 0 R 5 0 "
                    "R] >>",
                    kPage),
        stream_body("",
                    "0.8 0.8 0.8 rg 0 280 300 10 re f "
                    "q 20 20 40 40 re W n 40 0 0 40 20 20 cm /Im1 Do Q "
                    "q 1 0 0 1 200 20 cm /Fm1 Do Q "
                    "BT /F1 14 Tf 1 0 0 1 20 150 Tm (Plain) Tj ET "
                    "BT /F1 14 Tf 1 0 0 1 20 200 Tm /Span << /ActualText (Tagged) >> BDC (Tagged) "
                    "Tj EMC ET "
                    "BT /F1 14 Tf 0 1 -1 0 250 120 Tm (Turned) Tj ET"),
        stream_body("/TSMark /Added /TSAdded << /Kind /Text /Text (box) /Rect [0 0 30 20] >>",
                    "q 1 0 0 1 120 60 cm 0 0 1 rg 0 0 30 20 re f Q"),
        stream_body("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
                    "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
                    "ff0000 00ff00 0000ff 000000>"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        stream_body("/Type /XObject /Subtype /Form /BBox [0 0 40 30]", "1 0 0 rg 0 0 40 30 re f"),
    });
}

testing::ReferenceRaster moved_rendered(const cos::Bytes& file) {
    testing::MupdfReference mupdf(file);
    return mupdf.render(0, 1.0f);
}

// Raster rows run from the top and page coordinates from the bottom, so y is flipped: in a raster
// 300 high, y 0 is row 299. The result points at three bytes inside the raster and is valid only
// while that raster lives. Nothing is checked here; callers keep x and y within the page.
const std::uint8_t* moved_pixel(const testing::ReferenceRaster& raster, int x, int y_from_bottom) {
    const int y = raster.height - 1 - y_from_bottom;
    return &raster.rgb[(static_cast<std::size_t>(y) * raster.width + x) * 3];
}

// Allows each channel a difference of 2, so 100 matches 102 but not 103.
bool same(const std::uint8_t* a, const std::uint8_t* b) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(int{a[i]} - int{b[i]}) > 2) return false;
    }
    return true;
}

// Pixel x covers x to x + 1. With a margin of -1 only pixels wholly within a box count: for a box
// from 20 to 60 those are 20 to 59. With a margin of 2 the same box takes in 17 to 62, which
// includes pixels that merely touch the widened edge.
bool inside(const std::vector<cos::Rect>& boxes, int x, int y, double margin) {
    for (const cos::Rect& r : boxes) {
        if (x + 1 >= r.x0 - margin && x <= r.x1 + margin && y + 1 >= r.y0 - margin &&
            y <= r.y1 + margin) {
            return true;
        }
    }
    return false;
}

std::vector<cos::Rect> boxes_of(const cos::Document& document) {
    std::vector<cos::Rect> out;
    // The list is held: a loop over value() of the temporary would dangle.
    const std::vector<PageObject> listed = page_object_list(document, 0).value();
    for (const PageObject& object : listed) out.push_back(object.rect);
    return out;
}

TEST(ObjectMovesMupdf, MovedBoxesShowTheSameDrawingShifted) {
    cos::Document document = open_pdf(moved_page());
    const std::vector<cos::Rect> old_boxes = boxes_of(document);
    ASSERT_EQ(old_boxes.size(), 6u);  // box, three regions, picture, form
    // Saved now because the move changes this same document object.
    const cos::Bytes before = testing::saved_bytes(document);
    std::vector<ObjectKey> all;
    const std::vector<PageObject> listed = page_object_list(document, 0).value();
    for (const PageObject& object : listed) all.push_back(object.key());
    ASSERT_TRUE(move_objects(document, 0, all, kDx, kDy).has_value());
    const cos::Bytes after = testing::saved_bytes(document);
    const auto checked = cos::testing::qpdf_check(after);
    EXPECT_EQ(checked.exit_code, 0) << checked.output;

    const std::vector<cos::Rect> new_boxes = boxes_of(document);
    ASSERT_EQ(new_boxes.size(), old_boxes.size());
    // Old and new boxes are paired by index, so this also relies on the move keeping the order of
    // the listing.
    for (std::size_t i = 0; i < old_boxes.size(); ++i) {
        EXPECT_NEAR(new_boxes[i].x0, old_boxes[i].x0 + kDx, 1e-6) << i;
        EXPECT_NEAR(new_boxes[i].y1, old_boxes[i].y1 + kDy, 1e-6) << i;
    }
    const testing::ReferenceRaster old_raster = moved_rendered(before);
    const testing::ReferenceRaster new_raster = moved_rendered(after);
    // The loops below index pixels up to kPage - 1 in each row, which holds only for a raster of
    // this width.
    ASSERT_EQ(old_raster.width, kPage);
    int shifted_wrong = 0, elsewhere_wrong = 0;
    for (int y = 0; y < kPage; ++y) {
        for (int x = 0; x < kPage; ++x) {
            // Each pixel falls in one of three groups. Wholly inside a new box, it must equal the
            // old pixel it came from: (130, 55) is compared with (120, 60). More than 2 away from
            // all old and new boxes, it must be unchanged. The rest, such as box edges and the
            // ground a box has left, is not compared.
            if (inside(new_boxes, x, y, -1)) {
                const int ox = x - kDx, oy = y - kDy;
                // A source position off the old page has no pixel to compare with, and reading it
                // would leave the raster.
                if (ox >= 0 && oy >= 0 && ox < kPage && oy < kPage &&
                    !same(moved_pixel(new_raster, x, y), moved_pixel(old_raster, ox, oy))) {
                    ++shifted_wrong;
                }
            } else if (!inside(old_boxes, x, y, 2) && !inside(new_boxes, x, y, 2)) {
                elsewhere_wrong += !same(moved_pixel(new_raster, x, y), moved_pixel(old_raster, x, y));
            }
        }
    }
    // Counting first keeps a failure to one message instead of one for each pixel.
    EXPECT_EQ(shifted_wrong, 0);
    EXPECT_EQ(elsewhere_wrong, 0);
}

TEST(ObjectMovesMupdf, AFailingImageHalfLeavesTheFileByteIdentical) {
    // The picture drawn inside a text object can't move in a group.
    cos::Document document = open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font << /F1 5 0 R "
        ">> /XObject << /Im1 6 0 R >> >> /Contents 4 0 R >>",
        stream_body("", "BT /F1 14 Tf 1 0 0 1 20 150 Tm (Plain) Tj 40 0 0 40 20 20 cm /Im1 Do ET"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        stream_body("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                    "/BitsPerComponent 8",
                    "\x80"),
    }));
    const cos::Bytes before = testing::saved_bytes(document);
    std::vector<ObjectKey> all;
    const std::vector<PageObject> listed = page_object_list(document, 0).value();
    for (const PageObject& object : listed) all.push_back(object.key());
    // Both the text and the picture must be listed: an empty selection would be refused as well,
    // and the test would then pass for the wrong reason.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FALSE(move_objects(document, 0, all, kDx, kDy).has_value());
    EXPECT_EQ(testing::saved_bytes(document), before);
}

}  // namespace
}  // namespace ts::edit
