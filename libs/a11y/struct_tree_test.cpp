/*
 * Each test writes a small PDF as object text, opens it, and checks what the structure-tree
 * readers return or what the store-back helpers leave in the objects. The shared builder supplies
 * a catalog, page tree, page and structure root as objects 1 to 4, and each test adds its own
 * objects from 5 up. Walk results are reduced to plain numbers so that expected trees fit on a
 * line or two. The last test builds its document through the object API instead, because it needs
 * more than a million elements.
 */
#include "a11y/struct_tree.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "a11y/testing/tagged_files.hpp"
#include "content/content_parser.hpp"
#include "cos/page_tree.hpp"

namespace ts::a11y {
namespace {

using testing::FileObject;
using testing::open_file;

// Objects 1 to 4 sit at indexes 0 to 3, and tests that overwrite objects[0] (the catalog) or
// objects[2] (the page) rely on that order. Added objects therefore start at number 5.
std::vector<FileObject> tree_file(std::string root_entries, std::vector<FileObject> more) {
    std::vector<FileObject> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"},
        {4, "<< /Type /StructTreeRoot " + root_entries + " >>"},
    };
    objects.insert(objects.end(), more.begin(), more.end());
    return objects;
}

// A walk record cut down to comparable values: references keep their number and lose their
// generation.
struct Seen {
    std::uint32_t number;
    std::uint64_t depth;
    std::optional<std::uint32_t> page;
    std::optional<std::uint32_t> parent;
    friend bool operator==(const Seen&, const Seen&) = default;
};

std::vector<Seen> walk(const cos::Document& document) {
    std::vector<Seen> seen;
    for (const StructElement& e : collect_struct_elements(document)) {
        seen.push_back({e.number, e.depth, e.page.transform([](auto r) { return r.number; }),
                        e.parent.transform([](auto r) { return r.number; })});
    }
    return seen;
}

TEST(StructureWalk, ReportsDepthPageAndParentOnceEach) {
    // 5 Document > [6 Sect (Pg 3) > direct Div (Pg 9) > 7 P, 8 P > 5 (ancestor), 7 again].
    const cos::Document document = open_file(tree_file(
        "/K 5 0 R",
        {{5, "<< /S /Document /K [6 0 R] >>"},
         {6, "<< /S /Sect /Pg 3 0 R /K [<< /S /Div /Pg 9 0 R /K [7 0 R] >> 8 0 R 7 0 R] >>"},
         {7, "<< /S /P /K 0 >>"},
         {8, "<< /S /P /Pg 12 /K [5 0 R 1] >>"},
         {9, "<< /Type /Page >>"}}));
    // The direct Div has no object number, so 7 gets 6 as its parent and depth 2, yet it takes
    // page 9 from the Div. 7 is met there first, and its second listing under 6 adds nothing. The
    // /Pg 12 of 8 is an integer, not a reference, so 8 inherits page 3.
    EXPECT_EQ(walk(document),
              (std::vector<Seen>{
                  {5, 0, std::nullopt, std::nullopt}, {6, 1, 3, 5}, {7, 2, 9, 6}, {8, 2, 3, 6}}));
}

TEST(StructureWalk, SurvivesCyclesWrongKindsAndDeepChains) {
    // Kids of the wrong kind are passed over; an element that lists itself
    // is entered once.
    const cos::Document odd = open_file(tree_file(
        "/K [5 0 R (text) 4 0 R 6 0 R]",
        {{5, "<< /S /P /K [5 0 R 4.5 << /Type /MCR /MCID 1 >>] >>"}, {6, "<< /S 12 >>"}}));
    // The string and the structure root, which has no /S, yield no record. Object 6 does, although
    // its /S is a number rather than a name.
    EXPECT_EQ(walk(odd), (std::vector<Seen>{{5, 0, std::nullopt, std::nullopt},
                                            {6, 0, std::nullopt, std::nullopt}}));

    // 200,000 nested elements: the walk keeps its own stack.
    constexpr std::uint32_t kDepth = 200'000;
    std::vector<FileObject> objects = tree_file("/K 10 0 R", {});
    // Element i points to object 11 + i, so the last one, 200009, names an object that does not
    // exist; the chain ends there without an extra record.
    for (std::uint32_t i = 0; i < kDepth; ++i) {
        objects.push_back({10 + i, fmt::format("<< /S /Div /K {} 0 R >>", 11 + i)});
    }
    const cos::Document deep = open_file(objects);
    const std::vector<StructElement> elements = collect_struct_elements(deep);
    ASSERT_EQ(elements.size(), kDepth);
    // Depth starts at 0, so the last of 200,000 elements has depth 199,999 and its parent is
    // object 200008.
    EXPECT_EQ(elements.back().depth, kDepth - 1);
    EXPECT_EQ(elements.back().parent->number, 10 + kDepth - 2);
}

TEST(StructureWalk, NeedsACatalogWithARoot) {
    // The three catalogs have no /StructTreeRoot, one that is an integer, and one that refers to
    // an absent object. The valid root in object 4 stays in the file but must not be found.
    for (const std::string& catalog :
         {std::string("<< /Type /Catalog /Pages 2 0 R >>"),
          std::string("<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 5 >>"),
          std::string("<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 9 0 R >>")}) {
        std::vector<FileObject> objects = tree_file("/K 5 0 R", {{5, "<< /S /P >>"}});
        objects[0].body = catalog;
        const cos::Document document = open_file(objects);
        EXPECT_FALSE(struct_tree_root(document)) << catalog;
        EXPECT_TRUE(collect_struct_elements(document).empty()) << catalog;
    }
}

TEST(RoleMap, FollowsAtMostTwelveMappings) {
    std::string chain;
    // C1 to C13 each map to the next name, and C14 maps to P, so C1 needs 14 mappings to reach P
    // and stops at C13 after twelve. D1 reaches P with exactly twelve.
    for (int i = 1; i <= 13; ++i) chain += fmt::format("/C{} /C{} ", i, i + 1);
    const cos::Document document = open_file(tree_file(
        "/RoleMap << /Custom1 /Custom2 /Custom2 /P /Self /Self /Str (P) /Ref 5 0 R " + chain +
            "/C14 /P /D1 /D2 /D2 /D3 /D3 /D4 /D4 /D5 /D5 /D6 /D6 /D7 /D7 /D8 /D8 /D9 /D9 /D10 "
            "/D10 /D11 /D11 /D12 /D12 /P >>",
        {{5, "/Figure"}}));
    const RoleMap roles = role_map(document, *struct_tree_root(document));
    // Self ends although it maps to itself, Str keeps its name because its mapping is a string,
    // and Ref is resolved through object 5 to Figure.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Custom1", "P"},         {"Self", "Self"}, {"Str", "Str"}, {"Ref", "Figure"},
        {"Unmapped", "Unmapped"}, {"P", "P"},       {"C1", "C13"},  {"D1", "P"},
    };
    for (const auto& [type, resolved] : cases) {
        EXPECT_EQ(resolve_role(document, roles, type), resolved) << type;
    }
}

