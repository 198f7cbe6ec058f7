/*
 * Builds small PDF sources, copies objects from them into a new target document, and checks both
 * the target and the CopyContext that made the copies. Within a test one context serves all the
 * calls, because its object_map is what turns a second request for a source reference into the
 * copy already made. The context also carries the current depth and the lists of annotations, root
 * fields and groups met on the way, which the later tests read back. The first test goes furthest:
 * it writes a page tree, saves the target and compares rendered pages with the source. The others
 * look at single dictionaries through dict_at.
 */
#include "organize/object_copy.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/open.hpp"
#include "organize/testing/fixture.hpp"
#include "organize/testing/mupdf_gray.hpp"

namespace ts::organize {
namespace {

using testing::open_objects;

cos::Reference ref(std::uint32_t number, std::uint16_t generation = 0) {
    return {number, generation};
}

// The result is only guaranteed until the next call on the same thread, because that call replaces
// the object kept in held. Finish with one dictionary before asking for another. An object that is
// not a dictionary yields the shared empty one, so lookups on it find nothing.
const cos::Dictionary& dict_at(const cos::Document& document, cos::Reference reference) {
    static const cos::Dictionary empty;
    static thread_local cos::SharedObject held;
    held = cos::get_object(document, reference.number);
    return held->as_dict() ? *held->as_dict() : empty;
}

// Two pages sharing inherited resources, a font and a Form XObject, run
// through qpdf so that objects sit in object streams and the contents are
// compressed.
cos::Document qpdf_made_source() {
    const std::string page_a =
        "BT /F1 24 Tf 72 700 Td (Page A) Tj ET 0 0 1 rg 100 100 200 200 re f "
        "q 1 0 0 1 300 400 cm /X1 Do Q";
    const std::string page_b =
        "BT /F1 18 Tf 72 600 Td (Second page) Tj ET q 0.5 0 0 0.5 50 50 cm "
        "/X1 Do Q";
    const std::string form = "0 g 0 0 m 100 0 l 50 80 l f";
    // /Length counts the data alone, without the line break before endstream: the form content
    // above has 27 characters and gets /Length 27.
    const auto stream = [](const std::string& dict, const std::string& data) {
        return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
               "\nendstream";
    };
    // /MediaBox and /Resources stand only on the /Pages node, so a copied page lacks its size,
    // font and form unless the inherited values are brought along. Only the second page is
    // rotated, which makes a mix-up of page attributes visible in the rendering.
    const std::string bytes = testing::build_file({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2,
         "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 612 792] "
         "/Resources << /Font << /F1 5 0 R >> /XObject << /X1 6 0 R >> >> >>"},
        {3, "<< /Type /Page /Parent 2 0 R /Contents 7 0 R >>"},
        {4, "<< /Type /Page /Parent 2 0 R /Contents 8 0 R /Rotate 90 >>"},
        {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        {6, stream("/Type /XObject /Subtype /Form /BBox [0 0 100 80]", form)},
        {7, stream("", page_a)},
        {8, stream("", page_b)},
    });
    const cos::Bytes made = cos::testing::qpdf_transform(
        cos::Bytes(bytes.begin(), bytes.end()), "--object-streams=generate --compress-streams=y");
    return cos::testing::open_pdf(made);
}

TEST(CopyObjects, CopiedPagesPassQpdfAndRenderAsTheSource) {
    const cos::Document source = qpdf_made_source();
    auto source_pages = collect_page_refs(source);
    ASSERT_TRUE(source_pages.has_value());
    ASSERT_EQ(source_pages->size(), 2u);

    cos::Document target = cos::new_document();
    // One context for both pages, so the font and the form that they share are copied once.
    CopyContext context(source);
    std::vector<PageRef> copied;
    for (const PageRef& page : *source_pages) {
        PageRef entry;
        auto reference =
            copy_reference(context, target, page.reference.number, page.reference.generation);
        ASSERT_TRUE(reference.has_value()) << reference.error().message();
        entry.reference = *reference;
        // Inherited values sit on ancestors of the page, not in its own dictionary, so they are
        // copied one by one and handed to write_page_tree beside the page reference.
        for (const auto& [key, value] : page.inherited) {
            auto value_copy = copy_object(context, target, value);
            ASSERT_TRUE(value_copy.has_value());
            entry.inherited.emplace_back(key, std::move(*value_copy));
        }
        copied.push_back(std::move(entry));
    }
    ASSERT_TRUE(write_page_tree(target, copied).has_value());

    // Every stream travels as its encoded bytes.
    for (const auto& [from, to] : context.object_map) {
        const cos::SharedObject original = cos::get_object(source, from.number);
        const cos::SharedObject copy = cos::get_object(target, to.number);
        ASSERT_EQ(original->kind(), copy->kind()) << from.text();
        if (const cos::Stream* stream = original->as_stream()) {
            const auto raw = stream->raw_bytes();
            // The kind check above is what allows as_stream() on the copy to be used without a
            // test of its own.
            const auto copied_raw = copy->as_stream()->raw_bytes();
            // With both ends given, std::equal also fails when the lengths differ.
            EXPECT_TRUE(std::equal(raw.begin(), raw.end(), copied_raw.begin(), copied_raw.end()));
        }
    }

    const cos::Bytes saved = testing::save_and_compare(target);
    auto source_bytes = cos::save_document(source, cos::SaveOptions{});
    ASSERT_TRUE(source_bytes.has_value());
    for (int index = 0; index < 2; ++index) {
        const auto expected = testing::mupdf_gray(*source_bytes, index);
        // Two empty renderings would compare equal, so an empty one has to stop the test here.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(testing::mupdf_gray(saved, index), expected) << "page " << index + 1;
    }
}

// The source has two cycles, 1 to 1 and 1 to 2 to 1, and names object 2 twice from the same
// dictionary. Two source objects must therefore give exactly two map entries.
TEST(CopyObjects, CyclesAndSharedObjectsResolveToOneCopy) {
    const cos::Document source = open_objects({
        {1, "<< /Self 1 0 R /Next 2 0 R /Again 2 0 R >>"},
        {2, "<< /Back 1 0 R >>"},
    });
    cos::Document target = cos::new_document();
    CopyContext context(source);
    auto first = copy_reference(context, target, 1, 0);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->generation, 0);
    const cos::Dictionary& one = dict_at(target, *first);
    EXPECT_EQ(cos::dict_get_ref(one, "Self"), *first);
    const auto second = cos::dict_get_ref(one, "Next");
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(second->number, first->number);
    EXPECT_EQ(cos::dict_get_ref(one, "Again"), second);
    // This call replaces the object that dict_at holds, so the checks that read one have to come
    // before it.
    EXPECT_EQ(cos::dict_get_ref(dict_at(target, *second), "Back"), *first);
    EXPECT_EQ(context.object_map.size(), 2u);
    // Each level entered during the copy has been left again, and the context is ready for another
    // call.
    EXPECT_EQ(context.depth, 0u);
    // Asking again copies nothing more.
    EXPECT_EQ(copy_reference(context, target, 2, 0).value(), *second);
    EXPECT_EQ(context.object_map.size(), 2u);
}

// The map is keyed by number and generation together: 5 0 and 5 1 become two target objects with
// different numbers, both of generation 0.
TEST(CopyObjects, GenerationsAreDistinctKeys) {
    const cos::Document source = open_objects({{1, "<< /A 5 0 R /B 5 1 R >>"}, {5, "(five)"}});
    cos::Document target = cos::new_document();
    CopyContext context(source);
    auto copy = copy_reference(context, target, 1, 0);
    ASSERT_TRUE(copy.has_value());
    const cos::Dictionary& dict = dict_at(target, *copy);
    const auto a = cos::dict_get_ref(dict, "A");
    const auto b = cos::dict_get_ref(dict, "B");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->number, b->number);
    EXPECT_EQ(b->generation, 0);
    EXPECT_EQ(context.object_map.at(ref(5, 1)), *b);
    // The copy made for 5 1 holds the string of object 5, so the generation separates the keys but
    // does not stop the source object from being found.
    EXPECT_EQ(cos::get_object(target, b->number)->as_string()->bytes, "five");
}

