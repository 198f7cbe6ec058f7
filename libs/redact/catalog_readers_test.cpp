/*
 * Checks the catalog readers on small documents built from object source text. The tests cover
 * which groups count as hidden, which catalog shapes are refused, and what the rewrite writes out.
 * Expected results are compared as object numbers or as serialized text, so both order and
 * repetition matter.
 */
#include "redact/catalog_readers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/testing/save_oracle.hpp"
#include "redact/testing/mark_files.hpp"

namespace ts::redact {
namespace {

// Groups a, b, c are objects 10, 11, 12; d (13) is no group of the file.
cos::Document with_properties(const std::string& properties) {
    // Objects 20 and 21 exist for the case that reaches its group array and configuration through
    // references; the other cases leave them unused.
    return testing::open_objects({{1, "<< /Type /Catalog /OCProperties " + properties + " >>"},
                                  {10, "<< /Type /OCG /Name (a) >>"},
                                  {11, "<< /Type /OCG /Name (b) >>"},
                                  {12, "<< /Type /OCG /Name (c) >>"},
                                  {13, "<< /Type /OCG /Name (d) >>"},
                                  {20, "[10 0 R 11 0 R 12 0 R]"},
                                  {21, "<< /BaseState /OFF /ON [11 0 R] >>"}});
}

// Drops the generations, which lets the expected lists be plain integers.
std::vector<std::uint32_t> numbers(const std::vector<ObjectId>& ids) {
    std::vector<std::uint32_t> out;
    for (const ObjectId& id : ids) out.push_back(id.number);
    return out;
}

TEST(DefaultHiddenGroups, FollowBaseStateOnAndOffWithinTheGroups) {
    struct Case {
        std::string name;
        std::string properties;
        std::vector<std::uint32_t> hidden;
    };
    // Two cases are easy to misread. In "groups not an array", 10 0 R resolves to a dictionary, so
    // the group list is empty and /OFF can hide nothing. In "repeated in off", the duplicate
    // survives because the list is filtered, not made unique.
    const std::vector<Case> cases = {
        {"base state off",
         "<< /OCGs [10 0 R 11 0 R 12 0 R] /D << /BaseState /OFF /ON [11 0 R] >> >>",
         {10, 12}},
        {"off within the groups",
         "<< /OCGs [10 0 R 11 0 R] /D << /OFF [13 0 R 11 0 R] >> >>",
         {11}},
        {"base state on",
         "<< /OCGs [10 0 R 11 0 R] /D << /BaseState /ON /OFF [10 0 R] >> >>",
         {10}},
        {"repeated in off", "<< /OCGs [10 0 R] /D << /OFF [10 0 R 10 0 R] >> >>", {10, 10}},
        {"indirect arrays and configuration", "<< /OCGs 20 0 R /D 21 0 R >>", {10, 12}},
        {"groups not an array", "<< /OCGs 10 0 R /D << /OFF [10 0 R] >> >>", {}},
        {"no configuration", "<< /OCGs [10 0 R] >>", {}},
        {"not a dictionary", "[10 0 R]", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numbers(default_hidden_groups(with_properties(c.properties))), c.hidden);
    }
}

TEST(CatalogReaders, NeedAReferencedDictionary) {
    // Object 6 is the integer 7, giving a reference that resolves but not to a dictionary.
    cos::Document document = testing::open_objects(
        {{1, "<< /Type /Catalog /Names 5 0 R >>"}, {5, "<< /Dests 6 0 R >>"}, {6, "7"}});
    const auto catalog = read_catalog(document);
    ASSERT_TRUE(catalog.has_value());
    EXPECT_EQ(catalog->id, (ObjectId{1, 0}));
    const auto names = dict_get_dictionary(document, catalog->entries, "Names");
    ASSERT_TRUE(names.has_value());
    EXPECT_TRUE(cos::dict_contains(*names, "Dests"));
    EXPECT_FALSE(dict_get_dictionary(document, *names, "Dests").has_value());  // Null
    // Replacing object 1 makes /Root point at an array; the entries read earlier were a copy and
    // are not used again.
    cos::set_object(document, 1, 0, cos::Object(cos::Array{}));
    EXPECT_FALSE(read_catalog(document).has_value());
    // A dictionary placed directly in the trailer is refused too, since there is no object id to
    // return.
    cos::dict_set(document.trailer, "Root", cos::Object(cos::Dictionary{}));
    EXPECT_FALSE(read_catalog(document).has_value());
}

TEST(RewriteOptionalContent, DropsHiddenGroupsNothingNeedsFromTheTopLevel) {
    // /OFF is indirect here and /Order holds group 10 both at the top level and in a nested array,
    // next to a label that is no reference.
    const std::string properties =
        "<< /OCGs [10 0 R 11 0 R] /D << /OFF 30 0 R /Order [10 0 R 11 0 R [10 0 R] (label)] "
        "/Locked [10 0 R] /Name (keep) >> /Extra 1 >>";
    struct Case {
        std::string name;
        ObjectIdSet needed;
        std::string written;
    };
    // When nothing needs group 10 it leaves the top-level arrays, yet the nested [10 0 R] remains
    // and emptied arrays are written as []. When it is needed, every element stays, but /OFF still
    // turns from 30 0 R into a direct array. /Name and /Extra survive in both cases.
    const std::vector<Case> cases = {
        {"nothing needed",
         {},
         "<</OCGs [11 0 R]/D <</OFF []/Order [11 0 R [10 0 R] (label)]/Locked []/Name "
         "(keep)>>/Extra 1>>"},
        {"needed",
         {ObjectId{10, 0}},
         "<</OCGs [10 0 R 11 0 R]/D <</OFF [10 0 R]/Order [10 0 R 11 0 R [10 0 R] "
         "(label)]/Locked [10 0 R]/Name (keep)>>/Extra 1>>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = testing::open_objects(
            {{1, "<< /Type /Catalog /OCProperties 31 0 R >>"}, {30, "[10 0 R]"}, {31, properties}});
        cos::Dictionary catalog = read_catalog(document)->entries;
        const std::vector<ObjectId> hidden = default_hidden_groups(document);
        // Guards the setup: with an empty hidden list the rewrite would return early and the text
        // comparison would say nothing about filtering.
        ASSERT_EQ(numbers(hidden), std::vector<std::uint32_t>{10});
        rewrite_optional_content(document, catalog, hidden, c.needed);
        EXPECT_EQ(cos::testing::written(*cos::dict_get(catalog, "OCProperties")), c.written);
    }
}

TEST(RewriteOptionalContent, ChangesNothingWithoutHiddenGroups) {
    // /OCGs leads to a dictionary rather than an array, so no group is hidden although /OFF names
    // one.
    cos::Document document = with_properties("<< /OCGs 10 0 R /D << /OFF [10 0 R] >> >>");
    cos::Dictionary catalog = read_catalog(document)->entries;
    // Taken before the call because the rewrite edits its argument in place.
    const cos::Dictionary before = catalog;
    rewrite_optional_content(document, catalog, default_hidden_groups(document), {});
    EXPECT_TRUE(cos::objects_equal(cos::Object(catalog), cos::Object(before)));
}

}  // namespace
}  // namespace ts::redact
