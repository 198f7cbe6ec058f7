/*
 * Checks which images and forms of a page are listed, where each is placed and which points hit
 * them, along with the clip and path arithmetic underneath. The listing tests write small PDFs as
 * strings, open them and compare the placements found with values worked out by hand. The later
 * tests skip the PDF: they fill a placement, path or graphics state directly and apply operators
 * or points to it. Expected object numbers depend on how many content streams a page has, because
 * the extra objects are numbered after them, from 5 with one stream.
 */
#include "edit/page_images.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "edit/image_graphics_state.hpp"
#include "edit/testing/image_pages.hpp"

namespace ts::edit {
namespace {

using testing::form_body;
using testing::image_page_pdf;
using testing::one_image_pdf;
using testing::open_pdf;
using testing::red_image;

// A failed lookup is recorded as a test failure and then read as an empty list. A caller that
// expects no images therefore still fails when the page could not be read. The placements are
// copied out and outlive the document.
std::vector<ImagePlacement> images_of(const std::string& pdf) {
    const cos::Document document = open_pdf(pdf);
    auto found = find_page_images(document, 0);
    EXPECT_TRUE(found.has_value()) << (found ? "" : found.error().message());
    return found ? *found : std::vector<ImagePlacement>{};
}

// Folds success and failure into one string, so one comparison checks either the error's text or
// the number of images, as in "listed 1".
std::string scan_error(const std::string& content) {
    const cos::Document document = open_pdf(one_image_pdf(content));
    auto found = find_page_images(document, 0);
    return found ? std::string("listed ") + std::to_string(found->size()) : found.error().message();
}

TEST(FindPageImages, PlacementOfOneImage) {
    const auto images = images_of(one_image_pdf("q 100 0 0 50 10 20 cm /Im1 Do Q"));
    ASSERT_EQ(images.size(), 1u);
    const ImagePlacement& p = images[0];
    // An image fills the unit square, so the matrix alone gives its bounds: x runs from 10 to 10 +
    // 100 and y from 20 to 20 + 50.
    EXPECT_EQ(p.bounds, (cos::Rect{10, 20, 110, 70}));
    // An image has no matrix of its own; the two differ for forms alone.
    EXPECT_EQ(p.matrix, p.ctm);
    EXPECT_EQ(p.matrix, (cos::Matrix{100, 0, 0, 50, 10, 20}));
    EXPECT_EQ(p.visible_box, p.bounds);
    EXPECT_EQ(p.clip_box, (cos::Rect{0, 0, 200, 200}));
    EXPECT_EQ(p.name, "Im1");
    EXPECT_EQ(p.object, (cos::Reference{5, 0}));
    // Every operation counts from 0, not just the drawings: q is 0, cm is 1 and Do is 2.
    EXPECT_EQ(p.operation_index, 2u);
    // The size comes from the image's dictionary in samples and has nothing to do with the 100 x
    // 50 it covers on the page.
    EXPECT_EQ(p.width, 2u);
    EXPECT_EQ(p.height, 2u);
    EXPECT_FALSE(p.is_form);
    EXPECT_TRUE(p.clip_paths.empty());
}

// What can't be placed is passed over without an error: images_of fails the test if the lookup
// fails, so a count of 0 means the page was read and nothing qualified.
TEST(FindPageImages, WhatIsListed) {
    struct Case {
        const char* what;
        std::string pdf;
        std::size_t count;
    };
    const std::string image = red_image();
    // A missing /Matrix means the identity, but a malformed one drops the form. A /BBox must have
    // its four numbers written in place and in ascending order: corners are not swapped, and a
    // reference among them is not followed. A zero scale leaves bounds without area.
    const std::vector<Case> cases = {
        {"no /Resources",
         testing::pdf_of({"<< /Type /Catalog /Pages 2 0 R >>",
                          "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] /Contents 4 0 R >>",
                          testing::stream_body("", "/Im1 Do")}),
         0},
        {"no Do", one_image_pdf("0 0 1 rg 0 0 5 5 re f"), 0},
        {"a name not in /XObject", one_image_pdf("/Im2 Do"), 0},
        {"zero scale", one_image_pdf("0 0 0 0 0 0 cm /Im1 Do"), 0},
        {"a Do without operands", one_image_pdf("Do"), 0},
        {"form with /BBox written the other way round",
         image_page_pdf({"/Fm1 Do"}, "/Fm1 5 0 R", {form_body("/BBox [100 100 0 0]", "")}), 0},
        {"form with a three-number /Matrix",
         image_page_pdf({"/Fm1 Do"}, "/Fm1 5 0 R",
                        {form_body("/BBox [0 0 10 10] /Matrix [1 0 0]", "")}),
         0},
        {"form without /Matrix",
         image_page_pdf({"/Fm1 Do"}, "/Fm1 5 0 R", {form_body("/BBox [0 0 10 10]", "")}), 1},
        {"form with a reference in /BBox",
         image_page_pdf({"/Fm1 Do"}, "/Fm1 5 0 R", {form_body("/BBox [0 0 6 0 R 10]", ""), "10"}),
         0},
        {"PostScript XObject",
         image_page_pdf({"/P Do"}, "/P 5 0 R",
                        {testing::stream_body("/Type /XObject /Subtype /PS", "")}),
         0},
        {"not a stream", image_page_pdf({"/Im1 Do"}, "/Im1 5 0 R", {"<< /Subtype /Image >>"}), 0},
        {"an image and a form",
         image_page_pdf({"/Im1 Do /Fm1 Do"}, "/Im1 5 0 R /Fm1 6 0 R",
                        {image, form_body("/BBox [0 0 1 1]", "")}),
         2},
    };
    for (const Case& c : cases) EXPECT_EQ(images_of(c.pdf).size(), c.count) << c.what;
}

TEST(FindPageImages, FormPlacement) {
    const auto images =
        images_of(image_page_pdf({"2 0 0 2 10 10 cm /Fm1 Do"}, "/Fm1 5 0 R",
                                 {form_body("/BBox [0 0 20 10] /Matrix [1 0 0 1 5 0]", "")}));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_TRUE(images[0].is_form);
    // The form's own matrix applies before the page's, so its shift of 5 is doubled: 2*5 + 10 =
    // 20. In the other order it would be 15.
    EXPECT_EQ(images[0].matrix, (cos::Matrix{2, 0, 0, 2, 20, 10}));
    // The ctm is the page's matrix at the Do and leaves out the form's /Matrix.
    EXPECT_EQ(images[0].ctm, (cos::Matrix{2, 0, 0, 2, 10, 10}));
    // The /BBox of 20 x 10 under the combined matrix: x from 20 to 20 + 2*20, y from 10 to 10 +
    // 2*10.
    EXPECT_EQ(images[0].bounds, (cos::Rect{20, 10, 60, 30}));
    EXPECT_EQ(images[0].width, 0u);
}

// The first image is cut to a corner of the page, the next two stand under a clip that lies off
// the page, and the last is itself off the page after all clips have ended.
TEST(FindPageImages, ClipsAndVisibleBoxes) {
    const auto images =
        images_of(one_image_pdf("q 0 0 10 10 re W n 200 0 0 200 0 0 cm /Im1 Do Q "
                                "q 500 500 10 10 re W n 200 0 0 200 0 0 cm /Im1 Do q /Im1 Do Q Q "
                                "300 0 0 10 300 300 cm /Im1 Do"));
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(images[0].clip_box, (cos::Rect{0, 0, 10, 10}));
    ASSERT_EQ(images[0].clip_paths.size(), 1u);
    // W clips by the nonzero rule; W* would set this flag.
    EXPECT_FALSE(images[0].clip_paths.paths()[0].even_odd);
    EXPECT_TRUE(image_contains_point(images[0], {5, 5}));
    // This point lies within the image's 200 x 200 bounds, so the clip is what rules it out.
    EXPECT_FALSE(image_contains_point(images[0], {20, 20}));
    // A clip outside the clip box leaves nothing visible until its "Q".
    EXPECT_EQ(images[1].clip_box, (cos::Rect{0, 0, 0, 0}));
    EXPECT_FALSE(images[1].visible_box);
    // The inner q copies the empty clip, so the image drawn inside it is hidden too. It is still
    // listed: a placement without a visible box is not dropped.
    EXPECT_FALSE(images[2].visible_box);
    // Outside the crop box.
    EXPECT_TRUE(images[3].clip_paths.empty());
    // Both Q operators have removed the clips, leaving just the page's box up to 200, while this
    // image starts at 300.
    EXPECT_FALSE(images[3].visible_box);
}

// Going over a limit fails the whole lookup; no partial list is returned, even though the image
// itself is simple.
TEST(FindPageImages, Budgets) {
    const std::string image = " 10 0 0 10 0 0 cm /Im1 Do";
    // Without spaces the run of letters is one token, an unknown operator, so no state is saved
    // and the image is listed. The loop below writes separate q operators instead.
    EXPECT_EQ(scan_error(std::string(4096, 'q') + image), "listed 1");
    std::string spaced;
    for (int i = 0; i < 4097; ++i) spaced += "q ";
    EXPECT_EQ(scan_error(spaced + image),
              "the image clip or graphics state exceeds its complexity budget");
    std::string clips;
    // Each round adds one more clip path to the same state, since no Q takes any away.
    for (int i = 0; i < 257; ++i) clips += "0 0 100 100 re W n ";
    EXPECT_EQ(scan_error(clips + image),
              "the image clip or graphics state exceeds its complexity budget");
    std::string segments = "0 0 m";
    // The path is neither painted nor used as a clip. Its segments count while it is being built,
    // before any operator ends it.
    for (int i = 0; i < 16385; ++i) segments += " 1 1 l";
    EXPECT_EQ(scan_error(segments + image),
              "the image clip or graphics state exceeds its complexity budget");
    EXPECT_EQ(scan_error("1e13 0 0 1 0 0 cm" + image),
              "the image path contains invalid coordinates");
    // Coordinates are bounded as well as counted: 2 * 10^12 is already refused.
    EXPECT_EQ(scan_error("0 0 m 2000000000000 0 l" + image),
              "the image path contains invalid coordinates");
    // The same kind of large number does no harm in a colour operator, whose operands play no part
    // in placing an image.
    EXPECT_EQ(scan_error("10000000000000 0 0 rg" + image), "listed 1");
}

TEST(FindPageImages, StreamAndOperationIndexes) {
    const auto images =
        images_of(image_page_pdf({"q /Im1 Do Q", "/Im1 Do"}, "/Im1 6 0 R", {red_image()}));
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].stream_index, 0u);
    EXPECT_EQ(images[1].stream_index, 1u);
    // Operation indexes run on across content streams: the first holds q, Do and Q as 0 to 2, so
    // the second stream's Do is 3. An index starting over in each stream would give 0.
    EXPECT_EQ(images[1].operation_index, 3u);
}