// Object 40 does not exist in the source. The /Gone key is kept and points to a real target object
// that is null, rather than being dropped or left with the source number.
TEST(CopyObjects, MissingSourceObjectsCopyAsNullAndTheSourceStaysUnchanged) {
    const cos::Document source = open_objects({{1, "<< /Gone 40 0 R /Keep 1 >>"}});
    // The written form is taken before the copy so that a change made to the source object in
    // place would show in the comparison below.
    const std::string before = cos::testing::written(*cos::get_object(source, 1));
    cos::Document target = cos::new_document();
    CopyContext context(source);
    auto copy = copy_reference(context, target, 1, 0);
    ASSERT_TRUE(copy.has_value());
    const auto gone = cos::dict_get_ref(dict_at(target, *copy), "Gone");
    ASSERT_TRUE(gone.has_value());
    EXPECT_TRUE(cos::get_object(target, gone->number)->is_null());
    EXPECT_EQ(cos::testing::written(*cos::get_object(source, 1)), before);
    EXPECT_TRUE(cos::changed_object_numbers(source).empty());
}

// Wraps the integer 7 in the given number of arrays: 0 gives 7, 2 gives [[7]]. Each pass moves the
// value so far into a new outer array.
cos::Object nested_arrays(std::size_t levels) {
    cos::Object value = cos::Object::integer(7);
    for (std::size_t i = 0; i < levels; ++i) value = cos::Object(cos::Array{std::move(value)});
    return value;
}

// Pins the limit from both sides: 256 arrays around the integer are accepted and 257 are refused.
// The source object plays no part, since the values are passed in directly.
TEST(CopyObjects, NestingLimit) {
    const cos::Document source = open_objects({{1, "<< >>"}});
    cos::Document target = cos::new_document();
    CopyContext context(source);
    EXPECT_TRUE(copy_object(context, target, nested_arrays(256)).has_value());
    auto refused = copy_object(context, target, nested_arrays(257));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), OrganizeError::invalid(
                                   "the pages refer to objects nested more than 256 levels deep"));
    // The depth is also unwound when a copy is refused.
    EXPECT_EQ(context.depth, 0u);
}

