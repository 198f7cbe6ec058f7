/*
 * Runs both destination passes and the name tree reader on small documents written out as object
 * text. three_pages supplies a catalog and pages 3, 4 and 5, and named adds a name dictionary in
 * object 20 with its tree in object 21. Tests append further objects, run a pass, and then compare
 * the returned count, the text of the changed objects, and the changed_objects list. That list
 * shows that untouched objects were not written.
 */
#include "optimize/destinations.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optimize/testing/object_text.hpp"
#include "optimize/testing/page_files.hpp"

namespace ts::optimize {
namespace {

using testing::build_document;
using testing::object_text;
using testing::TestObject;

// Must match the page objects of three_pages, generation included: a link to 4 1 R does not reach
// page 4 0 R.
const std::vector<cos::Reference> kPages = {{3, 0}, {4, 0}, {5, 0}};

// Three pages (3, 4, 5); page 3 carries `annots`; the catalog `catalog`.
std::vector<TestObject> three_pages(const std::string& annots, const std::string& catalog = "") {
    return {
        {1, "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>", "", false},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>", "", false},
        {3, "<< /Type /Page /Parent 2 0 R /Annots " + annots + " >>", "", false},
        {4, "<< /Type /Page /Parent 2 0 R >>", "", false},
        {5, "<< /Type /Page /Parent 2 0 R >>", "", false},
    };
}

struct LinkCase {
    const char* name;
    std::string annotation;
    bool kept;
};

// Each case puts one annotation on page 3. The document defines one name, /here, in the old-style
// dictionary, and a link reaches it with the string (here), so strings and names share one lookup.
TEST(RemoveInvalidLinks, JudgesEachLinkByItsDestination) {
    // The kept cases fall into two groups: links with a valid target, and annotations that are not
    // judged at all because they are no links or carry no destination within this document.
    const std::vector<LinkCase> cases = {
        {"page reference", "<< /Subtype /Link /Dest [4 0 R /Fit] >>", true},
        {"other generation", "<< /Subtype /Link /Dest [4 1 R /Fit] >>", false},
        {"index 2 of 3", "<< /Subtype /Link /Dest [2 /Fit] >>", true},
        {"index 3 of 3", "<< /Subtype /Link /Dest [3 /Fit] >>", false},
        {"index -1", "<< /Subtype /Link /Dest [-1 /Fit] >>", false},
        {"empty array", "<< /Subtype /Link /Dest [] >>", false},
        {"dictionary", "<< /Subtype /Link /Dest << /D [4 0 R] >> >>", false},
        {"number", "<< /Subtype /Link /Dest 7 >>", false},
        {"name of an old-style destination", "<< /Subtype /Link /Dest (here) >>", true},
        {"unknown name", "<< /Subtype /Link /Dest /nowhere >>", false},
        {"URI action", "<< /Subtype /Link /A << /S /URI /URI (http://a) >> >>", true},
        {"GoToR action", "<< /Subtype /Link /A << /S /GoToR /F (x.pdf) /D [9 /Fit] >> >>", true},
        {"GoTo without D", "<< /Subtype /Link /A << /S /GoTo >> >>", true},
        {"GoTo to nowhere", "<< /Subtype /Link /A << /S /GoTo /D [9 /Fit] >> >>", false},
        {"Dest decides over A", "<< /Subtype /Link /Dest [4 0 R] /A << /S /GoTo /D [9 /Fit] >> >>",
         true},
        {"popup", "<< /Subtype /Popup /Dest [9 /Fit] >>", true},
        {"no subtype", "<< /Dest [9 /Fit] >>", true},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document doc = build_document(
            three_pages("[" + c.annotation + "]", "/Dests << /here [4 0 R /Fit] >>"));
        const auto result = remove_invalid_links_and_bookmarks(doc, kPages);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->links_removed, c.kept ? 0u : 1u);
        // A page that keeps every annotation is not written.
        EXPECT_EQ(doc.changed_objects.contains(3), !c.kept);
    }
}

TEST(RemoveInvalidLinks, WithoutNamedDestinationsEveryNamedLinkGoes) {
    // Object 9 is not in the document. An element that does not lead to a dictionary cannot be
    // judged as a link, so the reference survives while both named links go.
    cos::Document doc = build_document(
        three_pages("[<< /Subtype /Link /Dest (a) >> << /Subtype /Link /Dest /b >> 9 0 R]"));
    const auto result = remove_invalid_links_and_bookmarks(doc, kPages);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->links_removed, 2u);
    EXPECT_EQ(object_text(doc, 3), "<</Type /Page/Parent 2 0 R/Annots [9 0 R]>>");
}