TEST(FindPageImages, NamesSizesAndDirectStreams) {
    const auto invalid = images_of(image_page_pdf({"/Im#ff Do"}, "/Im#ff 5 0 R", {red_image()}));
    ASSERT_EQ(invalid.size(), 1u);
    // The lookup in /XObject uses the raw byte 0xFF. The listed name replaces it with U+FFFD,
    // whose UTF-8 bytes these are, so this name can't serve to find the entry again.
    EXPECT_EQ(invalid[0].name, "Im\xEF\xBF\xBD");

    // A width above 32 bits is held at the largest value, and a negative or fractional one reads
    // as 0, meaning unknown. A real number with a whole value, such as 300.0, is accepted.
    const std::vector<std::pair<std::string, std::uint32_t>> widths = {
        {"5000000000", 4294967295u}, {"-3", 0}, {"12.5", 0}, {"300.0", 300}};
    for (const auto& [width, expected] : widths) {
        const std::string pdf =
            image_page_pdf({"/Im1 Do"}, "/Im1 5 0 R",
                           {testing::stream_body("/Subtype /Image /Height 1 /Width " + width +
                                                     " /ColorSpace /DeviceGray "
                                                     "/BitsPerComponent 8",
                                                 "x")});
        const auto images = images_of(pdf);
        // A useless width does not drop the image, because its place on the page doesn't depend on
        // it.
        ASSERT_EQ(images.size(), 1u) << width;
        EXPECT_EQ(images[0].width, expected) << width;
    }

    const auto direct = images_of(image_page_pdf(
        {"/Im1 Do"},
        "/Im1 << /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 "
        "/Length 1 >> ",
        {}));
    // A direct stream in a dictionary is not valid syntax: the entry reads as
    // a dictionary, which is passed over.
    EXPECT_TRUE(direct.empty());
}

