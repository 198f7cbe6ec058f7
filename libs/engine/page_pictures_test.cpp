/*
 * Checks how pictures on a page are hit-tested, read, decoded and exported, using small PDFs and
 * PNGs built in memory. The tests share no state and can run in any order. Two numberings meet in
 * the expected values. Page images are counted from zero in drawing order, forms included, while
 * PDF object numbers follow the content streams: the first extra object is 5 on a page with one
 * stream and 6 on a page with two.
 */
#include "engine/page_pictures.hpp"

#include <gtest/gtest.h>

#include <string>

extern "C" {
#include <mupdf/fitz.h>
}

#include <fmt/format.h>

#include "edit/testing/image_pages.hpp"
#include "engine/testing/session_files.hpp"

namespace ts::engine {
namespace {

using edit::testing::form_body;
using edit::testing::image_page_pdf;
using edit::testing::red_image;
using testing::open_test_session;

// A grey PNG of the size, written by MuPDF.
cos::Bytes grey_png(int width, int height) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_pixmap* pixmap = fz_new_pixmap(ctx, fz_device_gray(ctx), width, height, nullptr, 0);
    fz_clear_pixmap_with_value(ctx, pixmap, 0x80);
    fz_buffer* buffer = fz_new_buffer_from_pixmap_as_png(ctx, pixmap, fz_default_color_params);
    unsigned char* data = nullptr;
    // The pointer leads into the buffer's own storage, so the bytes are copied out before the
    // buffer is dropped. The context goes last because the other drops need it.
    const std::size_t size = fz_buffer_storage(ctx, buffer, &data);
    cos::Bytes bytes(data, data + size);
    fz_drop_buffer(ctx, buffer);
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_context(ctx);
    return bytes;
}

// The first picture covers 0 to 50 on both axes. The second matrix multiplies onto the first, so
// that picture covers 25 to 50: half the size, moved by 0.5 × 50. These have indexes 0 and 1, the
// vector form 2 and the form with a picture 3. The inline image takes no index, or the last would
// be 4.
TEST(ImageAtPoint, TopmostPictureUnderThePoint) {
    // Two overlapping pictures, an inline image, a form of vector art and a
    // form holding a picture.
    const Session session = open_test_session(
        image_page_pdf({"q 50 0 0 50 0 0 cm /Im1 Do 0.5 0 0 0.5 0.5 0.5 cm /Im1 Do Q",
                        "q 20 0 0 20 150 150 cm BI /W 1 /H 1 /CS /G /BPC 8 /F /AHx ID 00> EI Q "
                        "/Fv Do /Fp Do"},
                       "/Im1 6 0 R /Fv 7 0 R /Fp 8 0 R",
                       {red_image(), form_body("/BBox [100 0 120 20]", "0 0 1 1 re f"),
                        form_body("/BBox [100 100 120 120] /Resources << /XObject << /P 6 0 R "
                                  ">> >>",
                                  "/P Do")}),
        std::nullopt);
    struct Case {
        edit::PathPoint point;
        std::optional<std::uint64_t> index;
    };
    const std::vector<Case> cases = {
        {{40, 40}, 1},
        {{10, 10}, 0},
        {{50, 50}, 1},               // both: the later one
        {{0, 0}, 0},                 // on the edge
        {{160, 160}, std::nullopt},  // the inline image
        {{110, 10}, std::nullopt},   // vector art
        {{110, 110}, 3},             // a form that holds a picture
        {{199, 1}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(image_at_point(session, 0, c.point), c.index) << c.point.x << " " << c.point.y;
    EXPECT_FALSE(
        image_at_point(open_test_session(testing::view_only_file(), std::nullopt), 0, {1, 1}));
}

// Form i (object 5 + i) lists form i + 1 in its resources; the last form
// lists the picture.
std::string nested_pictures_pdf(int depth) {
    // The forms take objects 5 to 5 + depth and the picture comes next, so with depth 12 it is
    // object 18. Each form also lists the first one as /Self, a cycle that a search without a
    // limit or a record of visited forms would follow forever. The contents are empty, so the
    // picture can be found through the resources alone.
    std::vector<std::string> objects;
    for (int i = 0; i <= depth; ++i) {
        const std::string entry =
            i == depth ? fmt::format("/P {} 0 R", 6 + depth) : fmt::format("/F {} 0 R", 6 + i);
        objects.push_back(form_body(
            fmt::format("/BBox [0 0 1 1] /Resources << /XObject << {} /Self 5 0 R >> >>", entry),
            ""));
    }
    objects.push_back(red_image());
    return image_page_pdf({"/F Do"}, "/F 5 0 R", objects);
}

std::string picture(std::string_view width, std::string_view height) {
    // The data is a single byte that fits none of the sizes used, so the areas have to come from
    // the dictionary and not from decoding.
    return edit::testing::stream_body(
        fmt::format("/Subtype /Image /Width {} /Height {}", width, height), "x");
}

TEST(LargestFormPicture, DepthSizesAndCycles) {
    // The picture in the resources of a form 12 levels below the placed one.
    EXPECT_EQ(
        largest_form_picture(*open_test_session(nested_pictures_pdf(12), {}).document, {5, 0}),
        (cos::Reference{18, 0}));
    // One level more, and the result is empty although the picture exists as object 19.
    EXPECT_FALSE(
        largest_form_picture(*open_test_session(nested_pictures_pdf(13), {}).document, {5, 0}));

    // The areas of /A, /B and /C are 4, 6 and 6. Taken at face value, /D would win with 7.
    const Session sizes = open_test_session(
        image_page_pdf({"/F Do"}, "/F 5 0 R",
                       {form_body("/BBox [0 0 1 1] /Resources << /XObject << /A 6 0 R /B 7 0 R "
                                  "/C 8 0 R /D 9 0 R /E 10 0 R >> >>",
                                  ""),
                        picture("2", "2"), picture("3", "2"), picture("3", "2"),
                        picture("3.5", "2"), picture("9", "-1")}),
        {});
    // 3 × 2 wins; the first of equal areas stays; a fraction or a negative
    // height passes the picture over.
    EXPECT_EQ(largest_form_picture(*sizes.document, {5, 0}), (cos::Reference{7, 0}));
}

TEST(PageImageData, Refusals) {
    const Session session =
        open_test_session(edit::testing::one_image_pdf("20 0 0 20 0 0 cm /Im1 Do /Im1 Do"), {});
    // The picture is drawn twice, so the valid indexes are 0 and 1. The message counts from one:
    // page 0 and index 3 read as page 1 and image 4.
    EXPECT_EQ(page_image_data(session, 0, 3).error(), "page 1 has no image 4");
    EXPECT_EQ(page_image_data(open_test_session(testing::view_only_file(), {}), 0, 0).error(),
              "the document can't be read");
    const Session vector_art = open_test_session(
        image_page_pdf({"/F Do"}, "/F 5 0 R", {form_body("/BBox [0 0 1 1]", "")}), {});
    EXPECT_EQ(page_image_data(vector_art, 0, 0).error(), "this artwork holds no picture");
    EXPECT_EQ(image_for_clipboard(vector_art, 0, 0).error(), "this artwork holds no picture");
}

TEST(DecodeClipboardPicture, LimitsAndPixels) {
    const auto small = decode_clipboard_picture(grey_png(3, 2));
    ASSERT_TRUE(small) << small.error();
    EXPECT_EQ(small->width, 3u);
    EXPECT_EQ(small->height, 2u);
    // Six pixels of four bytes make 24. The grey level is repeated in the colour bytes, and the
    // fourth byte is opaque alpha.
    ASSERT_EQ(small->pixels.size(), 24u);
    EXPECT_EQ(small->pixels[0], 0x80);
    EXPECT_EQ(small->pixels[2], 0x80);
    EXPECT_EQ(small->pixels[3], 0xFF);

    // These 72 million pixels are refused and the 48 million below are accepted, so the limit lies
    // between the two.
    EXPECT_EQ(decode_clipboard_picture(grey_png(9000, 8000)).error(),
              "the image is too large to copy (9000 \u00d7 8000 pixels); use Save Image As");
    const auto large = decode_clipboard_picture(grey_png(8000, 6000));
    ASSERT_TRUE(large) << large.error();
    EXPECT_EQ(large->pixels.size(), std::size_t{8000} * 6000 * 4);

    const std::string junk = "not a picture at all";
    EXPECT_EQ(decode_clipboard_picture(cos::Bytes(junk.begin(), junk.end())).error(),
              "unknown image file format");
    cos::Bytes cut = grey_png(40, 40);
    // Half the file still begins with the PNG signature, so unlike the junk above it is
    // recognised, and the failure has to come from the missing data.
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(decode_clipboard_picture(cut));
}

TEST(PagePicturesForExport, ImagesButNeverForms) {
    const Session session =
        open_test_session(image_page_pdf({"/Im1 Do /F Do"}, "/Im1 5 0 R /F 6 0 R",
                                         {red_image(), form_body("/BBox [0 0 1 1]", "")}),
                          {});
    const PageGeometry page{0, 0, 200, 200, 200, 200, 0};
    // The record outlives one call: the second export below is given the same one, as when several
    // pages share it.
    ExportedPictures exported;
    PagePictures pictures = page_pictures_for_export(
        edit::find_page_images(*session.document, 0).value(), *session.document, page, 1, exported);
    // The image is exported as a PNG; form artwork is never a picture.
    const std::optional<PagePicture> image = pictures.next();
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->extension, "png");
    ASSERT_TRUE(image->bytes);
    EXPECT_EQ(std::string(image->bytes->begin(), image->bytes->begin() + 4), "\x89PNG");
    EXPECT_FALSE(pictures.next());
    // Each object is exported once: the form is remembered as giving none.
    EXPECT_EQ(exported.size(), 2u);
    PagePictures none = page_pictures_for_export({}, *session.document, page, 1, exported);
    EXPECT_FALSE(none.next());
}

}  // namespace
}  // namespace ts::engine