// 200 links make 400 levels, above the limit of 256. Counting only references or only dictionaries
// would give about 200 and let the chain pass, so the test shows that both count.
TEST(CopyObjects, ReferenceChainsCountTowardsTheNestingLimit) {
    // Each link is a reference and a dictionary: two levels.
    testing::Objects objects;
    for (std::uint32_t number = 1; number <= 200; ++number) {
        objects.emplace_back(number, "<< /Next " + std::to_string(number + 1) + " 0 R >>");
    }
    const cos::Document source = open_objects(objects);
    cos::Document target = cos::new_document();
    CopyContext context(source);
    auto refused = copy_reference(context, target, 1, 0);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind, OrganizeError::Kind::Invalid);
}

TEST(CopyObjects, AnnotationAndFieldRules) {
    const cos::Document source = open_objects({
        // An annotation by /Type: /P and /StructParent left out, /A and /Dest as written.
        {1,
         "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /P 9 0 R /StructParent 3 "
         "/A << /S /GoTo /D [9 0 R /Fit] >> /Dest 9 0 R /C 8 0 R >>"},
        // An annotation by /Subtype and /Rect, and a root field widget.
        {2, "<< /Subtype /Widget /Rect [0 0 1 1] /FT /Tx /T (name) /P 9 0 R >>"},
        // A kid field and a page: neither is listed, the page keeps /P.
        {3, "<< /FT /Tx /T (kid) /Parent 2 0 R >>"},
        {4, "<< /Type /Page /Subtype /X /Rect [0 0 1 1] /P 8 0 R /StructParent 1 >>"},
        // An annotation nested in an array loses the unrepairable /A and /Dest.
        {5, "[<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /A 9 0 R /Dest [9 0 R /Fit] >>]"},
        {6, "<< /Type /OCG /Name (layer) >>"},
        {8, "[1 0 0]"},
        {9, "<< /Type /Page >>"},
    });
    cos::Document target = cos::new_document();
    CopyContext context(source);
    std::vector<cos::Reference> copies;
    // Copies are stored in the order of the numbers, so copies[n - 1] belongs to source object n.
    // Objects 8 and 9 are not asked for and can enter the map only through a reference.
    for (std::uint32_t number : {1u, 2u, 3u, 4u, 5u, 6u}) {
        auto copy = copy_reference(context, target, number, 0);
        ASSERT_TRUE(copy.has_value()) << number;
        copies.push_back(*copy);
    }
    const cos::Dictionary& link = dict_at(target, copies[0]);
    EXPECT_EQ(cos::dict_get(link, "P"), nullptr);
    EXPECT_EQ(cos::dict_get(link, "StructParent"), nullptr);
    EXPECT_EQ(cos::testing::written(*cos::dict_get(link, "A")), "<</S /GoTo/D [9 0 R /Fit]>>");
    // /Dest still carries the source number of the page, as does the array inside /A. In the
    // target, 9 0 R is therefore not yet a reference to a copied page.
    EXPECT_EQ(cos::dict_get_ref(link, "Dest"), ref(9));
    // An ordinary key such as /C is translated to the number of the copy.
    EXPECT_EQ(cos::dict_get_ref(link, "C"), context.object_map.at(ref(8)));
    // With /P left out and /A and /Dest not followed, nothing pulls page 9 into the target.
    EXPECT_FALSE(context.object_map.contains(ref(9)));

    EXPECT_EQ(cos::dict_get(dict_at(target, copies[1]), "P"), nullptr);
    // Object 4 has the /Subtype and /Rect that mark object 2 as an annotation, but its /Type of
    // /Page takes precedence and both keys survive.
    const cos::Dictionary& page = dict_at(target, copies[3]);
    EXPECT_NE(cos::dict_get(page, "P"), nullptr);
    EXPECT_NE(cos::dict_get(page, "StructParent"), nullptr);

    const cos::SharedObject nested = cos::get_object(target, copies[4].number);
    const cos::Dictionary& nested_link = *nested->as_array()->front().as_dict();
    EXPECT_EQ(cos::dict_get(nested_link, "A"), nullptr);
    EXPECT_EQ(cos::dict_get(nested_link, "Dest"), nullptr);

    // The annotation inside the array of object 5 has no reference of its own and is not listed,
    // although the annotation rules were applied to it.
    EXPECT_EQ(context.annotations, (std::vector<cos::Reference>{copies[0], copies[1]}));
    // Object 3 has /FT as well, but its /Parent makes it a kid, so only object 2 counts as a root
    // field.
    EXPECT_EQ(context.root_fields, std::vector<cos::Reference>{copies[1]});
    EXPECT_EQ(context.groups, (std::vector<CopiedGroup>{{ref(6), copies[5]}}));
}

}  // namespace
}  // namespace ts::organize