// Each name's XObject is read once per walk: every drawing of it still takes
// the matrix, clip, stream and operation of its own "Do", whichever names
// come between, and both ways into the walk list the same.
TEST(FindPageImages, EachDrawingOfANameIsPlacedOnItsOwn) {
    // Three content streams take objects 4 to 6, so the bodies below are 7 to 10 and /Missing
    // points at an object that isn't there. /Im1 returns in a new stream, under a clip and right
    // after /Im2, so its stored entry must be found again each time.
    const std::string pdf = image_page_pdf(
        {"q 10 0 0 10 0 0 cm /Im1 Do Q /Missing Do",
         "q 0 0 50 50 re W n 20 0 0 20 5 5 cm /Im1 Do Q /P Do q 2 0 0 2 0 0 cm /Fm1 Do Q",
         "q 30 0 0 30 100 100 cm /Im1 Do /Im2 Do /Im1 Do Q"},
        "/Im1 7 0 R /Im2 8 0 R /P 9 0 R /Fm1 10 0 R /Missing 11 0 R",
        {red_image(),
         testing::stream_body(
             "/Subtype /Image /Width 3 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
             "abc"),
         testing::stream_body("/Type /XObject /Subtype /PS", ""),
         form_body("/BBox [0 0 20 10] /Matrix [1 0 0 1 5 0]", "")});
    struct Expected {
        std::string name;
        std::uint32_t object;
        cos::Rect bounds;
        cos::Rect clip_box;
        std::size_t stream, operation, clips;
        std::uint32_t width, height;
        bool is_form;
    };
    const cos::Rect page{0, 0, 200, 200};
    // /Missing and /P are not listed but still use up operation numbers 4 and 12. Stream 0 holds
    // operations 0 to 4, stream 1 holds 5 to 16, and stream 2 starts at 17, which makes its three
    // drawings 19, 20 and 21.
    const std::vector<Expected> expected = {
        {"Im1", 7, {0, 0, 10, 10}, page, 0, 2, 0, 2, 2, false},
        {"Im1", 7, {5, 5, 25, 25}, {0, 0, 50, 50}, 1, 10, 1, 2, 2, false},
        {"Fm1", 10, {10, 0, 50, 20}, page, 1, 15, 0, 0, 0, true},
        {"Im1", 7, {100, 100, 130, 130}, page, 2, 19, 0, 2, 2, false},
        {"Im2", 8, {100, 100, 130, 130}, page, 2, 20, 0, 3, 1, false},
        {"Im1", 7, {100, 100, 130, 130}, page, 2, 21, 0, 2, 2, false},
    };
    const cos::Document document = open_pdf(pdf);
    auto scanned = find_page_images(document, 0);
    ASSERT_TRUE(scanned) << scanned.error().message();
    auto parsed = parse_page(document, 0);
    ASSERT_TRUE(parsed) << parsed.error().message();
    // The second way in takes content that is already joined and parsed. The dictionary, joined
    // bytes and operations must come from the same page, since offsets and names are looked up
    // across them.
    auto listed =
        find_page_images(document, parsed->entry.dict, parsed->joined, parsed->operations);
    ASSERT_TRUE(listed) << listed.error().message();
    for (const std::vector<ImagePlacement>* images : {&*scanned, &*listed}) {
        ASSERT_EQ(images->size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const ImagePlacement& got = (*images)[i];
            const Expected& want = expected[i];
            EXPECT_EQ(got.name, want.name) << i;
            EXPECT_EQ(got.object, (cos::Reference{want.object, 0})) << i;
            EXPECT_EQ(got.bounds, want.bounds) << i;
            // Each drawing here lies wholly inside its clip box, so nothing is cut off and the
            // visible box equals the bounds.
            EXPECT_EQ(got.visible_box, want.bounds) << i;
            EXPECT_EQ(got.clip_box, want.clip_box) << i;
            EXPECT_EQ(got.clip_paths.size(), want.clips) << i;
            EXPECT_EQ(got.stream_index, want.stream) << i;
            EXPECT_EQ(got.operation_index, want.operation) << i;
            EXPECT_EQ(got.width, want.width) << i;
            EXPECT_EQ(got.height, want.height) << i;
            EXPECT_EQ(got.is_form, want.is_form) << i;
        }
    }
    // The form's shift of 5 is doubled by the page's scale, giving 10.
    EXPECT_EQ((*scanned)[2].matrix, (cos::Matrix{2, 0, 0, 2, 10, 0}));
    EXPECT_EQ((*scanned)[4].matrix, (cos::Matrix{30, 0, 0, 30, 100, 100}));
}

