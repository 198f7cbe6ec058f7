/*
 * Checks which resource names survive when objects are declared removed, using small documents
 * built from object text. Most tests start from `two_pages`, call `rewrite_page_resources` and
 * then read the resource dictionaries back. "Removed" here only means passed as an argument: the
 * objects stay in the file, so a name can vanish only through the pruning itself.
 * `changed_objects` shows whether anything was written back.
 */
#include "redact/shared_resources.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "redact/testing/interpreter_run.hpp"

namespace ts::redact {
namespace {

using testing::ExtraObject;
using testing::open_objects;
using testing::stream_body;

const std::string kImage = stream_body("/Subtype /Image /Width 1 /Height 1", "x");

// Root 2 with `resources`, pages 3 and 4 drawing `page3` and `page4`
// (objects 13 and 14); more objects from 20.
std::vector<ExtraObject> two_pages(std::string_view resources, std::string_view page3,
                                   std::string_view page4, std::vector<ExtraObject> more = {}) {
    // Tests replace bodies by index, so the order matters: index 1 is object 2, the root node, and
    // indexes 2 and 3 are pages 3 and 4. Neither page has /Resources here, so both inherit from
    // object 2.
    std::vector<ExtraObject> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2,
         fmt::format("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /Resources {} >>", resources)},
        {3, "<< /Type /Page /Parent 2 0 R /Contents 13 0 R >>"},
        {4, "<< /Type /Page /Parent 2 0 R /Contents 14 0 R >>"},
        {13, stream_body("", page3)},
        {14, stream_body("", page4)},
        {20, kImage}};
    std::ranges::move(more, std::back_inserter(objects));
    return objects;
}

// Reads the node with `as_dict`, so it fits page-tree nodes and not forms, which are streams. A
// missing /Resources is recorded as a failure and gives an empty dictionary.
cos::Dictionary resources_of(const cos::Document& document, std::uint32_t holder) {
    const cos::SharedObject node = cos::get_object(document, holder);
    const cos::Object* resources = dict_get(*node->as_dict(), "Resources");
    EXPECT_NE(resources, nullptr);
    return resources ? *cos::resolve_dict(document, *resources) : cos::Dictionary{};
}

// A missing key and an empty dictionary both come back empty; a test that needs to tell them apart
// has to look at the resources directly.
cos::Dictionary sub(const cos::Document& document, std::uint32_t holder, std::string_view key) {
    const cos::Dictionary resources = resources_of(document, holder);
    const cos::Object* value = dict_get(resources, key);
    return value ? *cos::resolve_dict(document, *value) : cos::Dictionary{};
}

// Object 20, generation 0: the image that `two_pages` adds to every document.
const std::vector<ObjectId> kRemovedImage{{20, 0}};

TEST(SharedResources, NothingRemovedReadsNothing) {
    cos::Document document = open_objects(two_pages("<< >>", "", ""));
    EXPECT_TRUE(rewrite_page_resources(document, {}, {}).has_value());
    EXPECT_TRUE(document.changed_objects.empty());
}

// Page 3 has no content and page 4 draws /Im1. One page of the holder is enough to keep the name
// for both.
TEST(SharedResources, InheritedImageStaysWhileAnotherPageDrawsIt) {
    cos::Document document =
        open_objects(two_pages("<< /XObject << /Im1 20 0 R /Keep 21 0 R >> >>", "", "/Im1 Do"));
    ASSERT_TRUE(rewrite_page_resources(document, kRemovedImage, {}).has_value());
    EXPECT_TRUE(dict_contains(sub(document, 2, "XObject"), "Im1"));
    EXPECT_TRUE(document.changed_objects.empty());  // nothing to write back

    // Same resources, but now no page draws /Im1. /Keep stays, and would even if undrawn, because
    // object 21 is not among the removed ones.
    cos::Document undrawn =
        open_objects(two_pages("<< /XObject << /Im1 20 0 R /Keep 21 0 R >> >>", "", "/Keep Do"));
    ASSERT_TRUE(rewrite_page_resources(undrawn, kRemovedImage, {}).has_value());
    EXPECT_FALSE(dict_contains(sub(undrawn, 2, "XObject"), "Im1"));
    EXPECT_TRUE(dict_contains(sub(undrawn, 2, "XObject"), "Keep"));
    // Checked without resolving a reference: the rewritten node holds its /Resources as a direct
    // dictionary.
    EXPECT_NE(dict_get(*cos::get_object(undrawn, 2)->as_dict(), "Resources")->as_dict(), nullptr);
}

