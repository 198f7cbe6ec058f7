/*
 * Builds small one-page documents in memory and checks the resolutions measured from them. Most
 * cases go through the public entry point, while the form tests drive a measurer directly to read
 * its counters. The usual image is 300 × 150 pixels, so on a 72-unit square its height decides and
 * the answer is 150. The last tests cover the helpers that supply page content and inherited
 * resources.
 */
#include "optimize/resolution.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "optimize/page_content.hpp"
#include "optimize/testing/page_files.hpp"

namespace ts::optimize {
namespace {

using testing::image_entries;
using testing::one_page_document;
using testing::TestObject;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr cos::Reference kPageRef{3, 0};
constexpr cos::Reference kImage{10, 0};

ResolutionMap measure(const cos::Document& document) {
    const std::vector<cos::Reference> pages{kPageRef};
    return measure_image_resolutions(document, pages);
}

// A page drawing `content` with /Im the 300 × 150 image 10 and /F the form 20.
struct PageCase {
    std::string name;
    std::string content;
    std::string form_content;  // empty: no form
    // An empty value means the image must be missing from the map, not present with some special
    // number.
    std::optional<double> expected;
};

TEST(MeasureImageResolutions, FollowsTheMatricesToEachPlacement) {
    // In the second case 108 × 54 units give 200 on both axes and 216 × 108 give 100, so the lower
    // placement wins. The quarter turn has a = d = 0 and still measures 144 units per side through
    // b and c, hence 75. In the operand case the bad Do and cm operators are ignored and the final
    // Do still counts.
    const std::vector<PageCase> cases = {
        {"one inch square", "q 72 0 0 72 0 0 cm /Im Do Q", "", 150},
        {"drawn at 200 and at 100", "q 108 0 0 54 0 0 cm /Im Do Q q 216 0 0 108 0 0 cm /Im Do Q",
         "", 100},
        {"quarter turn", "q 0 144 -144 0 0 0 cm /Im Do Q", "", 75},
        {"unturned at the same size", "q 144 0 0 144 0 0 cm /Im Do Q", "", 75},
        {"zero height", "q 72 0 0 0 0 0 cm /Im Do Q", "", std::nullopt},
        {"never drawn", "q 72 0 0 72 0 0 cm Q", "", std::nullopt},
        {"cm in steps", "2 0 0 2 0 0 cm 36 0 0 36 0 0 cm /Im Do", "", 150},
        {"Q without q keeps the page matrix", "72 0 0 72 0 0 cm Q Q Q /Im Do", "", 150},
        {"q and Q restore", "q 720 0 0 720 0 0 cm Q 72 0 0 72 0 0 cm /Im Do", "", 150},
        {"unknown name and wrong operands", "72 0 0 72 0 0 cm /Nope Do 5 Do Do 1 2 cm /Im Do", "",
         150},
        {"through a form", "72 0 0 72 0 0 cm /F Do", "/Im Do", 150},
        {"form inside q", "q 144 0 0 144 0 0 cm /F Do Q 72 0 0 72 0 0 cm /Im Do", "/Im Do", 75},
        {"form that draws itself", "72 0 0 72 0 0 cm /F Do", "/F Do /Im Do", 150},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TestObject> objects = {
            {4, "", c.content},
            {10, image_entries(300, 150), ""},
        };
        if (!c.form_content.empty()) {
            // No resources of its own: it uses the page's.
            objects.push_back(
                {20, "/Type /XObject /Subtype /Form /BBox [0 0 1 1]", c.form_content});
        }
        // The resources name form 20 in every case, but only the cases that draw /F add that
        // object.
        const cos::Document document = one_page_document(
            "/Contents 4 0 R /Resources << /XObject << /Im 10 0 R /F 20 0 R >> >>", objects);
        const ResolutionMap map = measure(document);
        if (c.expected) {
            ASSERT_TRUE(map.contains(kImage));
            // The lengths come from floating-point roots and divisions, so a tiny tolerance is
            // allowed.
            EXPECT_NEAR(map.at(kImage), *c.expected, 1e-9);
        } else {
            EXPECT_FALSE(map.contains(kImage));
        }
    }
}

// One image has a width of 0 and the other has no Width at all, which is read as 0. Both are
// drawn, yet neither gets an entry.
TEST(MeasureImageResolutions, LeavesOutImagesWithoutAPositiveWidth) {
    for (const std::string& entries :
         {image_entries(0, 150), std::string("/Subtype /Image /Height 9")}) {
        const cos::Document document =
            one_page_document("/Contents 4 0 R /Resources << /XObject << /Im 10 0 R >> >>",
                              {{4, "", "72 0 0 72 0 0 cm /Im Do"}, {10, entries, ""}});
        EXPECT_TRUE(measure(document).empty()) << entries;
    }
}

// The form matrix doubles the page's 72 units to 144, so the image height gives 72 × 150 / 144 =
// 75. The offset of 5 has no influence.
TEST(MeasureImageResolutions, AppliesTheFormMatrix) {
    const cos::Document document = one_page_document(
        "/Contents 4 0 R /Resources << /XObject << /F 20 0 R >> >>",
        {{4, "", "72 0 0 72 0 0 cm /F Do"},
         {10, image_entries(300, 150), ""},
         {20, "/Subtype /Form /Matrix [2 0 0 2 5 5] /Resources << /XObject << /Im 10 0 R >> >>",
          "/Im Do"}});
    EXPECT_EQ(measure(document), (ResolutionMap{{kImage, 75}}));
}

// Forms 20, 21, ... each drawing the next, the last one the image. With
// `page_draws_image` the page also draws the image itself at 150 ppi.
cos::Document nested_forms(int depth, bool page_draws_image) {
    const std::string content = page_draws_image
                                    ? "q 72 0 0 72 0 0 cm /Im Do Q 72 0 0 72 0 0 cm /F Do"
                                    : "72 0 0 72 0 0 cm /F Do";
    std::vector<TestObject> objects = {{4, "", content}, {10, image_entries(300, 150), ""}};
    for (int i = 0; i < depth; ++i) {
        // Each form's /F names the next number. In the last form that object does not exist, but
        // its content draws only /Im.
        const std::uint32_t number = 20 + i;
        const bool last = i + 1 == depth;
        objects.push_back(
            {number,
             fmt::format("/Subtype /Form /Resources << /XObject << /F {} 0 R /Im 10 0 R >> >>",
                         number + 1),
             last ? "0.5 0 0 0.5 0 0 cm /Im Do" : "/F Do"});
    }
    return one_page_document("/Contents 4 0 R /Resources << /XObject << /F 20 0 R /Im 10 0 R >> >>",
                             objects);
}

TEST(MeasureImageResolutions, MeasuresTwelveNestedFormsAndGivesUpAtThirteen) {
    // The twelfth form is entered with eleven on the stack, below the limit of 12. A thirteenth
    // would find twelve there and is refused.
    EXPECT_EQ(measure(nested_forms(12, false)), (ResolutionMap{{kImage, 300}}));
    // Both placements are seen here, and the direct one at 150 is lower than the nested one at
    // 300.
    EXPECT_EQ(measure(nested_forms(12, true)), (ResolutionMap{{kImage, 150}}));
    // The thirteenth level is not walked, and what was measured becomes +infinity.
    EXPECT_EQ(measure(nested_forms(13, false)), ResolutionMap{});
    // The direct drawing was measured at 150 before the walk gave up, so the entry exists and is
    // overwritten. In the line above nothing had been measured, so the map stays empty.
    EXPECT_EQ(measure(nested_forms(13, true)), (ResolutionMap{{kImage, kInfinity}}));
}

// The two uses differ only in translation, by 300 units each way. The second is therefore skipped
// before it is counted: one remembered matrix and no repeat walks.
TEST(MeasureForm, WalksAFormWithResourcesOncePerLinearMatrix) {
    const cos::Document document = one_page_document(
        "/Contents 4 0 R /Resources << /XObject << /F 20 0 R >> >>",
        {{4, "", "q 72 0 0 72 0 0 cm /F Do Q q 72 0 0 72 300 300 cm /F Do Q"},
         {10, image_entries(300, 150), ""},
         {20, "/Subtype /Form /Resources << /XObject << /Im 10 0 R >> >>", "/Im Do"}});
    // The measurer keeps a reference to the document, so the document has to outlive it.
    ResolutionMeasurer measurer(document);
    const cos::Bytes bytes = content::page_content_bytes(document, cos::Object(cos::Reference{4, 0}));
    measure_content(measurer, bytes, *inherited_page_resources(document, kPageRef), cos::Matrix{});
    EXPECT_EQ(measurer.measured_forms.size(), 1u);
    EXPECT_EQ(measurer.repeat_walks, 0u);
    EXPECT_TRUE(measurer.reliable);
    EXPECT_EQ(measurer.resolutions, (ResolutionMap{{kImage, 150}}));
}

TEST(MeasureForm, CountsRepeatWalksAndGivesUpPastTheCap) {
    // A form without resources is walked at every use.
    for (const auto& [uses, reliable] :
         {std::pair{kMaxRepeatWalks + 1, true}, std::pair{kMaxRepeatWalks + 2, false}}) {
        // The first use is not a repeat. The cap plus one use therefore spends the budget exactly
        // and stays reliable, and one more use is refused.
        std::string content = "72 0 0 72 0 0 cm ";
        for (std::uint64_t i = 0; i < uses; ++i) content += "/F Do ";
        const cos::Document document = one_page_document(
            "/Contents 4 0 R /Resources << /XObject << /F 20 0 R /Im 10 0 R >> >>",
            {{4, "", content},
             {10, image_entries(300, 150), ""},
             {20, "/Subtype /Form", "/Im Do"}});
        ResolutionMeasurer measurer(document);
        const cos::Bytes bytes = content::page_content_bytes(document, cos::Object(cos::Reference{4, 0}));
        measure_content(measurer, bytes, *inherited_page_resources(document, kPageRef), cos::Matrix{});
        EXPECT_EQ(measurer.reliable, reliable) << uses;
        // The count stops at the cap in both runs, because the refused walk returns before the
        // increment.
        EXPECT_EQ(measurer.repeat_walks, kMaxRepeatWalks);
        // Each form is parsed once however often it is walked.
        EXPECT_EQ(measurer.form_operations.size(), 1u);
        // The same document through the public function shows the effect of the flag: 150 is kept
        // in the first run and replaced by infinity in the second.
        EXPECT_EQ(measure(document).at(kImage), reliable ? 150 : kInfinity);
    }
}

// Of the four entries, object 5 has data that is not valid Flate and object 6 is the number 42.
// The readable parts must survive around them, each followed by a newline so that tokens of
// neighbouring streams cannot run together.
TEST(PageContentBytes, JoinsAnArrayAndSkipsWhatCannotBeRead) {
    const cos::Document document = one_page_document(
        "/Contents [4 0 R 5 0 R 6 0 R 7 0 R] /Resources << /XObject << /Im 10 0 R >> >>",
        {{4, "", "72 0 0 72 0 0 cm"},
         {5, "/Filter /FlateDecode", "not flate at all"},
         {6, "42", "", false},
         {7, "", "/Im Do"},
         {10, image_entries(300, 150), ""}});
    const cos::SharedObject page = cos::get_object(document, 3);
    const cos::Bytes bytes =
        content::page_content_bytes(document, *cos::dict_get(*page->as_dict(), "Contents"));
    // Three newlines for four entries: one of the two unreadable entries leaves an empty line, the
    // other leaves nothing.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "72 0 0 72 0 0 cm\n\n/Im Do\n");
    EXPECT_EQ(measure(document), (ResolutionMap{{kImage, 150}}));
    // A Contents value that is neither a stream nor an array gives no bytes.
    EXPECT_TRUE(content::page_content_bytes(document, cos::Object::integer(4)).empty());
}

TEST(InheritedPageResources, ComesFromTheNearestHolder) {
    const std::vector<TestObject> objects = {{4, "", "72 0 0 72 0 0 cm /Im Do"},
                                             {10, image_entries(300, 150), ""}};
    const cos::Document inherited =
        one_page_document("/Contents 4 0 R", objects, "/Resources << /XObject << /Im 10 0 R >> >>");
    EXPECT_EQ(measure(inherited), (ResolutionMap{{kImage, 150}}));
    // The page's own Resources entry is nearest even though it is the number 5. It hides the valid
    // dictionary above it, so no resources are found, /Im cannot be looked up and the map is
    // empty.
    const cos::Document not_a_dictionary = one_page_document(
        "/Contents 4 0 R /Resources 5", objects, "/Resources << /XObject << /Im 10 0 R >> >>");
    EXPECT_FALSE(inherited_page_resources(not_a_dictionary, kPageRef).has_value());
    EXPECT_TRUE(measure(not_a_dictionary).empty());
}

}  // namespace
}  // namespace ts::optimize
