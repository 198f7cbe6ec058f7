/*
 * Builds small documents from object texts, runs the two registration functions on them and
 * compares the written catalog, form or /OCProperties with exact strings, so key and array order
 * are part of the expected result. The failure test also compares the changed object numbers, to
 * show that a refused call leaves no trace.
 */
#include "organize/copied_form_and_layers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/open.hpp"
#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

using cos::testing::written;

// Dereferences the trailer's root reference directly, so the document must have a /Root.
std::string catalog_text(const cos::Document& document) {
    return written(*cos::get_object(document, cos::trailer_root_ref(document.trailer)->number));
}

std::string object_text(const cos::Document& document, std::uint32_t number) {
    return written(*cos::get_object(document, number));
}

TEST(AddFieldsToAcroform, Cases) {
    struct Case {
        std::string name;
        testing::Objects objects;
        std::string catalog;  // after, "" when unchanged
        std::uint32_t form;   // the object holding the form afterwards
        std::string form_text;
    };
    const std::vector<Case> cases = {
        {"no form: a new indirect one",
         {{1, "<< /Type /Catalog >>"}},
         "<</Type /Catalog/AcroForm 2 0 R>>",
         2,
         "<</Fields [7 0 R 8 0 R]>>"},
        {"direct form moves into an object, keeping its entries",
         {{1, "<< /Type /Catalog /AcroForm << /DA (x) /Fields [5 0 R] >> >>"}},
         "<</Type /Catalog/AcroForm 2 0 R>>",
         2,
         "<</DA (x)/Fields [5 0 R 7 0 R 8 0 R]>>"},
        {"indirect form with indirect fields; listed roots not repeated",
         {{1, "<< /Type /Catalog /AcroForm 3 0 R >>"},
          {3, "<< /Fields 4 0 R /NeedAppearances true >>"},
          {4, "[8 0 R]"}},
         "",
         3,
         "<</Fields [8 0 R 7 0 R]/NeedAppearances true>>"},
    };
    // 7 0 R comes twice and must land once. In the third case 8 0 R is already listed, so 7 0 R
    // alone is appended after it: [8 0 R 7 0 R].
    const std::vector<cos::Reference> roots = {{7, 0}, {8, 0}, {7, 0}};
    for (const Case& c : cases) {
        cos::Document target = testing::open_objects(c.objects);
        const std::string before = catalog_text(target);
        ASSERT_TRUE(add_fields_to_acroform(target, roots).has_value()) << c.name;
        EXPECT_EQ(catalog_text(target), c.catalog.empty() ? before : c.catalog) << c.name;
        EXPECT_EQ(object_text(target, c.form), c.form_text) << c.name;
    }
}

// The empty list must succeed even without a /Root, while a non-empty one needs the catalog and
// fails.
TEST(AddFieldsToAcroform, EmptyListTouchesNothingAndMissingCatalogFails) {
    cos::Document without_catalog = cos::new_document();
    cos::dict_remove(without_catalog.trailer, "Root");
    // Taken after /Root is removed, so the final comparison sees what the calls themselves
    // changed.
    const auto before = cos::changed_object_numbers(without_catalog);
    EXPECT_TRUE(add_fields_to_acroform(without_catalog, {}).has_value());
    const std::vector<cos::Reference> roots = {{7, 0}};
    EXPECT_EQ(add_fields_to_acroform(without_catalog, roots).error(),
              OrganizeError::no_page_tree());
    const std::vector<CopiedGroup> groups = {{{5, 0}, {7, 0}}};
    EXPECT_EQ(merge_optional_content(without_catalog, without_catalog, groups).error(),
              OrganizeError::no_page_tree());
    EXPECT_EQ(cos::changed_object_numbers(without_catalog), before);
}

TEST(MergeOptionalContent, GroupsLandOnOrOffAsInTheSource) {
    const cos::Document source = testing::open_objects({
        {1, "<< /Type /Catalog /OCProperties 2 0 R >>"},
        {2, "<< /OCGs [5 0 R 6 0 R 6 1 R] /D << /OFF 3 0 R >> >>"},
        {3, "[6 0 R]"},
    });
    // Each pair gives the group in the source, then its copy in the target. /OFF lists 6 0 R but
    // not 6 1 R, so 21 goes off and 22 on: the generation counts. The repeated last pair must add
    // nothing.
    const std::vector<CopiedGroup> groups = {
        {{5, 0}, {20, 0}}, {{6, 0}, {21, 0}}, {{6, 1}, {22, 0}}, {{5, 0}, {20, 0}}};

    cos::Document fresh = testing::open_objects({{1, "<< /Type /Catalog >>"}});
    ASSERT_TRUE(merge_optional_content(fresh, source, groups).has_value());
    EXPECT_EQ(catalog_text(fresh),
              "<</Type /Catalog/OCProperties <</OCGs [20 0 R 21 0 R 22 0 R]/D <</ON [20 0 R 22 0 R]"
              "/OFF [21 0 R]/Order [20 0 R 21 0 R 22 0 R]>>>>>>");

    // Indirect properties stay indirect; an indirect /D comes back direct;
    // a group already listed is skipped.
    cos::Document target = testing::open_objects({
        {1, "<< /Type /Catalog /OCProperties 4 0 R >>"},
        {4, "<< /OCGs [21 0 R] /D 5 0 R /Extra 1 >>"},
        {5, "<< /Name (x) /ON [21 0 R] >>"},
    });
    const std::string before = catalog_text(target);
    // Group 21 is already listed and on in the target; it stays on although its source group 6 0 R
    // is off, and it is not added to the new /Order.
    ASSERT_TRUE(merge_optional_content(target, source, groups).has_value());
    EXPECT_EQ(catalog_text(target), before);
    EXPECT_EQ(object_text(target, 4),
              "<</OCGs [21 0 R 20 0 R 22 0 R]/D <</Name (x)/ON [21 0 R 20 0 R 22 0 R]/OFF []"
              "/Order [20 0 R 22 0 R]>>/Extra 1>>");
}

}  // namespace
}  // namespace ts::organize