TEST(ElementMcids, TakesIntegersAndMarkedContentReferences) {
    const cos::Document document = open_file(tree_file(
        "/K [5 0 R 6 0 R]",
        {{5,
          "<< /S /P /K [3 << /Type /MCR /MCID 4.0 >> 5.0 7 0 R << /Type /MCR /MCID 4.5 >> 3] >>"},
         {6, "<< /S /P /K 8 >>"}}));
    const std::vector<StructElement> elements = collect_struct_elements(document);
    ASSERT_EQ(elements.size(), 2u);
    // An MCR may give its MCID as 4.0, but a bare kid must be a true integer, so 5.0 is dropped,
    // as are the missing object 7 and the MCID 4.5. The list keeps the repeated 3; the set holds
    // just 3 and 4.
    EXPECT_EQ(element_mcids(elements[0].dict()), (std::vector<std::int64_t>{3, 4, 3}));
    EXPECT_EQ(element_mcid_set(elements[0].dict()).size(), 2u);
    EXPECT_EQ(element_mcids(elements[1].dict()), (std::vector<std::int64_t>{8}));
}

TEST(BdcMcid, ReadsDirectAndNamedPropertyLists) {
    const cos::Document document = open_file(tree_file("", {{5, "<< /MCID 9 >>"}}));
    cos::Dictionary properties;
    cos::dict_set(properties, "MC0", cos::Object(cos::Reference{5, 0}));
    cos::dict_set(properties, "MC1", cos::Object::integer(3));
    // A whole-number real counts as an MCID and 2.5 does not. MC0 is followed through its
    // reference to object 5, while MC1 names an integer instead of a dictionary, and a lone tag
    // operand leaves no property list to read.
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
        {"/P <</MCID 2.0>> BDC", 2},   {"/P <</MCID 2.5>> BDC", std::nullopt},
        {"/P BDC", std::nullopt},      {"/P /MC0 BDC", 9},
        {"/P /MC1 BDC", std::nullopt}, {"/P /Missing BDC", std::nullopt},
    };
    for (const auto& [text, mcid] : cases) {
        const content::ParsedContent parsed =
            content::parse_content(cos::testing::bytes_of(text), {});
        ASSERT_EQ(parsed.operations.size(), 1u) << text;
        EXPECT_EQ(bdc_mcid(document, properties, parsed.operations[0].operands), mcid) << text;
    }
}