TEST(FindPageImages, PageOutOfRange) {
    const cos::Document document = open_pdf(one_image_pdf("/Im1 Do"));
    // Page indexes count from 0 while the message counts from 1, so index 1 of a one-page file is
    // reported as page 2.
    EXPECT_EQ(find_page_images(document, 1).error().message(), "page 2 does not exist");
}

TEST(ImageContainsPoint, Cases) {
    ImagePlacement image;
    // A point maps as x = 10 - 10v and y = 10u, so (5, 5) is the middle of the image, with u and v
    // both 0.5.
    image.matrix = {0, 10, -10, 0, 10, 0};  // a quarter turn of a 10 × 10 square
    image.bounds = {0, 0, 10, 10};
    image.visible_box = image.bounds;
    EXPECT_TRUE(image_contains_point(image, {5, 5}));
    EXPECT_TRUE(image_contains_point(image, {10, 10}));  // edges count
    // NaN is turned away first, because it compares false with every box edge and would slip
    // through the box test.
    EXPECT_FALSE(image_contains_point(image, {std::nan(""), 5}));
    EXPECT_FALSE(image_contains_point(image, {11, 5}));

    ImagePlacement skewed = image;  // a diamond whose box holds its corners
    // The corners are (5, 0), (10, 5), (5, 10) and (0, 5). The point (0.5, 0.5) is inside the
    // bounding box but maps back to u = -0.4 and v = 0.5, outside the unit square.
    skewed.matrix = {5, 5, -5, 5, 5, 0};
    EXPECT_TRUE(image_contains_point(skewed, {5, 5}));
    EXPECT_FALSE(image_contains_point(skewed, {0.5, 0.5}));

    ImagePlacement flat = image;
    // The determinant is 1e-14, too small for invert_matrix to give an inverse. The point is then
    // a miss even though (0, 0) is a corner of the image.
    flat.matrix = {1e-7, 0, 0, 1e-7, 0, 0};
    EXPECT_FALSE(image_contains_point(flat, {0, 0}));

    // With the same matrix as above a form can be hit, since its visible box and clips alone
    // decide.
    ImagePlacement form = flat;  // forms skip the matrix step
    form.is_form = true;
    EXPECT_TRUE(image_contains_point(form, {5, 5}));

    // An even-odd ring clip: its hole does not hit.
    Path ring = {MoveTo{{0, 0}}, LineTo{{10, 0}}, LineTo{{10, 10}}, LineTo{{0, 10}}, ClosePath{},
                 MoveTo{{3, 3}}, LineTo{{7, 3}},  LineTo{{7, 7}},   LineTo{{3, 7}},  ClosePath{}};
    form.clip_paths = form.clip_paths.with({std::make_shared<const Path>(ring), true});
    EXPECT_FALSE(image_contains_point(form, {5, 5}));
    EXPECT_TRUE(image_contains_point(form, {1, 5}));
    ImagePlacement nonzero = form;  // both subpaths wind the same way
    // Starts from an empty list, because a point must pass every clip: adding to the form's list
    // would keep the even-odd ring and its hole. Under the nonzero rule the centre winds twice and
    // counts as inside.
    nonzero.clip_paths = ClipList{}.with({std::make_shared<const Path>(ring), false});
    EXPECT_TRUE(image_contains_point(nonzero, {5, 5}));
    EXPECT_FALSE(image_contains_point(image, {std::numeric_limits<double>::infinity(), 5}));
}