TEST(RemoveInvalidLinks, AnArrayObjectBecomesADirectArray) {
    auto objects = three_pages("6 0 R");
    objects.push_back({6, "[7 0 R 8 0 R]", "", false});
    // Index 3 is past the last of three pages, so this link goes, while index 0 in object 8 is the
    // first page and stays.
    objects.push_back({7, "<< /Subtype /Link /Dest [3 /Fit] >>", "", false});
    objects.push_back({8, "<< /Subtype /Link /Dest [0 /Fit] >>", "", false});
    cos::Document doc = build_document(objects);
    ASSERT_EQ(remove_invalid_links_and_bookmarks(doc, kPages)->links_removed, 1u);
    EXPECT_EQ(object_text(doc, 3), "<</Type /Page/Parent 2 0 R/Annots [8 0 R]>>");
    // The array object keeps both references; only the page's own entry changed.
    EXPECT_EQ(object_text(doc, 6), "[7 0 R 8 0 R]");
}

// Bookmarks 11 and 12 are cleared: index 9 is out of range for three pages, and 7 0 R is not a
// page. The walk goes from 11 to its child 12, then to 13 and 14, where the way back to 13 is cut
// off.
TEST(RemoveInvalidLinks, BookmarksLoseTheirDestinationAndKeepTheirPlace) {
    auto objects = three_pages("[]", "/Outlines 10 0 R");
    objects.push_back({10, "<< /Type /Outlines /First 11 0 R >>", "", false});
    objects.push_back(
        {11, "<< /Title (bad) /Dest [9 /Fit] /A << /S /URI >> /First 12 0 R /Next 13 0 R >>", "",
         false});
    objects.push_back({12, "<< /Title (child) /A << /S /GoTo /D [7 0 R] >> >>", "", false});
    // 13 and 14 point at each other: the walk must still end.
    objects.push_back({13, "<< /Title (good) /Dest [5 0 R] /Next 14 0 R >>", "", false});
    objects.push_back({14, "<< /Title (loop) /Next 13 0 R >>", "", false});
    cos::Document doc = build_document(objects);
    const auto result = remove_invalid_links_and_bookmarks(doc, kPages);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->bookmarks_cleared, 2u);
    // The /URI action went together with the bad /Dest, while /First and /Next still hold the
    // outline together.
    EXPECT_EQ(object_text(doc, 11), "<</Title (bad)/First 12 0 R/Next 13 0 R>>");
    EXPECT_EQ(object_text(doc, 12), "<</Title (child)>>");
    EXPECT_FALSE(doc.changed_objects.contains(13));
}

// The uses are placed in the /Annots of page 3. They need not be links, because the search for
// used names looks at dictionaries of every kind.
std::vector<TestObject> named(const std::string& tree, const std::string& uses,
                              const std::string& catalog_extra = "") {
    auto objects = three_pages("[" + uses + "]", "/Names 20 0 R " + catalog_extra);
    objects.push_back({20, "<< /Dests 21 0 R >>", "", false});
    objects.push_back({21, tree, "", false});
    return objects;
}

TEST(RemoveUnreferencedDestinations, AllUsedLeavesTheTreeAlone) {
    cos::Document doc = build_document([] {
        // The names are used once as a string and once as a name, and both count as uses of the
        // string keys in the tree.
        auto o = named("<< /Kids [22 0 R] >>", "<< /Subtype /Link /Dest (b) >> << /Dest /a >>");
        o.push_back({22, "<< /Names [(a) [3 0 R] (b) [4 0 R]] >>", "", false});
        return o;
    }());
    EXPECT_EQ(remove_unreferenced_named_destinations(doc), 0u);
    EXPECT_TRUE(doc.changed_objects.empty());
}

