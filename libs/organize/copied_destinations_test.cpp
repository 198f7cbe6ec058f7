#include "organize/copied_destinations.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/open.hpp"
#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

using cos::testing::written;

// Pages 3 and 4 of which only 3 is "copied" (to 900 0 R); named
// destinations in a name tree with kids.
cos::Document linked_source() {
    return testing::open_objects({
        {1, "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 11 0 R >> >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
        {3, "<< /Type /Page /Parent 2 0 R >>"},
        {4, "<< /Type /Page /Parent 2 0 R >>"},
        {11, "<< /Kids [13 0 R 14 0 R] >>"},
        {12, "<< /D [3 0 R /XYZ 0 0 0] >>"},
        {13, "<< /Names [(gone) [4 0 R /Fit] /named [3 0 R /Fit] (byref) 12 0 R] >>"},
        {14, "<< /Names [(tree) [3 0 R /FitH 10] (deep) 15 0 R (deeper) 17 0 R (odd)] >>"},
        {15, "<< /D 16 0 R >>"},
        {16, "[3 0 R /Fit]"},
        {17, "<< /D 18 0 R >>"},
        {18, "<< /D 16 0 R >>"},
        {20, "<< /Length 0 >>\nstream\n\nendstream"},
    });
}

TEST(TranslateDestination, Cases) {
    const cos::Document source = linked_source();
    CopyContext context(source);
    context.page_map.emplace(cos::Reference{3, 0}, cos::Reference{900, 0});
    struct Case {
        cos::Object destination;
        std::string expected;  // "" for none
    };
    const std::vector<Case> cases = {
        {cos::Object(cos::Array{cos::Object(cos::Reference{3, 0}), cos::name_object("Fit")}),
         "[900 0 R /Fit]"},
        {cos::Object(cos::Array{cos::Object(cos::Reference{4, 0}), cos::name_object("Fit")}), ""},
        {cos::Object(cos::Array{cos::Object::integer(0), cos::name_object("Fit")}), ""},
        {cos::Object(cos::Array{}), ""},
        {cos::Object::name("tree"), "[900 0 R /FitH 10]"},
        {cos::Object::string("gone"), ""},
        {cos::Object::string("byref"), "[900 0 R /XYZ 0 0 0]"},
        {cos::Object::string("tree"), "[900 0 R /FitH 10]"},
        {cos::Object::string("missing"), ""},
        // Stored under a name, not a string: never matches.
        {cos::Object::string("named"), ""},
        // Name -> dictionary -> reference -> array: four hops.
        {cos::Object::string("deep"), "[900 0 R /Fit]"},
        {cos::Object::string("deeper"), ""},
        {cos::Object(cos::Reference{16, 0}), "[900 0 R /Fit]"},
        {cos::Object(cos::Reference{20, 0}), ""},
        {cos::Object::integer(3), ""},
    };
    for (const Case& c : cases) {
        const auto translated = translate_destination(context, c.destination);
        const std::string label = written(c.destination);
        if (c.expected.empty()) {
            EXPECT_FALSE(translated.has_value()) << label << " gave " << written(*translated);
        } else {
            ASSERT_TRUE(translated.has_value()) << label;
            EXPECT_EQ(written(*translated), c.expected) << label;
        }
    }
}

TEST(TranslateDestination, CatalogDestsDictionaryWinsOverTheNameTree) {
    const cos::Document source = testing::open_objects({
        {1, "<< /Type /Catalog /Dests << /a [3 0 R /Fit] >> /Names << /Dests 5 0 R >> >>"},
        {3, "<< /Type /Page >>"},
        {5, "<< /Names [(a) [3 0 R /FitH 1] (b) [3 0 R /FitH 2]] >>"},
    });
    ASSERT_TRUE(find_named_destination(source, "a").has_value());
    EXPECT_EQ(written(*find_named_destination(source, "a")), "[3 0 R /Fit]");
    EXPECT_FALSE(find_named_destination(source, "b").has_value());
}

TEST(TranslateDestination, NameTreeDepthLimit) {
    // A chain of single-kid nodes: the key 33 levels below the root is
    // found, one level further is not searched.
    const auto chain = [](std::uint32_t levels) {
        testing::Objects objects{{1, "<< /Type /Catalog /Names << /Dests 100 0 R >> >>"},
                                 {3, "<< /Type /Page >>"}};
        for (std::uint32_t i = 0; i < levels; ++i) {
            objects.emplace_back(100 + i, "<< /Kids [" + std::to_string(101 + i) + " 0 R] >>");
        }
        objects.emplace_back(100 + levels, "<< /Names [(x) [3 0 R /Fit]] >>");
        return testing::open_objects(objects);
    };
    const cos::Document shallow = chain(32);
    const cos::Document deep = chain(33);
    EXPECT_TRUE(find_named_destination(shallow, "x").has_value());
    EXPECT_FALSE(find_named_destination(deep, "x").has_value());
}

TEST(FixCopiedAnnotations, RepairsDestinationsActionsAndPages) {
    testing::Objects objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /Dests << /old [3 0 R /Fit] >> >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
        {3, "<< /Type /Page /Parent 2 0 R >>"},
        {4, "<< /Type /Page /Parent 2 0 R >>"},
        {30, "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Dest [4 0 R /Fit] >>"},
        {31,
         "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Dest (old) "
         "/A << /S /GoTo /D (old) /Next 40 0 R >> >>"},
        {32, "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /A << /S /GoTo /D [4 0 R /Fit] >> >>"},
        {33, "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /A 41 0 R >>"},
        {34, "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /A 42 0 R >>"},
        {40, "<< /S /URI /URI (https://example.org) >>"},
        {41, "<< /S /URI /URI 43 0 R /Extra 44 0 R >>"},
        {42, "7"},
        {43, "(https://example.org/shared)"},
        {44, "(fresh)"},
    };
    const cos::Document source = testing::open_objects(objects);
    cos::Document target = cos::new_document();
    CopyContext context(source);
    context.page_map.emplace(cos::Reference{3, 0}, cos::Reference{1, 0});
    // The shared string was copied before, as with the page it sits on.
    auto shared = copy_reference(context, target, 43, 0);
    ASSERT_TRUE(shared.has_value());
    std::vector<cos::Reference> copies;
    for (std::uint32_t number = 30; number <= 34; ++number) {
        auto copy = copy_reference(context, target, number, 0);
        ASSERT_TRUE(copy.has_value());
        copies.push_back(*copy);
    }
    ASSERT_EQ(context.annotations, copies);
    const cos::Reference new_page{1, 0};
    AnnotationPages pages{{copies[0], new_page}, {copies[1], new_page}};
    const auto map_before = context.object_map;
    ASSERT_TRUE(fix_copied_annotations(context, target, pages).has_value());

    const auto stored = [&](std::size_t i) {
        return written(*cos::get_object(target, copies[i].number));
    };
    EXPECT_EQ(stored(0), "<</Type /Annot/Subtype /Link/Rect [0 0 1 1]/P 1 0 R>>");
    EXPECT_EQ(stored(1),
              "<</Type /Annot/Subtype /Link/Rect [0 0 1 1]/Dest [1 0 R /Fit]"
              "/A <</S /GoTo/D [1 0 R /Fit]>>/P 1 0 R>>");
    EXPECT_EQ(stored(2), "<</Type /Annot/Subtype /Link/Rect [0 0 1 1]>>");
    // The URI action reuses the copied string; what it alone reaches is
    // copied but not remembered.
    const cos::SharedObject uri = cos::get_object(target, copies[3].number);
    const cos::Dictionary& action = *cos::dict_get(*uri->as_dict(), "A")->as_dict();
    EXPECT_EQ(cos::dict_get_ref(action, "URI"), *shared);
    const auto extra = cos::dict_get_ref(action, "Extra");
    ASSERT_TRUE(extra.has_value());
    EXPECT_EQ(cos::get_object(target, extra->number)->as_string()->bytes, "fresh");
    EXPECT_EQ(context.object_map, map_before);
    // An action that is no dictionary would keep source numbers: removed.
    EXPECT_EQ(stored(4), "<</Type /Annot/Subtype /Link/Rect [0 0 1 1]>>");
}

}  // namespace
}  // namespace ts::organize