TEST(ImagePaths, BoundsIncludeCurveExtrema) {
    // A cubic from (0,0) to (10,0) bulging up to y = 7.5.
    const Path arch = {MoveTo{{0, 0}}, CubicTo{{0, 10}, {10, 10}, {10, 0}}};
    // The height is 30t(1-t), which peaks at t = 0.5 with 7.5. Taking the control points instead
    // would give 10.
    EXPECT_EQ(path_bounds(arch), (cos::Rect{0, 0, 10, 7.5}));
    const Path quad = {MoveTo{{0, 0}}, QuadTo{{5, 10}, {10, 0}}};
    // Here the height is 20t(1-t), so the top is 5, half the control point's 10.
    EXPECT_EQ(path_bounds(quad), (cos::Rect{0, 0, 10, 5}));
    // A path without any point has no bounds, and a lone close adds no point.
    EXPECT_FALSE(path_bounds({}));
    EXPECT_FALSE(path_bounds({ClosePath{}}));
    // The curve's interior winds once.
    EXPECT_EQ(std::abs(winding_number(arch, {5, 3})), 1);
    EXPECT_EQ(winding_number(arch, {5, 8}), 0);
}

TEST(ImageGraphicsState, VAndCloseAndClipBox) {
    ImageGraphicsState state = image_state_in({0, 0, 100, 100});
    // All calls work on the one state above, so each step relies on the ones before it.
    auto apply = [&](std::string_view op, std::vector<double> numbers) {
        std::vector<cos::Object> operands;
        for (double n : numbers) operands.push_back(cos::Object::real(n));
        ASSERT_TRUE(apply_image_graphics_op(state, op, operands));
    };
    apply("h", {});
    apply("v", {1, 1, 2, 2});  // after a close: nothing
    // The close itself is stored as a segment; the v adds none because there is no current point
    // to start from.
    EXPECT_EQ(state.path.size(), 1u);
    apply("m", {10, 10});
    apply("v", {20, 30, 40, 10});
    ASSERT_EQ(state.path.size(), 3u);
    // A v operator gives just the second control point and the end; the current point, here (10,
    // 10), serves as the first.
    EXPECT_EQ(std::get<CubicTo>(state.path[2]).control1, (PathPoint{10, 10}));
    // W* merely marks the path as a clip. The clip takes effect at the operator that ends the
    // path, here n, which also empties it.
    apply("W*", {});
    apply("n", {});
    EXPECT_TRUE(state.path.empty());
    ASSERT_EQ(state.clip_paths.size(), 1u);
    EXPECT_TRUE(state.clip_paths.paths()[0].even_odd);
    EXPECT_EQ(state.clip_box.x0, 10);
    EXPECT_EQ(state.clip_box.x1, 40);
    // The curve's height is 10 + 60t²(1-t), highest at t = 2/3 with about 18.9. The clip box
    // follows the curve itself, not the control point at 30.
    EXPECT_GT(state.clip_box.y1, 10);
    EXPECT_LT(state.clip_box.y1, 30);  // the curve's top, not its control point
    apply("Q", {});                    // nothing saved: nothing happens
    EXPECT_EQ(state.clip_paths.size(), 1u);
}

