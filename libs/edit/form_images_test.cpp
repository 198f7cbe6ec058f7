/*
 * Checks how images are found on a page and inside the form XObjects it draws, and the two helpers
 * underneath: entering a form and reading a matrix array. Most tests build a small PDF in memory,
 * scan page 0 through in_forms and compare the listed placements. Object numbers matter in these
 * PDFs: the extra objects follow the content streams, so the first is 5 with one page stream and 6
 * with two. The later tests call enter_form_xobject and matrix_from_array directly, with budgets
 * and visited lists set up by hand to hit one limit at a time.
 */
#include "edit/form_images.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "edit/testing/image_pages.hpp"

namespace ts::edit {
namespace {

using testing::form_body;
using testing::image_page_pdf;
using testing::one_image_pdf;
using testing::open_pdf;
using testing::red_image;

// A failed scan is recorded as a test failure and gives an empty list, so callers may check sizes
// without looking at the error first. EXPECT is used because ASSERT can't return from a function
// with a result.
std::vector<ImagePlacement> in_forms(const std::string& pdf) {
    const cos::Document document = open_pdf(pdf);
    auto found = find_page_images_in_forms(document, 0);
    EXPECT_TRUE(found.has_value()) << (found ? "" : found.error().message());
    return found ? *found : std::vector<ImagePlacement>{};
}

// Form i (object 5 + i) draws form i + 1 as /F; the last draws the image
// (object 5 + count) as /Im1.
std::string form_chain_pdf(int count) {
    // With count = 2, object 5 draws /F as object 6, object 6 draws /Im1 as object 7, and object 7
    // is the image.
    std::vector<std::string> objects;
    for (int i = 0; i < count; ++i) {
        const bool last = i + 1 == count;
        objects.push_back(
            form_body(fmt::format("/BBox [0 0 200 200] /Resources << /XObject << {} >> >>",
                                  last ? fmt::format("/Im1 {} 0 R", 5 + count)
                                       : fmt::format("/F {} 0 R", 6 + i)),
                      last ? "10 0 0 10 0 0 cm /Im1 Do" : "/F Do"));
    }
    // Pushed after the count forms so that its number is 5 + count, the one the last form refers
    // to.
    objects.push_back(red_image());
    return image_page_pdf({"/F Do"}, "/F 5 0 R", objects);
}

TEST(FindPageImagesInForms, TopLevelImages) {
    // An image drawn by the page itself must be reported alike by both functions, so the scan
    // through forms can stand in for the plain one.
    const cos::Document document = open_pdf(one_image_pdf("q 10 0 0 10 5 5 cm /Im1 Do Q"));
    const auto direct = find_page_images(document, 0);
    const auto nested = find_page_images_in_forms(document, 0);
    ASSERT_TRUE(direct && nested);
    ASSERT_EQ(nested->size(), 1u);
    EXPECT_EQ((*nested)[0].bounds, (*direct)[0].bounds);
    EXPECT_EQ((*nested)[0].operation_index, (*direct)[0].operation_index);
    EXPECT_EQ((*nested)[0].object, (*direct)[0].object);
}

TEST(FindPageImagesInForms, ImagesInsideAScaledForm) {
    // The form's scale of 10 is multiplied by the page's scale of 2, which gives 20. In the form
    // "0 g" is operation 0, "cm" 1 and "Do" 2; the stream index still counts page streams, and the
    // form is drawn by the second.
    const auto images = in_forms(
        image_page_pdf({"0 0 1 rg", "q 2 0 0 2 0 0 cm /Fm1 Do Q"}, "/Fm1 6 0 R",
                       {form_body("/BBox [0 0 100 100] /Resources << /XObject << /Im1 7 0 R >> >>",
                                  "0 g 10 0 0 10 0 0 cm /Im1 Do"),
                        red_image()}));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].ctm, (cos::Matrix{20, 0, 0, 20, 0, 0}));
    EXPECT_EQ(images[0].matrix, images[0].ctm);
    EXPECT_EQ(images[0].operation_index, 2u);  // within the form's content
    EXPECT_EQ(images[0].stream_index, 1u);     // the page stream holding the form's "Do"
    EXPECT_EQ(images[0].width, 2u);
    EXPECT_FALSE(images[0].is_form);
}