// Both forms draw /Im1, but the name means different things. Form 21 has no /Resources, so it
// looks the name up in the page's; form 22 finds it in its own.
TEST(SharedResources, UseInsideFormsCountsOnlyForInheritingForms) {
    const std::string resources = "<< /XObject << /Im1 20 0 R /In 21 0 R /Own 22 0 R >> >>";
    const std::vector<ExtraObject> forms = {
        {21, stream_body("/Subtype /Form", "/Im1 Do")},
        {22, stream_body("/Subtype /Form /Resources << /XObject << /Im1 20 0 R >> >>", "/Im1 Do")}};
    cos::Document inheriting = open_objects(two_pages(resources, "/In Do", "", forms));
    ASSERT_TRUE(rewrite_page_resources(inheriting, kRemovedImage, {}).has_value());
    EXPECT_TRUE(dict_contains(sub(inheriting, 2, "XObject"), "Im1"));

    // The holder's entry goes although form 22 still draws the same image, because that form never
    // looks at the holder's entry.
    cos::Document own = open_objects(two_pages(resources, "/Own Do", "", forms));
    ASSERT_TRUE(rewrite_page_resources(own, kRemovedImage, {}).has_value());
    EXPECT_FALSE(dict_contains(sub(own, 2, "XObject"), "Im1"));
}

// Builds a chain of forms N0 to N12, objects 30 to 42, each drawing the next and the last drawing
// /Im1. None has its own /Resources, so the use at the end counts for the page, provided the
// search gets that far.
TEST(SharedResources, ThirteenInheritingFormsDeepCannotBeVerified) {
    std::vector<ExtraObject> forms;
    std::string names;
    for (int i = 0; i < 13; ++i) {
        const std::string content = i == 12 ? "/Im1 Do" : fmt::format("/N{} Do", i + 1);
        forms.push_back(
            {static_cast<std::uint32_t>(30 + i), stream_body("/Subtype /Form", content)});
        names += fmt::format("/N{} {} 0 R ", i, 30 + i);
    }
    // Tests both sides of the nesting limit. Depth 12 enters at N1 (13 - 12) and passes through N1
    // to N12; depth 13 enters at N0 and passes through all thirteen.
    for (const int depth : {12, 13}) {
        // Page 3 enters the chain at the level that leaves `depth` forms.
        cos::Document document =
            open_objects(two_pages("<< /XObject << /Im1 20 0 R " + names + ">> >>",
                                   fmt::format("/N{} Do", 13 - depth), "", forms));
        const auto result = rewrite_page_resources(document, kRemovedImage, {});
        if (depth == 12) {
            EXPECT_TRUE(result.has_value());
            EXPECT_TRUE(dict_contains(sub(document, 2, "XObject"), "Im1"));
        } else {
            // One level more and the use can be neither confirmed nor ruled out, so an error is
            // expected and not a guess.
            EXPECT_EQ(result, std::unexpected(RedactError(RedactError::NotVerified{1})));
        }
    }
}

// Both pages get their own /Resources, so node 2 is a holder with no pages. Nothing can draw
// through it, and its /Im1 goes even though the text "/Im1 Do" is in both pages.
TEST(SharedResources, NodeWhosePagesAllHaveOwnResourcesLosesCandidates) {
    std::vector<ExtraObject> objects =
        two_pages("<< /XObject << /Im1 20 0 R >> >>", "/Im1 Do", "/Im1 Do");
    objects[2].body =
        "<< /Type /Page /Parent 2 0 R /Contents 13 0 R /Resources << /XObject << /Im1 20 0 R >> >> "
        ">>";
    objects[3].body = "<< /Type /Page /Parent 2 0 R /Contents 14 0 R /Resources << >> >>";
    cos::Document document = open_objects(objects);
    ASSERT_TRUE(rewrite_page_resources(document, kRemovedImage, {}).has_value());
    EXPECT_TRUE(sub(document, 2, "XObject").empty());
    EXPECT_TRUE(dict_contains(sub(document, 3, "XObject"), "Im1"));  // page 3 still draws it
}

