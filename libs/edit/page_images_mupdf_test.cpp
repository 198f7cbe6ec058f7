// Image edits on test-built pages (a bare "Do", a clipped group, an image in
// a text object, an XObject beside an inline image) checked by qpdf and by
// MuPDF's rendering against pages drawn at the expected place; the lists of
// placements against the images MuPDF's device receives; and the text read
// through forms against MuPDF's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cos/testing/save_oracle.hpp"
#include "edit/form_images.hpp"
#include "edit/form_paragraphs.hpp"
#include "edit/image_operations.hpp"
#include "edit/testing/image_device.hpp"
#include "edit/testing/image_pages.hpp"
#include "edit/testing/mupdf_pages.hpp"

namespace ts::edit {
namespace {

using testing::form_body;
using testing::image_page_pdf;
using testing::one_image_pdf;
using testing::open_pdf;
using testing::red_image;

cos::Bytes bytes_of(const std::string& text) { return cos::Bytes(text.begin(), text.end()); }

// Pixels whose channels differ by more than a rounding step.
std::size_t image_differing_pixels(const testing::ReferenceRaster& a, const testing::ReferenceRaster& b) {
    // Rasters of different size can't be compared pixel by pixel, so they count as differing as
    // much as possible. A test that expects 0 then fails instead of reading past the end of the
    // smaller one.
    if (a.width != b.width || a.height != b.height) return SIZE_MAX;
    std::size_t count = 0;
    // Each pixel is three bytes. The break below leaves its channel loop at the first channel that
    // differs, so a pixel counts once however many of its channels are off.
    for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
        for (std::size_t c = 0; c < 3; ++c) {
            // A difference of 8 still passes and 9 counts. This absorbs small rounding in the
            // renderer when the same picture comes from differently written matrices.
            if (std::abs(int{a.rgb[i + c]} - int{b.rgb[i + c]}) > 8) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// Red must be strong and the other two channels weak, so the white page, the blue frame strip and
// the green rectangle don't count.
std::size_t red_pixels(const testing::ReferenceRaster& r) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < r.rgb.size(); i += 3)
        if (r.rgb[i] > 200 && r.rgb[i + 1] < 60 && r.rgb[i + 2] < 60) ++count;
    return count;
}

testing::ReferenceRaster image_rendered(const cos::Bytes& file) {
    testing::MupdfReference mupdf(file);
    return mupdf.render(0, 1.0f);
}

// Both strings are page content for one_image_pdf. The expected one is written by hand and never
// goes through replace_image, so it is an independent statement of the result.
struct EditCase {
    const char* what;
    std::string content;  // the page as built
    ImageOperation operation;
    std::string expected;  // the same page drawn with the expected result
};

// The q and Q keep this image's cm from reaching the /Im1 drawn after it. Its data is one
// hex-coded zero byte, a black gray-scale sample stretched over 30 x 30 at (120, 100).
const std::string kInline =
    "q 30 0 0 30 120 100 cm BI /W 1 /H 1 /CS /G /BPC 8 /F /AHx ID 00> EI Q ";
// A blue strip over y 0 to 30, clear of the image, which starts at y 40. It shows whether an edit
// disturbs content that stands before the image.
const std::string kFrame = "0 0 1 rg 0 0 200 30 re f ";

// Transforms and crop boxes are in page coordinates, not in the image's unit square. For "bare Do
// scaled" the corner (20, 40) goes to 2*20-20 = 20 and 2*40-40 = 40, so it stays put while the
// side grows from 40 to 80.
std::vector<EditCase> edit_cases() {
    // The clip shows just 30 x 30 of the 40 x 40 image. Moving the group must therefore move the
    // clip as well: its x goes from 20 to 70 along with the image's.
    const std::string group = "q 20 40 30 30 re W n 40 0 0 40 20 40 cm /Im1 Do Q";
    // Drawn after the group's Q, this green square shows whether an edit upsets the graphics state
    // of later content.
    const std::string after = " 0 1 0 rg 150 150 30 30 re f";
    return {
        {"bare Do moved", kFrame + "40 0 0 40 20 40 cm /Im1 Do",
         ImageTransform{{1, 0, 0, 1, 50, 0}}, kFrame + "40 0 0 40 70 40 cm /Im1 Do"},
        {"bare Do scaled", kFrame + "40 0 0 40 20 40 cm /Im1 Do",
         ImageTransform{{2, 0, 0, 2, -20, -40}}, kFrame + "80 0 0 80 20 40 cm /Im1 Do"},
        {"bare Do cropped", kFrame + "40 0 0 40 20 40 cm /Im1 Do", ImageCropBox{{20, 40, 40, 60}},
         kFrame + "20 40 20 20 re W n 40 0 0 40 20 40 cm /Im1 Do"},
        {"bare Do deleted", kFrame + "40 0 0 40 20 40 cm /Im1 Do", ImageDeletion{}, kFrame},
        {"clipped group moved", kFrame + group + after, ImageTransform{{1, 0, 0, 1, 50, 0}},
         kFrame + "q 70 40 30 30 re W n 40 0 0 40 70 40 cm /Im1 Do Q" + after},
        {"clipped group cropped again", kFrame + group + after, ImageCropBox{{25, 45, 35, 55}},
         kFrame + "q 25 45 10 10 re W n 40 0 0 40 20 40 cm /Im1 Do Q" + after},
        {"clipped group deleted", kFrame + group + after, ImageDeletion{},
         kFrame + "q 20 40 30 30 re W n Q" + after},
        {"image in a text object deleted", kFrame + "BT 40 0 0 40 20 40 cm /Im1 Do ET",
         ImageDeletion{}, kFrame + "BT ET"},
        {"beside an inline image moved", kInline + "40 0 0 40 20 40 cm /Im1 Do",
         ImageTransform{{1, 0, 0, 1, 0, 100}}, kInline + "40 0 0 40 20 140 cm /Im1 Do"},
        {"beside an inline image cropped", kInline + "40 0 0 40 20 40 cm /Im1 Do",
         ImageCropBox{{0, 0, 40, 200}}, kInline + "0 0 40 200 re W n 40 0 0 40 20 40 cm /Im1 Do"},
    };
}

TEST(PageImagesMupdf, EditsDrawTheImageAtItsNewPlaceAndLeaveTheRest) {
    for (const EditCase& c : edit_cases()) {
        cos::Document document = open_pdf(one_image_pdf(c.content));
        const auto before = image_rendered(bytes_of(one_image_pdf(c.content)));
        // The two zeros are the page index and the image's index on that page. The edit changes
        // the document in memory, and the saved bytes are what gets rendered below.
        ASSERT_TRUE(replace_image(document, 0, 0, c.operation)) << c.what;
        const cos::Bytes saved = testing::saved_bytes(document);
        EXPECT_QPDF_ACCEPTS(saved);
        const auto after = image_rendered(saved);
        const auto expected = image_rendered(bytes_of(one_image_pdf(c.expected)));
        EXPECT_EQ(image_differing_pixels(after, expected), 0u) << c.what;
        // The edit changed something visible.
        EXPECT_GT(image_differing_pixels(before, after), 0u) << c.what;
        // Guards against an empty comparison: if the image were not drawn at all, two pages
        // without it could still look alike.
        EXPECT_GT(red_pixels(before), 0u) << c.what;
    }
}

// Moving and cropping are refused for an image between BT and ET, although edit_cases shows that
// deleting it there is accepted. A refused edit must also leave the document as it was, so the
// saved file is rendered and compared with the source.
TEST(PageImagesMupdf, AnImageInATextObjectStaysWhereItIs) {
    const std::string pdf = one_image_pdf(kFrame + "BT 40 0 0 40 20 40 cm /Im1 Do ET");
    cos::Document document = open_pdf(pdf);
    EXPECT_FALSE(replace_image(document, 0, 0, ImageTransform{{1, 0, 0, 1, 5, 0}}));
    EXPECT_FALSE(replace_image(document, 0, 0, ImageCropBox{{0, 0, 5, 5}}));
    EXPECT_EQ(image_differing_pixels(image_rendered(testing::saved_bytes(document)), image_rendered(bytes_of(pdf))),
              0u);
}

// Matrices are compared in drawing order, index by index. On the first page the opening cm has no
// q around it, so the turned and the skewed drawing both build on it; the second page carries its
// matrix from one content stream into the next.
TEST(PageImagesMupdf, PlacementsMatchTheImagesMupdfDraws) {
    const std::vector<std::string> pages = {
        one_image_pdf("40 0 0 40 20 40 cm /Im1 Do q 0 1 -1 0 0 0 cm 30 0 0 10 100 -150 cm /Im1 Do "
                      "Q q 10 10 50 50 re W n 5 3 2 7 60 60 cm /Im1 Do Q"),
        image_page_pdf({"q 20 40 30 30 re W n 40 0 0 40 20 40 cm /Im1 Do Q",
                        "0.5 0 0 0.5 0 0 cm "
                        "/Im1 Do"},
                       "/Im1 6 0 R", {red_image()}),
    };
    for (const std::string& pdf : pages) {
        const cos::Document document = open_pdf(pdf);
        const auto ours = find_page_images(document, 0);
        const auto theirs = testing::mupdf_image_matrices(bytes_of(pdf), 0);
        ASSERT_TRUE(ours);
        // The loop below indexes both lists by the same i, so unequal lengths must stop the test
        // here.
        ASSERT_EQ(ours->size(), theirs.size());
        for (std::size_t i = 0; i < theirs.size(); ++i) {
            // MuPDF's y axis points down from the top of the page, PDF's up from the bottom. The
            // page height, 200, is needed to turn one into the other.
            const cos::Matrix m = testing::as_mupdf_sees_it((*ours)[i].matrix, 200);
            // MuPDF keeps its matrices in single precision, so exact equality can't be expected.
            EXPECT_NEAR(m.a, theirs[i].a, 1e-3);
            EXPECT_NEAR(m.b, theirs[i].b, 1e-3);
            EXPECT_NEAR(m.c, theirs[i].c, 1e-3);
            EXPECT_NEAR(m.d, theirs[i].d, 1e-3);
            EXPECT_NEAR(m.e, theirs[i].e, 1e-3);
            EXPECT_NEAR(m.f, theirs[i].f, 1e-3);
        }
    }
    // Images inside nested forms.
    const std::string forms = image_page_pdf(
        {"/Im1 Do q 2 0 0 2 10 10 cm /Fm1 Do Q"}, "/Fm1 5 0 R /Im1 7 0 R",
        {form_body("/BBox [0 0 100 100] /Matrix [1 0 0 1 5 5] /Resources << /XObject << /Fm2 6 0 "
                   "R /Im1 7 0 R >> >>",
                   "20 0 0 20 0 0 cm /Im1 Do /Fm2 Do"),
         form_body("/BBox [0 0 100 100] /Matrix [0.5 0 0 0.5 0 0]", "40 0 0 40 0 0 cm /Im1 Do"),
         red_image()});
    const cos::Document document = open_pdf(forms);
    // The expected scales grow with the nesting. The page draws /Im1 with the identity; in /Fm1
    // the matrix is [40 0 0 40 20 20], from 2 * 20 and 10 + 2*5; in /Fm2 the scale becomes 40 *
    // 0.5 * 40 = 800. /Fm2 has no /Resources of its own, yet its image must be found too.
    const auto ours = find_page_images_in_forms(document, 0);
    const auto theirs = testing::mupdf_image_matrices(bytes_of(forms), 0);
    ASSERT_TRUE(ours);
    ASSERT_EQ(ours->size(), 3u);
    ASSERT_EQ(theirs.size(), 3u);
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        const cos::Matrix m = testing::as_mupdf_sees_it((*ours)[i].matrix, 200);
        // Nothing on this page turns or skews, so b and c are zero and are left out.
        EXPECT_NEAR(m.a, theirs[i].a, 1e-3) << i;
        EXPECT_NEAR(m.d, theirs[i].d, 1e-3) << i;
        EXPECT_NEAR(m.e, theirs[i].e, 1e-3) << i;
        EXPECT_NEAR(m.f, theirs[i].f, 1e-3) << i;
    }
}

TEST(PageImagesMupdf, TextInFormsReadsAsMupdfReadsIt) {
    const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    // The second argument closes the /XObject dictionary and opens a /Font one, which gives the
    // page its /F1. The first form has no /Resources and depends on those around it. It is drawn
    // twice, by the page and inside the second form.
    const std::string pdf = image_page_pdf(
        {"/Fm1 Do q 1 0 0 1 0 -60 cm /Fm2 Do Q"}, "/Fm1 5 0 R /Fm2 6 0 R >> /Font << /F1 7 0 R",
        {form_body("/BBox [0 0 200 200] /Matrix [1 0 0 1 10 0]",
                   "BT /F1 12 Tf 10 150 Td (Inside the first form) Tj ET"),
         form_body("/BBox [0 0 200 200] /Resources << /XObject << /Fm1 5 0 R >> /Font << /F1 7 0 "
                   "R >> >>",
                   "BT /F1 10 Tf 20 120 Td (Second form) Tj ET /Fm1 Do"),
         font});
    const cos::Document document = open_pdf(pdf);
    auto ours = page_text_regions(document, 0);
    ASSERT_TRUE(ours);
    std::vector<std::string> our_lines;
    // A region may hold several lines, so its text is split at each newline and the rest after the
    // last one is added as a line too.
    for (const TextRegion& region : ours->regions) {
        std::size_t start = 0;
        for (std::size_t end; (end = region.text.find('\n', start)) != std::string::npos;
             start = end + 1)
            our_lines.push_back(region.text.substr(start, end - start));
        our_lines.push_back(region.text.substr(start));
    }
    std::vector<std::string> their_lines;
    const std::string text = testing::mupdf_page_text(bytes_of(pdf), 0);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        their_lines.push_back(text.substr(start, end - start));
    // The two sides may list the lines in different orders, so both are sorted. Repeated lines
    // stay, so a form read once instead of twice still shows.
    std::sort(our_lines.begin(), our_lines.end());
    std::sort(their_lines.begin(), their_lines.end());
    EXPECT_EQ(our_lines, their_lines);
    // Two lines from the first form and one from the second. Without this count, two empty lists
    // would pass as equal.
    EXPECT_EQ(our_lines.size(), 3u);
}

}  // namespace
}  // namespace ts::edit
