/*
 * Runs replace_image on small PDFs built as strings and judges the result in two ways: by the
 * content text that was stored and by what find_page_images reads back from the same document. An
 * edit that succeeds is usually followed by a second read, so the writer and the reader have to
 * agree on the placement. Refusals are compared by their exact message, and often by an empty
 * changed_objects, which shows that nothing was stored. The last two tests leave documents aside
 * and check the group search on parsed operations and the quarter-turn matrix on plain points.
 */
#include "edit/image_operations.hpp"

#include <gtest/gtest.h>

#include <string>

#include "content/content_parser.hpp"
#include "edit/image_group.hpp"
#include "edit/testing/image_pages.hpp"

namespace ts::edit {
namespace {

using testing::form_body;
using testing::image_page_pdf;
using testing::one_image_pdf;
using testing::open_pdf;
using testing::red_image;

// The page's content as it now reads, all streams joined.
std::string page_text(const cos::Document& document) {
    std::string out;
    // The bar after each stream keeps the end of one stream and the start of the next from
    // matching a search as if they were adjacent.
    for (const cos::Object& element : testing::contents_of(document, 0))
        out += testing::decoded(document, element) + "|";
    return out;
}

std::size_t count_of(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    // The search resumes one character after the last match, so overlapping matches count too. It
    // is case-sensitive: "q\n" counts saves and passes over the restores written as "Q\n".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// EXPECT_TRUE records a failure but does not stop the test, so a missing image gives back a
// default placement instead of an index past the end. The caller's own comparison then runs
// against that default.
ImagePlacement only_image(const cos::Document& document, std::size_t index = 0) {
    auto images = find_page_images(document, 0);
    EXPECT_TRUE(images && images->size() > index);
    return images && images->size() > index ? (*images)[index] : ImagePlacement{};
}

// Folds success and refusal into one string, so a single EXPECT_EQ can check either and prints the
// message when they differ. It works on the first page only.
std::string failure(cos::Document& document, std::size_t image, const ImageOperation& op) {
    auto done = replace_image(document, 0, image, op);
    return done ? "done" : done.error().message();
}

TEST(ReplaceImage, MovingABareImageWrapsItOnceAndUpdatesTheWrapper) {
    cos::Document document = open_pdf(one_image_pdf("20 0 0 10 5 5 cm /Im1 Do"));
    // The image starts as the box 5..25 by 5..15, so a move by 10 to the right must give 15..35
    // with the height unchanged.
    ASSERT_TRUE(replace_image(document, 0, 0, ImageTransform{{1, 0, 0, 1, 10, 0}}));
    const std::string once = page_text(document);
    EXPECT_EQ(count_of(once, "q\n"), 1u) << once;
    // The move by 10 in page space is half a unit across the image.
    EXPECT_NE(once.find("q\n1 0 0 1 0.5 0 cm\n/Im1 Do\nQ"), std::string::npos) << once;
    EXPECT_EQ(only_image(document).bounds, (cos::Rect{15, 5, 35, 15}));

    // The second move has to be folded into the wrapper that the first one wrote. One "q" stays,
    // and the two "cm" are the image's own placement and the wrapper's matrix; a nested wrapper
    // would raise both counts.
    ASSERT_TRUE(replace_image(document, 0, 0, ImageTransform{{1, 0, 0, 1, 10, 0}}));
    const std::string twice = page_text(document);
    EXPECT_EQ(count_of(twice, "q\n"), 1u) << twice;
    EXPECT_EQ(count_of(twice, " cm"), 2u) << twice;
    EXPECT_EQ(only_image(document).bounds, (cos::Rect{25, 5, 45, 15}));
}

TEST(ReplaceImage, AClippedGroupMovesAsOne) {
    cos::Document document =
        open_pdf(one_image_pdf("q 0 0 50 50 re W n 50 0 0 50 0 0 cm /Im1 Do Q"));
    // The q...Q pair holds the clip and this image alone, so the whole group can be moved by a
    // matrix placed in front of the clip path.
    ASSERT_TRUE(replace_image(document, 0, 0, ImageTransform{{1, 0, 0, 1, 100, 0}}));
    const ImagePlacement moved = only_image(document);
    EXPECT_EQ(moved.bounds, (cos::Rect{100, 0, 150, 50}));
    // The clip moved with the picture: it is still wholly visible.
    EXPECT_EQ(moved.visible_box, moved.bounds);
    const std::string text = page_text(document);
    // The first matrix must come before the rectangle: a "cm" written after the clip was set would
    // move the picture and leave the clip behind.
    EXPECT_LT(text.find(" cm"), text.find(" re")) << text;
}

TEST(ReplaceImage, AGroupWithASecondImageIsNotTheImage) {
    cos::Document document = open_pdf(
        one_image_pdf("q 0 0 50 50 re W n 50 0 0 50 0 0 cm /Im1 Do 0.5 0 0 0.5 0 0 cm /Im1 Do Q"));
    // The second "Do" shares the q...Q pair, so moving the whole pair would drag the other image
    // along. The edit has to stay at the first "Do".
    ASSERT_TRUE(replace_image(document, 0, 0, ImageTransform{{1, 0, 0, 1, 10, 0}}));
    auto images = find_page_images(document, 0);
    ASSERT_TRUE(images && images->size() == 2);
    EXPECT_EQ((*images)[0].bounds, (cos::Rect{10, 0, 60, 50}));
    // The second image is drawn under 50 scaled by 0.5, which gives 25. This value also proves
    // that the first image's new matrix does not leak into what follows it.
    EXPECT_EQ((*images)[1].bounds, (cos::Rect{0, 0, 25, 25}));
    // The clip stays where it was: the moved picture is cut at x = 50.
    EXPECT_EQ((*images)[0].visible_box, (cos::Rect{10, 0, 50, 50}));
}

TEST(ReplaceImage, ImagesInsideTextObjects) {
    const std::string pdf = one_image_pdf("BT 20 0 0 20 0 0 cm /Im1 Do ET");
    cos::Document document = open_pdf(pdf);
    EXPECT_EQ(failure(document, 0, ImageTransform{{1, 0, 0, 1, 1, 0}}),
              "an image inside a text object cannot be transformed");
    EXPECT_EQ(failure(document, 0, ImageCropBox{{0, 0, 5, 5}}),
              "an image inside a text object cannot be transformed");
    // Both refusals must come before anything is stored, which is why the same document can serve
    // for the edits below.
    EXPECT_TRUE(document.changed_objects.empty());
    // Replacing and deleting need no save, matrix or restore around the "Do", so unlike a move or
    // a crop they are accepted between BT and ET.
    EXPECT_EQ(failure(document, 0, ImageReplacement{{5, 0}}), "done");
    EXPECT_EQ(failure(document, 0, ImageDeletion{}), "done");
    EXPECT_TRUE(find_page_images(document, 0)->empty());
}

TEST(ReplaceImage, CropsNormaliseAndReplaceEachOther) {
    cos::Document a = open_pdf(one_image_pdf("100 0 0 100 0 0 cm /Im1 Do"));
    cos::Document b = open_pdf(one_image_pdf("100 0 0 100 0 0 cm /Im1 Do"));
    // The two boxes name the same rectangle by opposite corners: 100,100 to 20,30 sorts to 20,30
    // to 100,100. The stored text must come out identical, not merely the visible box.
    ASSERT_TRUE(replace_image(a, 0, 0, ImageCropBox{{100, 100, 20, 30}}));
    ASSERT_TRUE(replace_image(b, 0, 0, ImageCropBox{{20, 30, 100, 100}}));
    EXPECT_EQ(page_text(a), page_text(b));
    EXPECT_EQ(only_image(a).visible_box, (cos::Rect{20, 30, 100, 100}));

    // This box reaches outside the first crop, to 0,0, so the result can only be right if the old
    // clip is gone. Two clips on top of each other would leave 20..50 by 30..50.
    ASSERT_TRUE(replace_image(a, 0, 0, ImageCropBox{{0, 0, 50, 50}}));
    const std::string twice = page_text(a);
    EXPECT_EQ(count_of(twice, "W\n"), 1u) << twice;
    EXPECT_EQ(count_of(twice, "q\n"), 1u) << twice;
    // The second crop replaced the first rather than narrowing it.
    EXPECT_EQ(only_image(a).visible_box, (cos::Rect{0, 0, 50, 50}));

    // The box is not empty in the strict sense, but a width of 1e-7 is already treated as no area.
    EXPECT_EQ(failure(a, 0, ImageCropBox{{0, 0, 1e-7, 50}}), "the crop box has no area");
    EXPECT_EQ(failure(a, 0, ImageCropBox{{0, 0, 2e12, 50}}),
              "the crop box must be finite and no larger than 1e12");
}

TEST(ReplaceImage, ANewPictureGetsItsOwnNameAndResources) {
    // The page inherits its resources from the page tree.
    const std::string pdf = testing::pdf_of(
        {"<< /Type /Catalog /Pages 2 0 R >>",
         "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /XObject << /Im1 5 0 R >> >> >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
         testing::stream_body("", "/Im1 Do /Im1 Do 9 0 0 9 0 0 cm /Im1 Do"), red_image(), "null",
         "null"});
    cos::Document document = open_pdf(pdf);
    // Index 2 is the third "Do" of the content. It draws the same name as the two before it, so
    // redefining that name would change those as well; the edit needs a name of its own.
    ASSERT_EQ(failure(document, 2, ImageReplacement{{5, 0}}), "done");
    auto images = find_page_images(document, 0);
    ASSERT_TRUE(images && images->size() == 3);
    EXPECT_EQ((*images)[2].name, "TSImg5");
    EXPECT_EQ((*images)[0].name, "Im1");
    const cos::PageEntry page = cos::collect_pages(document)[0];
    // Object 3 is the page, which had no Resources of its own before the edit. The old entry must
    // be carried over with the new one, since a page's own Resources hide the inherited ones and
    // "Im1" would no longer resolve.
    const cos::Object* own = cos::dict_get(*cos::get_object(document, 3)->as_dict(), "Resources");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->as_dict(), nullptr);
    const auto xobjects = cos::dict_get(*own->as_dict(), "XObject")->as_dict();
    EXPECT_EQ(cos::dict_get_ref(*xobjects, "TSImg5"), (cos::Reference{5, 0}));
    EXPECT_EQ(cos::dict_get_ref(*xobjects, "Im1"), (cos::Reference{5, 0}));
    // The shared tree node keeps its own resources.
    const auto tree = cos::get_object(document, 2)->as_dict();
    EXPECT_EQ(
        cos::dict_get(*cos::dict_get(*tree, "Resources")->as_dict(), "XObject")->as_dict()->size(),
        1u);
    (void)page;
}

TEST(ReplaceImage, FormsAreMovedButNotReplaced) {
    const std::string pdf = image_page_pdf({"/Fm1 Do"}, "/Fm1 5 0 R",
                                           {form_body("/BBox [0 0 10 10]", "0 0 10 10 re f")});
    cos::Document document = open_pdf(pdf);
    EXPECT_EQ(failure(document, 0, ImageReplacement{{5, 0}}),
              "grouped Form artwork can be moved, resized, rotated, flipped or deleted; replacing "
              "it with a bitmap is not supported");
    // The matrix scales about the page origin, so the form's box of 0..10 becomes 0..20. The
    // refused replacement just above must not have disturbed the form.
    ASSERT_EQ(failure(document, 0, ImageTransform{{2, 0, 0, 2, 0, 0}}), "done");
    EXPECT_EQ(only_image(document).bounds, (cos::Rect{0, 0, 20, 20}));
    ASSERT_EQ(failure(document, 0, ImageDeletion{}), "done");
    EXPECT_TRUE(find_page_images(document, 0)->empty());
}

TEST(ReplaceImage, Refusals) {
    struct Case {
        std::string content;
        ImageOperation op;
        std::string text;
    };
    std::string deep;
    // 257 saves that are not closed before the image give a nesting depth that the transform
    // refuses.
    for (int i = 0; i < 257; ++i) deep += "q ";
    // The cases with a 1e-5 placement pass the check on the input, as 1e8 is below 1e12, and fail
    // later: in the image's own units the distance is 1e8 / 1e-5 = 1e13. The 1e-7 placements fail
    // earlier, for having no area to divide by.
    const std::vector<Case> cases = {
        {"/Im1 Do", ImageTransform{{1, 0, 0, 1, 1e13, 0}},
         "the image transform must be finite and no larger than 1e12"},
        {"1e-7 0 0 1e-7 0 0 cm /Im1 Do", ImageTransform{{1, 0, 0, 1, 1, 0}},
         "the image has no area"},
        {"1e-7 0 0 1e-7 0 0 cm /Im1 Do", ImageCropBox{{0, 0, 1, 1}}, "the image has no area"},
        {"1e-5 0 0 1e-5 0 0 cm /Im1 Do", ImageTransform{{1, 0, 0, 1, 1e8, 0}},
         "the image transform is too large"},
        {"1e-5 0 0 1e-5 0 0 cm /Im1 Do", ImageCropBox{{0, 0, 1e8, 1e8}},
         "the crop box is too large for the image's placement"},
        {deep + "10 0 0 10 0 0 cm /Im1 Do", ImageTransform{{1, 0, 0, 1, 1, 0}},
         "the image graphics state is too deeply nested to transform"},
    };
    for (const Case& c : cases) {
        // A fresh document for each case keeps changed_objects meaningful for that case alone.
        cos::Document document = open_pdf(one_image_pdf(c.content));
        EXPECT_EQ(failure(document, 0, c.op), c.text) << c.content;
        EXPECT_TRUE(document.changed_objects.empty()) << c.content;
    }
    cos::Document document = open_pdf(one_image_pdf("/Im1 Do"));
    // The message counts from one while the arguments count from zero, so page 0 and image 1 are
    // reported as page 1 and image 2.
    EXPECT_EQ(failure(document, 1, ImageDeletion{}), "page 1 has no image 2");
    // Damaged bytes before a second image: deleting the first would change
    // how they read (a dictionary that swallows the second "Do").
    cos::Document damaged =
        open_pdf(one_image_pdf("/Im1 Do << /A 1 /Im1 Do >> 10 0 0 10 0 0 cm /Im1 Do"));
    // The text has three "Do", but the one within the dictionary is not read as an operation. The
    // later two checks depend on this reading being the starting point.
    ASSERT_EQ(find_page_images(damaged, 0)->size(), 2u);
    for (const ImageOperation& op :
         {ImageOperation{ImageDeletion{}}, ImageOperation{ImageTransform{{1, 0, 0, 1, 1, 0}}},
          ImageOperation{ImageCropBox{{0, 0, 1, 1}}}}) {
        EXPECT_EQ(failure(damaged, 0, op),
                  "the page content is damaged, so its images can't be changed in place");
    }
    EXPECT_TRUE(damaged.changed_objects.empty());
}

TEST(ImageGroupSearch, Kinds) {
    struct Case {
        std::string content;
        ImageGroupKind kind;
        // Indexes into the parsed operations, both inclusive. In "q 0 0 5 5 re W n /Im1 Do Q" the
        // operations are q, re, W, n, Do, Q, so the group runs from 0 to 5; the kinds Alone and
        // None give the index of the "Do" twice.
        std::size_t start, end;
    };
    const std::vector<Case> cases = {
        {"/Im1 Do", ImageGroupKind::Alone, 0, 0},
        {"q 1 0 0 1 5 5 cm /Im1 Do Q", ImageGroupKind::Alone, 2, 2},
        {"q 0 0 5 5 re W n /Im1 Do Q", ImageGroupKind::Group, 0, 5},
        {"0 0 5 5 re W n q /Im1 Do Q", ImageGroupKind::None, 4, 4},
        {"q 0 0 5 5 re W n q /Im1 Do Q 0 0 1 1 re f Q", ImageGroupKind::None, 5, 5},
        {"q 0 0 5 5 re W n /Im1 Do /Im1 Do Q", ImageGroupKind::None, 4, 4},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes(c.content.begin(), c.content.end());
        // The parser takes the end offset of each content stream; one offset equal to the length
        // makes the text a single stream.
        const std::size_t end = bytes.size();
        const auto parsed = content::parse_content(bytes, std::span(&end, 1));
        // Finds the first "Do". The loop has no bound of its own, so a case added to the table
        // must contain one.
        std::size_t image = 0;
        while (parsed.operations[image].op != "Do") ++image;
        auto group = find_image_group(parsed.operations, image);
        ASSERT_TRUE(group) << c.content;
        EXPECT_EQ(group->kind, c.kind) << c.content;
        EXPECT_EQ(group->start, c.start) << c.content;
        EXPECT_EQ(group->end, c.end) << c.content;
    }
}

TEST(ImageQuarterTurnMatrix, TurnsAboutTheCentre) {
    // Applies the matrix in the PDF manner, with the point as a row vector: a and b carry x, c and
    // d carry y, and e and f shift the result.
    auto apply = [](const cos::Matrix& m, double x, double y) {
        return std::pair{m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f};
    };
    const cos::Rect box{0, 0, 100, 50};
    const cos::Matrix one = image_quarter_turn_matrix(box, 1, false, false);
    EXPECT_EQ(apply(one, 50, 25), (std::pair{50.0, 25.0}));
    // The middle of the right edge lands below the centre, and y grows upwards, so one positive
    // turn is clockwise. The box is 100 by 50, so the turned picture reaches below 0.
    EXPECT_EQ(apply(one, 100, 25), (std::pair{50.0, -25.0}));
    // Turns count modulo four: five turns equal one, down to the exact matrix.
    EXPECT_EQ(image_quarter_turn_matrix(box, 5, false, false), one);
    const cos::Matrix mirrored = image_quarter_turn_matrix(box, 0, true, false);
    EXPECT_EQ(apply(mirrored, 0, 10), (std::pair{100.0, 10.0}));
    // The half turn takes the corner 0,0 to 100,50, and the vertical flip about the centre takes
    // that to 100,0.
    const cos::Matrix half = image_quarter_turn_matrix(box, 2, false, true);
    EXPECT_EQ(apply(half, 0, 0), (std::pair{100.0, 0.0}));
}

}  // namespace
}  // namespace ts::edit