TEST(RemoveUnreferencedDestinations, OneUnusedNameRebuildsOneSortedNode) {
    // Here (b), (zz) and /a are uses, (zz) even though its action points to another file. The
    // script only mentions c inside its text, which is not searched, so c is the one name dropped.
    auto objects = named("<< /Kids [22 0 R 23 0 R] >>",
                         "<< /Dest (b) >> << /A << /S /GoToR /D (zz) >> >> "
                         "<< /A << /S /JavaScript /JS (this.gotoNamedDest\\(\"c\"\\)) >> >> "
                         "<< /A << /S /GoTo /D /a >> >>");
    objects.push_back({22, "<< /Names [(zz) 30 0 R (c) [5 0 R]] >>", "", false});
    objects.push_back({23, "<< /Names [(b) [4 0 R] (a) [3 0 R]] >>", "", false});
    cos::Document doc = build_document(objects);
    EXPECT_EQ(remove_unreferenced_named_destinations(doc), 1u);
    // The catalog refers to its name dictionary, so the new tree is found through object 20 and
    // the catalog needs no change.
    const auto tree = cos::dict_get_ref(*cos::get_object(doc, 20)->as_dict(), "Dests");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->generation, 0);
    // The pairs were read as zz, c, b, a and are written sorted. The value 30 0 R is carried over
    // as a reference without being resolved.
    EXPECT_EQ(object_text(doc, tree->number), "<</Names [(a) [3 0 R] (b) [4 0 R] (zz) 30 0 R]>>");
    // The old nodes stay, unreferenced.
    EXPECT_FALSE(doc.changed_objects.contains(22));
}

TEST(RemoveUnreferencedDestinations, BothKindsArePrunedAndCounted) {
    auto objects = named("<< /Names [(a) 1 (b) 2] >>", "<< /Dest (a) >>",
                         "/Dests << /a [3 0 R] /old [3 0 R] /older [4 0 R] >>");
    // The name dictionary written directly in the catalog this time.
    objects[0] = {1,
                  "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 21 0 R >> /Dests << /a [3 0 R] "
                  "/old [3 0 R] /older [4 0 R] >> >>",
                  "", false};
    cos::Document doc = build_document(objects);
    // One pair, (b), leaves the tree, and two entries, /old and /older, leave the dictionary.
    EXPECT_EQ(remove_unreferenced_named_destinations(doc), 3u);
    const std::string catalog = object_text(doc, 1);
    EXPECT_NE(catalog.find("/Dests <</a [3 0 R]>>"), std::string::npos) << catalog;
    // The catalog is written twice here, first for the tree and then for /Dests. The old tree
    // reference would be back if the second write had started from the catalog as first read.
    EXPECT_EQ(catalog.find("/Names <</Dests 21 0 R>>"), std::string::npos) << catalog;
}

TEST(NameTree, CycleAndDepthAreBounded) {
    // Both nodes name node 1 as a kid, yet each is read once. The key (odd) has no value and
    // /notastring is no string, so one pair per node remains.
    std::vector<TestObject> objects = {
        {1, "<< /Kids [2 0 R 1 0 R] /Names [(root) 1 (odd)] >>", "", false},
        {2, "<< /Kids [1 0 R] /Names [(kid) 2 /notastring 3] >>", "", false},
    };
    cos::Document doc = build_document(objects);
    const auto pairs = collect_name_tree(doc, cos::Object(cos::Reference{1, 0}));
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].first, "root");
    EXPECT_EQ(pairs[1].first, "kid");

    // A chain of 70 nodes is read to depth 64.
    std::vector<TestObject> chain_objects;
    for (std::uint32_t n = 1; n <= 70; ++n) {
        chain_objects.push_back(
            {n, fmt::format("<< /Kids [{} 0 R] /Names [(n{}) 1] >>", n + 1, n), "", false});
    }
    cos::Document chain = build_document(chain_objects);
    const auto deep = collect_name_tree(chain, cos::Object(cos::Reference{1, 0}));
    // Node n1 is at depth 0 and n65 at depth 64, the last level read; n66 is queued but skipped.
    ASSERT_EQ(deep.size(), 65u);
    EXPECT_EQ(deep.back().first, "n65");
}

}  // namespace
}  // namespace ts::optimize
