/*
 * Checks the page-to-form conversion at three levels: the dictionary numbers for many box and
 * rotation inputs, the joined content and its error messages, and finally the rendered pixels.
 * Sources are built from small PDF object texts through one_page, and the forms are read back from
 * a fresh target document. The rendering test compares a page that merely draws the form with the
 * source page itself, so it would catch a matrix that looks plausible but places the content
 * wrongly.
 */
#include "organize/page_forms.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/open.hpp"
#include "cos/stream.hpp"
#include "organize/testing/fixture.hpp"
#include "organize/testing/mupdf_gray.hpp"

namespace ts::organize {
namespace {

using cos::testing::written;

// The length covers the data alone; the newline before endstream is not part of it. Extra
// dictionary entries, such as a filter name, go in front of the length.
std::string form_stream(const std::string& data, const std::string& dict = "") {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

// One page (3) under a root node (2) with the given entries each.
cos::Document one_page(const std::string& page, const std::string& root = "",
                       testing::Objects extra = {}) {
    // Objects 1 to 3 are taken here, so the extra objects passed in by the tests start at 4.
    testing::Objects objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 " + root + " >>"},
        {3, "<< /Type /Page /Parent 2 0 R " + page + " >>"},
    };
    objects.insert(objects.end(), extra.begin(), extra.end());
    return testing::open_objects(objects);
}

// Expected width and height are those of the page as shown, so they are swapped against the BBox
// for quarter turns, while the BBox itself stays in unrotated page coordinates.
TEST(PagesAsFormXObjects, BoxesAndRotations) {
    struct Case {
        std::string page;
        std::string root;
        std::string bbox;
        std::string matrix;
        double width;
        double height;
    };
    // The rows cover a crop box that wins over an inherited media box, angles below 0 and above
    // 360, angles that are not quarter turns, reversed corners, and arrays with stray, too few or
    // too many elements. In the second row the box [10 20 110 220] turned by 90 gives the offsets
    // -20 and 110 and a size of 200 by 100.
    const std::vector<Case> cases = {
        {"/MediaBox [0 0 612 792]", "", "[0 0 612 792]", "[1 0 0 1 0 0]", 612, 792},
        {"/CropBox [10 20 110 220] /Rotate 90", "/MediaBox [0 0 612 792]", "[10 20 110 220]",
         "[0 -1 1 0 -20 110]", 200, 100},
        {"/MediaBox [0 0 100 50] /Rotate 180", "", "[0 0 100 50]", "[-1 0 0 -1 100 50]", 100, 50},
        {"/MediaBox [0 0 100 50] /Rotate -90", "", "[0 0 100 50]", "[0 1 -1 0 50 0]", 50, 100},
        {"/MediaBox [0 0 100 50] /Rotate 450", "", "[0 0 100 50]", "[0 -1 1 0 0 100]", 50, 100},
        {"/MediaBox [0 0 100 50] /Rotate 45", "", "[0 0 100 50]", "[1 0 0 1 0 0]", 100, 50},
        {"/MediaBox [0 0 100 50] /Rotate 90.5", "", "[0 0 100 50]", "[1 0 0 1 0 0]", 100, 50},
        {"/MediaBox [612 792 0 0]", "", "[0 0 612 792]", "[1 0 0 1 0 0]", 612, 792},
        {"/MediaBox [0 0 /X 300 400]", "", "[0 0 300 400]", "[1 0 0 1 0 0]", 300, 400},
        {"/CropBox [0 0 5] /MediaBox [0 0 300 400]", "", "[0 0 300 400]", "[1 0 0 1 0 0]", 300,
         400},
        {"/MediaBox [1 2 3 4 5]", "", "[0 0 612 792]", "[1 0 0 1 0 0]", 612, 792},
        // Everything inherited from the root node.
        {"", "/CropBox [0 0 100 40] /Rotate 270", "[0 0 100 40]", "[0 1 -1 0 40 0]", 40, 100},
    };
    for (const Case& c : cases) {
        const cos::Document source = one_page(c.page, c.root);
        cos::Document target = cos::new_document();
        auto form = pages_as_form_xobjects(target, source, 0);
        ASSERT_TRUE(form.has_value()) << c.page;
        EXPECT_EQ(form->reference.generation, 0);
        EXPECT_EQ(form->width, c.width) << c.page << c.root;
        EXPECT_EQ(form->height, c.height) << c.page << c.root;
        const cos::SharedObject object = cos::get_object(target, form->reference.number);
        const cos::Dictionary& dict = object->as_stream()->dict;
        EXPECT_EQ(written(*cos::dict_get(dict, "BBox")), c.bbox) << c.page << c.root;
        EXPECT_EQ(written(*cos::dict_get(dict, "Matrix")), c.matrix) << c.page << c.root;
        // The text comparison above cannot tell a real 0 from an integer 0, since both are
        // expected as "0", so the kind of each number is checked separately.
        for (const char* key : {"BBox", "Matrix"}) {
            for (const cos::Object& element : *cos::dict_get(dict, key)->as_array()) {
                EXPECT_EQ(element.kind(), cos::ObjectKind::Real) << key;
            }
        }
        // No page resources: an empty dictionary; no content: empty data.
        EXPECT_EQ(written(*cos::dict_get(dict, "Resources")), "<<>>");
        EXPECT_TRUE(cos::decode_stream(*object->as_stream(), 1000)->empty());
    }
}

TEST(PagesAsFormXObjects, ContentIsJoinedAndFailuresAreReported) {
    // The null between the two streams must be skipped without leaving a trace in the joined data.
    const cos::Document source =
        one_page("/MediaBox [0 0 10 10] /Contents [4 0 R null 5 0 R]", "",
                 {{4, form_stream("0 g")}, {5, form_stream("0 0 5 5 re f")}});
    cos::Document target = cos::new_document();
    auto form = pages_as_form_xobjects(target, source, 0);
    ASSERT_TRUE(form.has_value());
    const cos::SharedObject object = cos::get_object(target, form->reference.number);
    EXPECT_TRUE(cos::dict_get(object->as_stream()->dict, "Filter")->is_name("FlateDecode"));
    const auto data = cos::decode_stream(*object->as_stream(), 1000);
    ASSERT_TRUE(data.has_value());
    // Each part ends with a newline, which keeps the last operator of one stream from running into
    // the first token of the next.
    EXPECT_EQ(std::string(data->begin(), data->end()), "0 g\n0 0 5 5 re f\n");

    // Indices count from 0 but messages count from 1, so index 1 in a one-page document is
    // reported as page 2.
    EXPECT_EQ(pages_as_form_xobjects(target, source, 1).error().message(), "page 2 does not exist");
    // An unknown filter makes the content undecodable, and the error has to name the page it came
    // from.
    const cos::Document broken =
        one_page("/Contents 4 0 R", "", {{4, form_stream("xyz", "/Filter /NoSuchFilter")}});
    auto failed = pages_as_form_xobjects(target, broken, 0);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().kind, OrganizeError::Kind::Invalid);
    EXPECT_TRUE(failed.error().message().starts_with("page 1 content: "))
        << failed.error().message();
}

TEST(PagesAsFormXObjects, APlacedFormRendersLikeThePageItself) {
    // The shapes are asymmetric, so a wrong turn or a mirrored image changes the pixels. The blue
    // rectangle spans (10, 20) to (40, 80), touching the crop box's lower-left corner; after the
    // 90 degree turn it covers x 0 to 60 and y 70 to 100, the upper-left corner of the shown page.
    const std::string content =
        "0 0 1 rg 10 20 30 60 re f 0 g 60 100 40 100 re f "
        "BT /F1 12 Tf 15 150 Td (Up) Tj ET";
    const cos::Document source = one_page(
        "/MediaBox [0 0 300 300] /CropBox [10 20 110 220] /Rotate 90 /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >>",
        "",
        {{4, form_stream(content)}, {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}});
    cos::Document target = cos::new_document();
    auto form = pages_as_form_xobjects(target, source, 0);
    ASSERT_TRUE(form.has_value());
    ASSERT_EQ(form->width, 200);
    ASSERT_EQ(form->height, 100);

    cos::Dictionary resources;
    cos::Dictionary xobjects;
    cos::dict_set(xobjects, "P", cos::Object(form->reference));
    cos::dict_set(resources, "XObject", cos::Object(std::move(xobjects)));
    // The form is drawn without a cm operator, because its own matrix already puts the visible
    // corner at the origin.
    const std::string draw = "/P Do";
    const std::uint32_t contents = cos::add_object(
        target, cos::Object(cos::new_flate_stream(
                    {}, {reinterpret_cast<const std::uint8_t*>(draw.data()), draw.size()})));
    cos::Dictionary page;
    cos::dict_set(page, "Type", cos::name_object("Page"));
    // The page is exactly as large as the form's reported size, so both renderings have the same
    // dimensions.
    cos::dict_set(page, "MediaBox",
                  cos::Object(cos::Array{cos::Object::integer(0), cos::Object::integer(0),
                                         cos::Object::integer(200), cos::Object::integer(100)}));
    cos::dict_set(page, "Resources", cos::Object(std::move(resources)));
    cos::dict_set(page, "Contents", cos::Object(cos::Reference{contents, 0}));
    const std::uint32_t number = cos::add_object(target, std::move(page));
    const std::vector<PageRef> pages = {PageRef{{number, 0}, {}, nullptr}};
    // The new page object belongs to no page tree until this call writes one.
    ASSERT_TRUE(write_page_tree(target, pages).has_value());

    const cos::Bytes placed = testing::save_and_compare(target);
    auto original = cos::save_document(source, cos::SaveOptions{});
    ASSERT_TRUE(original.has_value());
    const auto expected = testing::mupdf_gray(*original, 0);
    // One gray byte per pixel for 200 by 100 pixels; this also rules out two empty renderings
    // passing as equal.
    ASSERT_EQ(expected.size(), 200u * 100u);
    EXPECT_EQ(testing::mupdf_gray(placed, 0), expected);
}

}  // namespace
}  // namespace ts::organize