// A path operator takes its numbers from the end of its operands, whatever
// stands before them, and refuses any invalid number among all of them.
TEST(ImageGraphicsState, OperandsBeforeTheCoordinates) {
    using Operand = std::variant<double, std::string_view>;  // a number or a name
    const auto operands_of = [](std::vector<Operand> written) {
        std::vector<cos::Object> operands;
        for (const Operand& o : written) {
            operands.push_back(std::holds_alternative<double>(o)
                                   ? cos::Object::real(std::get<double>(o))
                                   : cos::Object::name(std::get<std::string_view>(o)));
        }
        return operands;
    };
    struct Case {
        const char* what;
        std::string_view op;
        std::vector<Operand> operands;
        cos::Matrix ctm;  // after the operation
        std::size_t segments;
    };
    const cos::Matrix scaled{2, 0, 0, 2, 5, 5};
    // Wrong or too few operands are not an error: the operator succeeds and changes nothing. When
    // a name stands among the last six of a cm, the numbers around it are not gathered up to
    // replace it. A rectangle makes five segments: a move, three lines and a close.
    const std::vector<Case> cases = {
        {"six numbers", "cm", {2.0, 0.0, 0.0, 2.0, 5.0, 5.0}, scaled, 0},
        {"a name first", "cm", {"N", 2.0, 0.0, 0.0, 2.0, 5.0, 5.0}, scaled, 0},
        {"more numbers first", "cm", {7.0, 8.0, 2.0, 0.0, 0.0, 2.0, 5.0, 5.0}, scaled, 0},
        {"a name last", "cm", {2.0, 0.0, 0.0, 2.0, 5.0, "N"}, {}, 0},
        {"a name among the six", "cm", {2.0, 0.0, "N", 2.0, 5.0, 5.0}, {}, 0},
        {"five numbers", "cm", {0.0, 0.0, 2.0, 5.0, 5.0}, {}, 0},
        {"a rectangle after a name", "re", {"N", 1.0, 2.0, 3.0, 4.0}, {}, 5},
        {"a rectangle cut by a name", "re", {1.0, 2.0, "N", 4.0}, {}, 0},
        {"a line after more numbers", "l", {9.0, 1.0, 2.0}, {}, 1},
        {"a curve cut by a name", "c", {1.0, 2.0, 3.0, "N", 5.0, 6.0}, {}, 0},
        {"a curve after a name", "c", {"N", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, {}, 1},
    };
    for (const Case& c : cases) {
        ImageGraphicsState state = image_state_in({0, 0, 100, 100});
        ASSERT_TRUE(apply_image_graphics_op(state, c.op, operands_of(c.operands))) << c.what;
        // An empty matrix in the table is the identity the state starts with, so it stands for no
        // change.
        EXPECT_EQ(state.ctm, c.ctm) << c.what;
        EXPECT_EQ(state.path.size(), c.segments) << c.what;
    }
    ImageGraphicsState state = image_state_in({0, 0, 100, 100});
    ASSERT_TRUE(apply_image_graphics_op(state, "re", operands_of({"N", 1.0, 2.0, 3.0, 4.0})));
    // The numbers are x, y, width and height, so the corner opposite the start is (1 + 3, 2 + 4).
    EXPECT_EQ(std::get<LineTo>(state.path[2]).to, (PathPoint{4, 6}));
    ASSERT_TRUE(
        apply_image_graphics_op(state, "c", operands_of({0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0})));
    // The rectangle fills places 0 to 4 and the curve comes next. Its leading 0 is ignored, as the
    // last six numbers are the ones used.
    EXPECT_EQ(std::get<CubicTo>(state.path[5]), (CubicTo{{1, 2}, {3, 4}, {5, 6}}));

    // The range check covers all operands, and it comes before their count matters: the second row
    // is refused although it has far too few for a matrix. Negative numbers are held to the same
    // bound.
    const std::vector<std::vector<Operand>> refused = {
        {1e13, 2.0, 0.0, 0.0, 2.0, 5.0, 5.0},  // before the six that make the matrix
        {1e13, "N"},
        {2.0, 0.0, 0.0, 2.0, 5.0, -1e13},
    };
    for (const auto& operands : refused) {
        // A new state for each row, so that one refusal can't affect the next.
        ImageGraphicsState fresh = image_state_in({0, 0, 100, 100});
        auto applied = apply_image_graphics_op(fresh, "cm", operands_of(operands));
        ASSERT_FALSE(applied);
        EXPECT_EQ(applied.error().message(), "the image path contains invalid coordinates");
    }
}

TEST(IntersectBoxes, Cases) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        cos::Rect box, clip;
        std::optional<cos::Rect> expected;
    };
    // Each edge takes the tighter of the two values, and a NaN on one side gives way to the number
    // on the other. The result must be finite and have area: two infinite left edges leave nothing
    // finite, and boxes that share just the edge x = 10 have no width in common.
    const std::vector<Case> cases = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, cos::Rect{5, 5, 10, 10}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, std::nullopt},  // touching edges: no area
        {{nan, 0, 10, 10}, {5, 5, 20, 20}, cos::Rect{5, 5, 10, 10}},
        {{0, 0, 10, 10}, {nan, 5, 20, 20}, cos::Rect{0, 5, 10, 10}},  // the box's value stays
        {{-inf, 0, 10, 10}, {-inf, 0, 20, 20}, std::nullopt},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(intersect_boxes(c.box, c.clip), c.expected);
}

}  // namespace
}  // namespace ts::edit
