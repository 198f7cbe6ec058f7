/*
 * Runs copy_objects_with_map on small documents built in memory and checks the result twice: by
 * looking up objects in the target, and by passing it to save_and_compare. One shared source has a
 * form field, a named link and a layer; the other tests use lettered pages or objects listed in
 * place. The cases cover rendering, field renaming, repeated pages, odd annotation lists, merged
 * resources and input that must be refused.
 */
#include "organize/page_copy.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/open.hpp"
#include "organize/testing/fixture.hpp"
#include "organize/testing/mupdf_gray.hpp"

namespace ts::organize {
namespace {

using cos::testing::written;

// Length is taken from the data, so a stream can be edited without recounting: "0 g 0 0 50 50 re
// f" gives 18. The line break before endstream is not part of it.
std::string sized_stream(const std::string& dict, const std::string& data) {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

// Two pages inheriting their resources from an intermediate node; a text field "Name" with a widget
// on each page, a link on page one to the named destination "two", and a layer that is off by
// default. Run through qpdf so that objects sit in object streams.
cos::Document form_source() {
    // Both pages draw form 6 and both widgets use appearance 24, so the copy meets shared objects.
    // MediaBox sits on the root node and Resources on the node below it, which means neither page
    // renders properly unless values from two levels travel with it.
    const std::string bytes = testing::build_file({
        {1,
         "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [20 0 R] >> "
         "/Names << /Dests << /Names [(two) [5 0 R /Fit]] >> >> "
         "/OCProperties << /OCGs [30 0 R] /D << /OFF [30 0 R] >> >> >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 2 /MediaBox [0 0 300 300] >>"},
        {3,
         "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /Resources << "
         "/XObject << /X1 6 0 R >> /Font << /F1 7 0 R >> /Properties << /L 30 0 R >> >> >>"},
        {4, "<< /Type /Page /Parent 3 0 R /Contents 8 0 R /Annots [21 0 R 23 0 R] /B [] >>"},
        {5, "<< /Type /Page /Parent 3 0 R /Contents 9 0 R /Annots [22 0 R] /Rotate 90 >>"},
        {6, sized_stream("/Type /XObject /Subtype /Form /BBox [0 0 50 50]", "0 g 0 0 50 50 re f")},
        {7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        {8, sized_stream("",
                         "BT /F1 20 Tf 20 250 Td (One) Tj ET /X1 Do "
                         "/OC /L BDC 1 0 0 rg 100 100 50 50 re f EMC")},
        {9, sized_stream("", "BT /F1 20 Tf 20 250 Td (Two) Tj ET q 1 0 0 1 100 0 cm /X1 Do Q")},
        {20, "<< /FT /Tx /T (Name) /Kids [21 0 R 22 0 R] >>"},
        {21,
         "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [10 10 110 40] /P 4 0 R "
         "/AP << /N 24 0 R >> >>"},
        {22,
         "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /Rect [10 10 110 40] /P 5 0 R "
         "/AP << /N 24 0 R >> >>"},
        {23, "<< /Type /Annot /Subtype /Link /Rect [0 0 20 20] /Dest (two) /P 4 0 R >>"},
        {24,
         sized_stream("/Type /XObject /Subtype /Form /BBox [0 0 100 30]", "0.5 g 0 0 100 30 re f")},
        {30, "<< /Type /OCG /Name (Layer) >>"},
    });
    return cos::testing::open_pdf(cos::testing::qpdf_transform(
        cos::Bytes(bytes.begin(), bytes.end()), "--object-streams=generate --compress-streams=y"));
}

const cos::Dictionary& object_dict(const cos::Document& document, cos::Reference reference) {
    // Keeps only the object of the latest call alive. The returned reference should be used before
    // the next call on the same thread; a test that needs two dictionaries side by side stores
    // them by value.
    static thread_local cos::SharedObject held;
    held = cos::get_object(document, reference.number);
    return *held->as_dict();
}

// Returned by value, so the catalog can be kept across further object_dict calls.
cos::Dictionary target_catalog(const cos::Document& document) {
    return object_dict(document, *cos::trailer_root_ref(document.trailer));
}

TEST(CopyPages, AllPagesOfAFormFileRenderAsTheSourceAndKeepTheirLinks) {
    const cos::Document source = form_source();
    cos::Document target = cos::new_document();
    const std::vector<std::uint64_t> indices = {0, 1};
    auto copy = copy_objects_with_map(target, source, indices, 0, true);
    ASSERT_TRUE(copy.has_value()) << copy.error().message();
    ASSERT_EQ(copy->new_pages.size(), 2u);

    const cos::Bytes saved = testing::save_and_compare(target);
    // The renderer takes bytes, so the source is saved as well and both sides go through the same
    // path.
    auto source_bytes = cos::save_document(source, cos::SaveOptions{});
    ASSERT_TRUE(source_bytes.has_value());
    for (int index = 0; index < 2; ++index) {
        const auto expected = testing::mupdf_gray(*source_bytes, index);
        // Without this check, two failed renderings that both came back empty would compare as
        // equal.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(testing::mupdf_gray(saved, index), expected) << "page " << index + 1;
    }

    // The named link now points at the second new page explicitly, and every
    // annotation knows its new page.
    const cos::Dictionary& page_one = object_dict(target, copy->new_pages[0]);
    // The source page does have this key, as an empty array, so its absence shows that it was left
    // out on purpose.
    EXPECT_EQ(cos::dict_get(page_one, "B"), nullptr);
    const cos::Array& annots = *cos::dict_get(page_one, "Annots")->as_array();
    // The order of the source list is kept: the widget first, the link second.
    ASSERT_EQ(annots.size(), 2u);
    const cos::Dictionary& link = object_dict(target, *annots[1].as_ref());
    // The source link says (two), a name defined only in the source's catalog. It has to become an
    // array that starts with the copy of source page 5 0 R.
    EXPECT_EQ(written(*cos::dict_get(link, "Dest")), "[" + copy->new_pages[1].text() + " /Fit]");
    EXPECT_EQ(cos::dict_get_ref(link, "P"), copy->new_pages[0]);

    // The field is registered once; the layer stays off by default.
    const cos::Dictionary catalog = target_catalog(target);
    const auto form = cos::resolve_dict(target, *cos::dict_get(catalog, "AcroForm"));
    ASSERT_TRUE(form.has_value());
    // Both pages bring in a widget of field 20, yet that field must be listed once and not once
    // per page.
    EXPECT_EQ(cos::dict_get(*form, "Fields")->as_array()->size(), 1u);
    const auto properties = cos::resolve_dict(target, *cos::dict_get(catalog, "OCProperties"));
    ASSERT_TRUE(properties.has_value());
    const cos::Dictionary& defaults = *cos::dict_get(*properties, "D")->as_dict();
    EXPECT_EQ(cos::dict_get(defaults, "OFF")->as_array()->size(), 1u);
    EXPECT_TRUE(cos::dict_get(defaults, "ON")->as_array()->empty());
}

TEST(CopyPages, CopiedFieldsClashWithTheTargetsAndAreRenamed) {
    const cos::Document source = form_source();
    cos::Document target = cos::new_document();
    const std::vector<std::uint64_t> first = {0};
    ASSERT_TRUE(copy_objects_with_map(target, source, first, 0, true).has_value());
    // Position 5 lies past the single page in the target, so this copy goes to the end.
    auto again = copy_objects_with_map(target, source, first, 5, false);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->renamed_fields, (std::vector<FieldNamePair>{{"Name", "Name-1"}}));
    // By now the target holds Name and Name-1, so the next free name is Name-2.
    auto third = copy_objects_with_map(target, source, first, 0, false);
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->renamed_fields, (std::vector<FieldNamePair>{{"Name", "Name-2"}}));
    // Inserted at the front; the one past the end was appended.
    auto pages = collect_page_refs(target);
    ASSERT_TRUE(pages.has_value());
    ASSERT_EQ(pages->size(), 3u);
    // The pages now stand as third, first, again: position 0 pushed the other two back.
    EXPECT_EQ((*pages)[0].reference, third->new_pages[0]);
    EXPECT_EQ((*pages)[2].reference, again->new_pages[0]);
    testing::save_and_compare(target);
}

TEST(CopyPages, APageCopiedTwiceSharesContentButNotAnnotations) {
    const cos::Document source = form_source();
    cos::Document target = cos::new_document();
    // The same index twice asks for two new pages from one source page.
    const std::vector<std::uint64_t> indices = {0, 0};
    auto copy = copy_objects_with_map(target, source, indices, 0, true);
    ASSERT_TRUE(copy.has_value());
    ASSERT_EQ(copy->new_pages.size(), 2u);
    EXPECT_NE(copy->new_pages[0], copy->new_pages[1]);
    // Both pages are copied out of object_dict, because the second call replaces the object the
    // first one returned from.
    const cos::Dictionary first = object_dict(target, copy->new_pages[0]);
    const cos::Dictionary second = object_dict(target, copy->new_pages[1]);
    EXPECT_EQ(cos::dict_get_ref(first, "Contents"), cos::dict_get_ref(second, "Contents"));
    const cos::Array& first_annots = *cos::dict_get(first, "Annots")->as_array();
    const cos::Array& second_annots = *cos::dict_get(second, "Annots")->as_array();
    ASSERT_EQ(second_annots.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Holds for the widget and for the link alike: each has its own object on each copy.
        EXPECT_NE(*first_annots[i].as_ref(), *second_annots[i].as_ref()) << i;
    }
    // The second widget joins the one copied field.
    const auto form = cos::resolve_dict(target, *cos::dict_get(target_catalog(target), "AcroForm"));
    ASSERT_TRUE(form.has_value());
    const cos::Reference field = *cos::dict_get(*form, "Fields")->as_array()->front().as_ref();
    const cos::Array& kids = *cos::dict_get(object_dict(target, field), "Kids")->as_array();
    // Field 20 brings both of its kids along, although page two is not copied. The repeated page
    // then adds a third, at the end of the list.
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(*kids[2].as_ref(), *second_annots[0].as_ref());
    EXPECT_EQ(cos::dict_get_ref(object_dict(target, *second_annots[0].as_ref()), "Parent"), field);
    // A source page chosen twice is mapped to its first copy.
    EXPECT_EQ(copy->page_map.at(collect_page_refs(source)->front().reference), copy->new_pages[0]);
    testing::save_and_compare(target);
}

TEST(CopyPages, AnnotationListsAndResources) {
    // Page 3 has resources of its own that must be completed, page 4 has none and takes the root
    // node's. Their annotation lists are a mixed array and a value that is no array at all.
    const cos::Document source = testing::open_objects({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2,
         "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 10 10] "
         "/Resources << /Font << /A 8 0 R /B 9 0 R >> /XObject 7 0 R >> >>"},
        // Own /Font B wins over the ancestor's; A and /XObject are added.
        {3,
         "<< /Type /Page /Parent 2 0 R /Annots 5 0 R /Thumb 9 0 R /PieceInfo << >> "
         "/StructParents 1 /Resources << /Font << /B 10 0 R >> >> >>"},
        {4, "<< /Type /Page /Parent 2 0 R /Annots 6 0 R >>"},
        {5, "[<< /Subtype /Text /Rect [0 0 1 1] >> 7 null]"},
        {6, "(not an array)"},
        {7, "<< >>"},
        {8, "<< /Type /Font /N (a) >>"},
        {9, "<< /Type /Font /N (b) >>"},
        {10, "<< /Type /Font /N (own) >>"},
    });
    cos::Document target = cos::new_document();
    const std::vector<std::uint64_t> indices = {0, 1};
    auto copy = copy_objects_with_map(target, source, indices, 9, true);
    ASSERT_TRUE(copy.has_value());
    const cos::Dictionary first = object_dict(target, copy->new_pages[0]);
    for (const char* gone : {"Thumb", "PieceInfo", "StructParents"}) {
        EXPECT_EQ(cos::dict_get(first, gone), nullptr) << gone;
    }
    const cos::Array& annots = *cos::dict_get(first, "Annots")->as_array();
    // Of the dictionary, the number and null, only the dictionary is an annotation.
    ASSERT_EQ(annots.size(), 1u);
    // The annotation was written inside the list and had no P. It is now an object that names its
    // new page.
    EXPECT_EQ(cos::dict_get_ref(object_dict(target, *annots[0].as_ref()), "P"), copy->new_pages[0]);
    const cos::Dictionary& resources = *cos::dict_get(first, "Resources")->as_dict();
    const cos::Dictionary& fonts = *cos::dict_get(resources, "Font")->as_dict();
    // The N strings tell the fonts apart, so the test can see which source object a font key led
    // to.
    const auto font_name = [&](std::string_view key) {
        return cos::dict_string_bytes(target, object_dict(target, *cos::dict_get_ref(fonts, key)),
                                      "N");
    };
    EXPECT_EQ(font_name("A"), "a");
    // The page's own object 10 is kept, and not object 9, which the ancestor lists under the same
    // key.
    EXPECT_EQ(font_name("B"), "own");
    EXPECT_NE(cos::dict_get(resources, "XObject"), nullptr);
    const cos::Dictionary second = object_dict(target, copy->new_pages[1]);
    // The string in place of an annotation list turns into an empty array.
    EXPECT_TRUE(cos::dict_get(second, "Annots")->as_array()->empty());
    // This page goes through the inherited values and not the merge, since it had no Resources to
    // complete.
    EXPECT_NE(cos::dict_get(second, "Resources"), nullptr);
    testing::save_and_compare(target);
}

// A catalog entry of the target naming an object that is gone (a deleted
// outline) is no reason to refuse the pages.
TEST(CopyPages, ADanglingCatalogReferenceInTheTargetIsSkipped) {
    const cos::Document source = testing::lettered_pages("AB");
    cos::Document target = testing::lettered_with("XY", "/Outlines 67 0 R /PageLabels 68 0 R");
    const std::vector<std::uint64_t> indices = {0, 1};
    auto copy = copy_objects_with_map(target, source, indices, 1, false);
    ASSERT_TRUE(copy.has_value()) << copy.error().message();
    // The two pages go in before position 1, between X and Y.
    EXPECT_EQ(testing::page_letters(target), "XABY");
    testing::save_and_compare(target);
}

TEST(CopyPages, AnIndexPastTheEndFailsBeforeAnythingIsWritten) {
    const cos::Document source = testing::lettered_pages("AB");
    cos::Document target = cos::new_document();
    const auto before = cos::changed_object_numbers(target);
    // Index 0 is valid and comes first, so the test would catch a version that copies pages while
    // it is still checking the list.
    const std::vector<std::uint64_t> indices = {0, 2};
    auto copy = copy_objects_with_map(target, source, indices, 0, true);
    ASSERT_FALSE(copy.has_value());
    // Indices count from zero, the message from one: index 2 is page 3.
    EXPECT_EQ(copy.error().message(), "page 3 does not exist");
    EXPECT_EQ(cos::changed_object_numbers(target), before);
}

}  // namespace
}  // namespace ts::organize