TEST(FindPageImagesInForms, Cases) {
    struct Case {
        const char* what;
        std::string pdf;
        std::size_t count;
    };
    // In the chains the image sits in the last form, so 50 levels reach it and 60 do not. Stopping
    // at the limit isn't an error: in_forms would record a failure if it were.
    const std::vector<Case> cases = {
        {"an image given as a direct stream is not listed",
         image_page_pdf({"/Im1 Do"}, "/Im1 << /Subtype /Image >>", {}), 0},
        {"a form that draws itself is entered once",
         image_page_pdf({"/Fm1 Do"}, "/Fm1 5 0 R /Im1 6 0 R",
                        {form_body("/BBox [0 0 100 100]", "/Im1 Do /Fm1 Do"), red_image()}),
         1},
        {"a form without resources uses the page's",
         image_page_pdf({"/Fm1 Do"}, "/Fm1 5 0 R /Im1 6 0 R",
                        {form_body("/BBox [0 0 100 100]", "/Im1 Do"), red_image()}),
         1},
        {"a chain of 50 forms is read to its end", form_chain_pdf(50), 1},
        {"a chain of 60 forms stops after 50", form_chain_pdf(60), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(in_forms(c.pdf).size(), c.count) << c.what;
}

TEST(FindPageImagesInForms, FormBoxesAndMatrices) {
    // The image covers 20 to 30 on both axes and the form's box ends at 10. It is still listed,
    // but without a visible box, and its clip box is the /BBox.
    const auto clipped = in_forms(
        image_page_pdf({"/Fm1 Do"}, "/Fm1 5 0 R",
                       {form_body("/BBox [0 0 10 10] /Resources << /XObject << /Im1 6 0 R >> >>",
                                  "10 0 0 10 20 20 cm /Im1 Do"),
                        red_image()}));
    ASSERT_EQ(clipped.size(), 1u);
    EXPECT_FALSE(clipped[0].visible_box);
    EXPECT_EQ(clipped[0].clip_box, (cos::Rect{0, 0, 10, 10}));

    // A /Matrix of five numbers is ignored as a whole, so the form is drawn as if it had none and
    // the image keeps just its own scale of 3.
    const auto five = in_forms(image_page_pdf(
        {"/Fm1 Do"}, "/Fm1 5 0 R /Im1 6 0 R",
        {form_body("/BBox [0 0 100 100] /Matrix [1 0 0 1 0]", "3 0 0 3 0 0 cm /Im1 Do"),
         red_image()}));
    ASSERT_EQ(five.size(), 1u);
    EXPECT_EQ(five[0].ctm, (cos::Matrix{3, 0, 0, 3, 0, 0}));
}

TEST(FindPageImagesInForms, WidthsAsWritten) {
    // A real with a whole value counts as a width; a fraction, zero or a negative number is
    // reported as 0. The image is listed in each case and its height is not affected.
    const std::vector<std::pair<std::string, std::uint32_t>> widths = {
        {"300.0", 300}, {"300.5", 0}, {"0", 0}, {"-4", 0}};
    for (const auto& [width, expected] : widths) {
        const auto images = in_forms(image_page_pdf(
            {"/Im1 Do"}, "/Im1 5 0 R",
            {testing::stream_body("/Subtype /Image /Height 3 /Width " + width, "x")}));
        ASSERT_EQ(images.size(), 1u) << width;
        EXPECT_EQ(images[0].width, expected) << width;
        EXPECT_EQ(images[0].height, 3u) << width;
    }
}

TEST(FindPageImagesInForms, ErrorsOfNestedFormsEndTheScan) {
    // The page draws a good image before the form, yet the result is an error and not a list with
    // that one image. The scale of 1e13 is above kMatrixLimit.
    const cos::Document document = open_pdf(image_page_pdf(
        {"/Im1 Do /Fm1 Do"}, "/Fm1 5 0 R /Im1 6 0 R",
        {form_body("/BBox [0 0 100 100]", "1e13 0 0 1 0 0 cm /Im1 Do"), red_image()}));
    auto found = find_page_images_in_forms(document, 0);
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().message(), "the image path contains invalid coordinates");
}

TEST(EnterFormXObject, LimitsAndCaching) {
    // A form of about 1 MiB of content drawn again and again.
    const std::string big(1 << 20, ' ');
    // Each entry counts slightly more than 1 MiB, as 12 more characters follow the spaces. So 255
    // entries fit into 256 MiB and the 256th goes past it, which is why 255 is expected below.
    const cos::Document document = open_pdf(image_page_pdf(
        {"/Fm1 Do"}, "/Fm1 5 0 R", {form_body("/BBox [0 0 1 1]", big + "0 0 1 1 re f")}));
    const auto resources = std::make_shared<const cos::Dictionary>(
        *resolved_entry_dict(document, cos::collect_pages(document)[0].dict, "Resources"));
    Visited visited;
    FormBudget budget;
    std::size_t entered = 0;
    for (int i = 0; i < 400; ++i) {
        // Nothing is pushed to visited here; that is the caller's task. The 400 entries are
        // therefore repeats at one level, and neither the cycle check nor the depth limit stops
        // them.
        if (enter_form_xobject(document, resources, "Fm1", {}, visited, budget)) ++entered;
    }
    // 256 MiB of content is gone through, then the form is left out.
    EXPECT_EQ(entered, 255u);
    EXPECT_TRUE(budget.limit_reached);
    EXPECT_EQ(budget.parsed.size(), 1u);  // decoded and parsed once

    // A new budget for each check, since limit_reached is already set in the one used above and
    // would hide the result.
    FormBudget fresh;
    // The list is filled with a reference other than the form's own (5 0), so the refusal can come
    // from the depth alone and not from the cycle check.
    Visited deep(kMaxFormDepth, cos::Reference{99, 0});
    EXPECT_FALSE(enter_form_xobject(document, resources, "Fm1", {}, deep, fresh));
    EXPECT_TRUE(fresh.limit_reached);
    Visited inside{{5, 0}};
    FormBudget again;
    EXPECT_FALSE(enter_form_xobject(document, resources, "Fm1", {}, inside, again));
    EXPECT_FALSE(again.limit_reached);  // a cycle is no limit
    FormBudget counted;
    // Presetting the counter tests the limit on entries without entering that many forms.
    counted.forms_entered = kMaxFormsEntered;
    EXPECT_FALSE(enter_form_xobject(document, resources, "Fm1", {}, visited, counted));
    EXPECT_TRUE(counted.limit_reached);
}

TEST(MatrixFromArray, Cases) {
    // The extra objects are 5, the number 2, and 6, a dictionary. The first array below refers to
    // object 5, which must be resolved to give the fifth entry.
    const cos::Document document = open_pdf(image_page_pdf({""}, "", {"2", "<< /Not /ANumber >>"}));
    auto array = [](std::vector<cos::Object> items) { return cos::Object(cos::Array(items)); };
    using O = cos::Object;
    EXPECT_EQ(
        matrix_from_array(document, array({O::integer(1), O::integer(0), O::integer(0),
                                           O::integer(1), O(cos::Reference{5, 0}), O::real(3.5)})),
        (cos::Matrix{1, 0, 0, 1, 2, 3.5}));
    // Items that are not numbers are skipped, not read as 0: without the name, the seven items
    // leave 1 0 0 1 0 0. Reading the name as 0 would give 1 0 0 0 1 0.
    EXPECT_EQ(matrix_from_array(document,
                                array({O::integer(1), O::name("x"), O::integer(0), O::integer(0),
                                       O::integer(1), O::integer(0), O::integer(0)})),
              (cos::Matrix{1, 0, 0, 1, 0, 0}));
    // Fewer than six numbers, a value that is no array and a NaN entry each give no matrix.
    EXPECT_FALSE(matrix_from_array(document, array({O::integer(1), O::integer(0)})));
    EXPECT_FALSE(matrix_from_array(document, O::integer(1)));
    EXPECT_FALSE(
        matrix_from_array(document, array({O::real(std::nan("")), O::integer(0), O::integer(0),
                                           O::integer(1), O::integer(0), O::integer(0)})));
}

}  // namespace
}  // namespace ts::edit