TEST(PageContent, JoinsArrayStreamsWithLineFeeds) {
    std::vector<FileObject> objects = tree_file("", {});
    objects[2].body =
        "<< /Type /Page /Parent 2 0 R /Contents [5 0 R 6 0 R] /Resources << /Properties 7 0 R >> "
        ">>";
    objects.push_back({5, "", "first"});
    objects.push_back({6, "/Filter /FlateDecode", "not flate"});
    objects.push_back({7, "<< /MC0 << /MCID 1 >> >>"});
    const cos::Document document = open_file(objects);
    const cos::PageEntry page = cos::collect_pages(document).at(0);
    const cos::Bytes bytes = page_content_bytes(document, page.dict);
    // The second stream cannot be inflated, so it adds no bytes, but its line feed is still
    // written.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "first\n\n");
    EXPECT_TRUE(cos::dict_contains(page_properties(document, page.dict), "MC0"));
}

TEST(ParentTreeUnlink, ClearsEveryListingOfTheElement) {
    const std::vector<FileObject> objects =
        tree_file("/K [5 0 R] /ParentTree 6 0 R",
                  {{5, "<< /S /P >>"},
                   {6, "<< /Nums [0 7 0 R 1 [5 0 R 8 0 R] 0 [5 0 R 5 0 R] 2.0 [5 0 R]] >>"},
                   {7, "[5 0 R 8 0 R 5 0 R]"}});
    cos::Document document = open_file(objects);
    ASSERT_TRUE(unlink_from_parent_tree(document, 0, {5, 0}));
    // Key 0 occurs twice in /Nums, once through object 7 and once as a direct array, and both are
    // cleared. The arrays under keys 1 and 2 keep their references to 5.
    EXPECT_EQ(testing::object_text(document, 7), "[null 8 0 R null]");
    EXPECT_EQ(testing::entry_text(document, 6, "Nums"),
              "[0 7 0 R 1 [5 0 R 8 0 R] 0 [null null] 2 [5 0 R]]");

    // A parent tree given as something else is left alone.
    cos::Document odd =
        open_file(tree_file("/ParentTree 6 0 R", {{6, "<< /Nums 7 0 R >>"}, {7, "[0 [5 0 R]]"}}));
    ASSERT_TRUE(unlink_from_parent_tree(odd, 0, {5, 0}));
    // Success without a change must also mean that no object was stored again.
    EXPECT_TRUE(odd.changed_objects.empty());
}

TEST(StoreBack, RefusesWhatIsNoDictionary) {
    cos::Document document =
        open_file(tree_file("/K [5 0 R]", {{5, "<< /S /P /K 7 >>"}, {6, "[1 2]"}}));
    ASSERT_TRUE(append_kids(document, {5, 0}, {cos::Object::integer(8)}));
    // The single kid 7 is turned into an array before 8 is appended.
    EXPECT_EQ(testing::object_text(document, 5), "<</S /P/K [7 8]>>");
    auto refused = set_kids(document, {6, 0}, {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "object 6 0 R is not a dictionary");
}

}  // namespace
}  // namespace ts::a11y

namespace ts::a11y {
namespace {

// Five elements more than kMaxStructElements less one are not enough to show the limit; 1,000,005
// kids leave four beyond the 1,000,001 records the walk may return.
TEST(StructureWalk, StopsAfterAMillionAndOneElements) {
    cos::Document document = cos::new_document();
    constexpr std::uint32_t kElements = 1'000'005;
    cos::Array kids;
    kids.reserve(kElements);
    for (std::uint32_t i = 0; i < kElements; ++i) {
        cos::Dictionary element;
        cos::dict_set(element, "S", cos::Object::name("P"));
        kids.push_back(
            cos::Object(cos::Reference{cos::add_object(document, std::move(element)), 0}));
    }
    cos::Dictionary root;
    cos::dict_set(root, "K", cos::Object(std::move(kids)));
    const cos::Reference root_ref{cos::add_object(document, std::move(root)), 0};
    const cos::Reference catalog = *cos::trailer_root_ref(document.trailer);
    // The new document's catalog has no structure root yet, so it is linked here; without this the
    // walk would return nothing.
    ASSERT_TRUE(store_back(document, catalog, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "StructTreeRoot", cos::Object(root_ref));
    }));
    EXPECT_EQ(collect_struct_elements(document).size(), kMaxStructElements);
}

}  // namespace
}  // namespace ts::a11y