// Both pages point at the same resources in object 40 but use different names: page 3 has no
// content, and page 4 marks content with /oc2. They must end up with different dictionaries.
TEST(SharedResources, SharedIndirectResourcesGetOwnCopiesPerHolder) {
    std::vector<ExtraObject> objects = two_pages("<< >>", "", "/Span /oc2 BDC EMC");
    objects[1].body = "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>";
    objects[2].body = "<< /Type /Page /Parent 2 0 R /Contents 13 0 R /Resources 40 0 R >>";
    objects[3].body = "<< /Type /Page /Parent 2 0 R /Contents 14 0 R /Resources 40 0 R >>";
    objects.push_back({40, "<< /Properties << /oc1 41 0 R /oc2 41 0 R /d << /A 1 /B 2 >> >> >>"});
    objects.push_back({41, "<< /Type /OCG >>"});
    cos::Document document = open_objects(objects);
    // One removed value is a reference, matching /oc1 and /oc2, the other a direct dictionary,
    // matching /d. All three names are therefore candidates on each page.
    const std::vector<cos::Object> removed = {cos::Object(cos::Reference{41, 0}),
                                              testing::parse_text_object("<< /A 1 /B 2 >>")};
    ASSERT_TRUE(rewrite_page_resources(document, {}, removed).has_value());
    // The shared object is left alone; the pruned copies are stored in pages 3 and 4.
    EXPECT_FALSE(document.changed_objects.contains(40));
    EXPECT_TRUE(sub(document, 3, "Properties").empty());  // every entry went
    // The emptied /Properties key goes as well, which the check above cannot show by itself.
    EXPECT_FALSE(dict_contains(resources_of(document, 3), "Properties"));
    const cos::Dictionary page4 = sub(document, 4, "Properties");
    EXPECT_TRUE(dict_contains(page4, "oc2"));
    EXPECT_FALSE(dict_contains(page4, "oc1"));
    EXPECT_FALSE(dict_contains(page4, "d"));

    // A direct value in another order is not the removed one.
    cos::Document reordered = open_objects(objects);
    // Same keys and values as /d, but in a different order. Nothing matches, so nothing may be
    // written.
    const std::vector<cos::Object> other = {testing::parse_text_object("<< /B 2 /A 1 >>")};
    ASSERT_TRUE(rewrite_page_resources(reordered, {}, other).has_value());
    EXPECT_TRUE(reordered.changed_objects.empty());
}

// Object 41 is named /oc1 in three places: the root's resources and those of forms 21 and 22. Each
// is judged by its own content, so the page's marked content around both forms does not keep the
// entry in form 21, which marks nothing.
TEST(SharedResources, FormsWithOwnResourcesArePrunedByTheirOwnContent) {
    const std::vector<ExtraObject> forms = {
        {21, stream_body("/Subtype /Form /Resources << /Properties << /oc1 41 0 R >> >>", "0 0 m")},
        {22, stream_body("/Subtype /Form /Resources << /Properties << /oc1 41 0 R >> >>",
                         "/OC /oc1 BDC EMC")},
        {41, "<< /Type /OCG >>"}};
    cos::Document document = open_objects(
        two_pages("<< /XObject << /A 21 0 R /B 22 0 R >> /Properties << /oc1 41 0 R >> >>",
                  "/OC /oc1 BDC /A Do /B Do EMC", "", forms));
    const std::vector<cos::Object> removed = {cos::Object(cos::Reference{41, 0})};
    ASSERT_TRUE(rewrite_page_resources(document, {}, removed).has_value());
    EXPECT_TRUE(dict_contains(sub(document, 2, "Properties"), "oc1"));  // the page marks it
    // Forms are streams, so their dictionary is read through `as_stream` here and not with the
    // helpers above.
    const auto form_properties = [&](std::uint32_t number) {
        const cos::SharedObject form = cos::get_object(document, number);
        const cos::Dictionary resources =
            *cos::resolve_dict(document, *dict_get(form->as_stream()->dict, "Resources"));
        return dict_contains(resources, "Properties");
    };
    EXPECT_FALSE(form_properties(21));
    EXPECT_TRUE(form_properties(22));
}

// Page 4 has its own /Resources and page 3 does not, so page 3 falls to root node 2 and page 4 is
// its own holder.
TEST(SharedResources, HoldersInWalkOrder) {
    std::vector<ExtraObject> objects = two_pages("<< >>", "", "");
    objects[3].body = "<< /Type /Page /Parent 2 0 R /Resources << >> >>";
    cos::Document document = open_objects(objects);
    const std::vector<HolderPages> holders = resource_holders(document);
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0].holder, (ObjectId{2, 0}));
    // Kids are pushed in order, so the last one is walked first.
    EXPECT_EQ(holders[1].holder, (ObjectId{4, 0}));
    // Page 3 is walked after page 4 yet still joins holder 0, because it carries the index it got
    // from its parent.
    EXPECT_EQ(holders[0].pages, (std::vector<ObjectId>{{3, 0}}));
    EXPECT_EQ(holders[1].pages, (std::vector<ObjectId>{{4, 0}}));
}

}  // namespace
}  // namespace ts::redact
