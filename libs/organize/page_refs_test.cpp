/*
 * Checks the page list and its way back into a flat tree on small hand-written object sets, and
 * then the rebuilding of a tree that lists no pages. Pages carry a letter in /L, so page_letters
 * turns the order into a short string that survives renumbering. The write tests follow the path
 * of a real edit: collect, perhaps reorder, write, then read the objects or collect again, because
 * references from before the write may be out of date.
 */
#include "organize/page_refs.hpp"

#include <gtest/gtest.h>

#include "cos/page_tree.hpp"
#include "organize/rebuild_page_tree.hpp"
#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

using testing::lettered_pages;
using testing::Objects;
using testing::open_objects;
using testing::page_letters;
using testing::save_and_compare;

// Accepts null so that a lookup can be passed in directly: a missing entry then shows as "(none)"
// in the comparison and does not crash the test.
std::string written(const cos::Object* object) {
    return object ? cos::testing::written(*object) : "(none)";
}

std::string node_text(const cos::Document& document, std::uint32_t number) {
    return cos::testing::written(*cos::get_object(document, number));
}

TEST(PageTreeRoot, NeedsACatalogWithAPagesReference) {
    struct Case {
        const char* name;
        // Applied to a healthy file after loading: the loader refuses some
        // of these files outright.
        void (*damage)(cos::Document&);
        bool found;
    };
    const Case cases[] = {
        {"no root", [](cos::Document& d) { cos::dict_remove(d.trailer, "Root"); }, false},
        {"root not a dictionary",
         [](cos::Document& d) { cos::set_object(d, 1, 0, cos::Object::integer(42)); }, false},
        {"no pages entry", [](cos::Document& d) { cos::set_object(d, 1, 0, cos::Dictionary{}); },
         false},
        {"direct pages node",
         [](cos::Document& d) {
             // An empty dictionary in place of a reference: there is something under /Pages, but
             // it has no object number to rewrite, so it counts as no page tree.
             cos::Dictionary catalog;
             cos::dict_set(catalog, "Pages", cos::Object(cos::Dictionary{}));
             cos::set_object(d, 1, 0, std::move(catalog));
         },
         false},
        {"catalog in the trailer",
         [](cos::Document& d) { cos::dict_set(d.trailer, "Root", *cos::get_object(d, 1)); }, true},
        {"healthy", [](cos::Document&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = lettered_pages("AB");
        c.damage(document);
        auto root = page_tree_root(document);
        EXPECT_EQ(root.has_value(), c.found);
        if (c.found) {
            // The same root is found whether the catalog is object 1 or sits in the trailer, as
            // both copies name 2 0 R.
            EXPECT_EQ(*root, (cos::Reference{2, 0}));
            EXPECT_EQ(*count_pages(document), 2u);
        } else {
            // All three readers must agree: counting and collecting report the error and do not
            // pass off a missing tree as zero pages.
            EXPECT_EQ(root.error().message(), "the document has no page tree");
            EXPECT_EQ(count_pages(document).error(), OrganizeError::no_page_tree());
            EXPECT_FALSE(collect_page_refs(document).has_value());
        }
    }
}

TEST(CollectPageRefs, ListsThePagesOfTheOnePageList) {
    struct Case {
        const char* name;
        Objects objects;
        std::string letters;
    };
    // Together the rows fix what counts as a page. A typed /Page is one even with /Kids, and its
    // kids are not visited. Without a type, /Kids makes a node and its absence makes a page, as
    // objects 5 and 7 show. A typed /Pages without kids lists nothing. In the cycle, node 4 leads
    // back to node 2, which is not entered again, so B still follows A. Missing objects, numbers
    // and strings in /Kids are passed over without ending the walk.
    const Case cases[] = {
        {"pages points at a page",
         {{1, "<< /Type /Catalog /Pages 3 0 R >>"}, {3, "<< /Type /Page /L (A) >>"}},
         "A"},
        {"nested nodes in order",
         {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [5 0 R 3 0 R] >>"},
          {3, "<< /Type /Page /L (C) >>"},
          {5, "<< /Kids [6 0 R 7 0 R] >>"},
          {6, "<< /Type /Page /L (A) >>"},
          {7, "<< /L (B) >>"}},
         "ABC"},
        {"pages node without kids",
         {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [4 0 R 3 0 R] >>"},
          {3, "<< /Type /Page /L (A) >>"},
          {4, "<< /Type /Pages >>"}},
         "A"},
        {"typed page with kids is a page",
         {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R] >>"},
          {3, "<< /Type /Page /L (A) /Kids [4 0 R] >>"},
          {4, "<< /Type /Page /L (B) >>"}},
         "A"},
        {"cycle ends",
         {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] >>"},
          {3, "<< /Type /Page /L (A) >>"},
          {4, "<< /Type /Pages /Kids [2 0 R 5 0 R] >>"},
          {5, "<< /Type /Page /L (B) >>"}},
         "AB"},
        {"damaged kids skipped",
         {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R 9 0 R 42 (x) 4 0 R] >>"},
          {3, "<< /Type /Page /L (A) >>"},
          {4, "<< /Type /Page /L (B) >>"}},
         "AB"},
        {"kids not an array",
         {{1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, "<< /Type /Pages /Kids 7 >>"}},
         ""},
        {"direct page in kids",
         {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R << /Type /Page /L (B) >>] >>"},
          {3, "<< /Type /Page /L (A) >>"}},
         "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cos::Document document = open_objects(c.objects);
        EXPECT_EQ(page_letters(document), c.letters);
        // One page list: the same pages as the view's list.
        EXPECT_EQ(*count_pages(document), cos::collect_pages(document).size());
    }
}

TEST(CollectPageRefs, KeepsTheEffectiveInheritedValues) {
    const cos::Document document = open_objects({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2,
         "<< /Type /Pages /Kids [3 0 R 4 0 R] /Rotate 180 /MediaBox [0 0 500 500] "
         "/Resources 9 0 R >>"},
        {3, "<< /Type /Page /Rotate 90 >>"},
        {4, "<< /Type /Page /MediaBox [0 0 10 10] /CropBox [1 1 9 9] >>"},
        {9, "<< >>"},
    });
    // The first page overrides /Rotate 180 with 90 and takes the box from the root; the second
    // does the opposite. /Resources is kept as the reference 9 0 R and not resolved, and /CropBox,
    // set nowhere above the first page, gives null.
    auto pages = collect_page_refs(document);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 2u);
    EXPECT_EQ((*pages)[0].reference, (cos::Reference{3, 0}));
    EXPECT_EQ(written((*pages)[0].inherited_value("Rotate")), "90");
    EXPECT_EQ(written((*pages)[0].inherited_value("MediaBox")), "[0 0 500 500]");
    EXPECT_EQ(written((*pages)[0].inherited_value("Resources")), "9 0 R");
    EXPECT_EQ((*pages)[0].inherited_value("CropBox"), nullptr);
    EXPECT_EQ(written((*pages)[1].inherited_value("Rotate")), "180");
    EXPECT_EQ(written((*pages)[1].inherited_value("MediaBox")), "[0 0 10 10]");
    EXPECT_EQ(written((*pages)[1].inherited_value("CropBox")), "[1 1 9 9]");
}

TEST(CheckPageIndices, FirstBadIndexWins) {
    // With five pages, 4 is the last valid index, and a repeated index is no error.
    const std::uint64_t good[] = {0, 4, 4};
    EXPECT_TRUE(check_page_indices(good, 5));
    // Both 7 and 9 are out of range, but only the first is reported, as page 8 because messages
    // count from 1.
    const std::uint64_t bad[] = {1, 7, 9};
    EXPECT_EQ(check_page_indices(bad, 5).error().message(), "page 8 does not exist");
    // The same indices against zero pages give a different message: no index could be right, so
    // the file is named as the cause.
    EXPECT_EQ(check_page_indices(bad, 0).error().message(),
              "the document's page tree lists no pages: the file is damaged");
    EXPECT_TRUE(check_page_indices({}, 0));
}

TEST(WritePageTree, LeavesOneFlatNodeAndPushesInheritedValuesDown) {
    cos::Document document = open_objects({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [5 0 R] /Rotate 90 /MediaBox [0 0 300 400] /Count 2 >>"},
        {5,
         "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 4 0 R] /CropBox [0 0 200 200] "
         "/Resources << /Font << /F1 8 0 R >> >> >>"},
        {3, "<< /Type /Page /Parent 5 0 R /L (A) >>"},
        {4, "<< /Type /Page /Parent 5 0 R /L (B) /Rotate 0 >>"},
        {8, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
    });
    auto pages = collect_page_refs(document);
    ASSERT_TRUE(pages);
    // Swapped so that the expected /Kids proves that the order of the list is used and not the
    // order of the old tree.
    std::swap((*pages)[0], (*pages)[1]);
    ASSERT_TRUE(write_page_tree(document, *pages));

    // The root keeps its number and now lists the pages directly, without node 5. Its /Rotate and
    // /MediaBox are gone because the pages hold them.
    EXPECT_EQ(node_text(document, 2), "<</Type /Pages/Kids [4 0 R 3 0 R]/Count 2>>");
    EXPECT_EQ(page_letters(document), "BA");
    const cos::Dictionary a = *cos::get_object(document, 3)->as_dict();
    const cos::Dictionary b = *cos::get_object(document, 4)->as_dict();
    EXPECT_EQ(written(cos::dict_get(a, "Parent")), "2 0 R");
    EXPECT_EQ(written(cos::dict_get(a, "Rotate")), "90");
    // Page B's own 0 must hold against the root's 90. Treating 0 as "not set" would turn the page.
    EXPECT_EQ(written(cos::dict_get(b, "Rotate")), "0");
    EXPECT_EQ(written(cos::dict_get(a, "MediaBox")), written(cos::dict_get(b, "MediaBox")));
    // The direct /Resources of the old node became one object both pages use.
    const cos::Object* resources = cos::dict_get(a, "Resources");
    // It must be a reference: two direct copies would print alike and pass the next check without
    // being shared.
    ASSERT_TRUE(resources && resources->as_ref());
    EXPECT_EQ(written(cos::dict_get(b, "Resources")), written(resources));
    EXPECT_EQ(node_text(document, resources->as_ref()->number), "<</Font <</F1 8 0 R>>>>");
    save_and_compare(document);
}

TEST(WritePageTree, GivesDirectAndRepeatedPagesObjectsOfTheirOwn) {
    cos::Document document = open_objects({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2,
         "<< /Type /Pages /Kids [3 0 R << /Type /Page /L (B) >> 3 0 R] /MediaBox [0 0 99 99] "
         ">>"},
        {3, "<< /Type /Page /L (A) >>"},
    });
    // Object 3 stands in /Kids twice, around a page that has no object.
    EXPECT_EQ(page_letters(document), "ABA");
    auto pages = collect_page_refs(document);
    ASSERT_TRUE(pages);
    ASSERT_TRUE(write_page_tree(document, *pages));
    auto after = collect_page_refs(document);
    ASSERT_TRUE(after);
    EXPECT_EQ(page_letters(document), "ABA");
    ASSERT_EQ(after->size(), 3u);
    // The first place keeps object 3, so links to it still lead to a page at that position.
    EXPECT_EQ((*after)[0].reference, (cos::Reference{3, 0}));
    // The direct page had number 0 in the first list; any other number means it now has an object.
    EXPECT_NE((*after)[1].reference.number, 0u);
    // The repeat became a copy under a new number. With one shared object, turning the first page
    // would turn the last one too.
    EXPECT_NE((*after)[2].reference, (*after)[0].reference);
    save_and_compare(document);
}

TEST(WritePageTree, APagesEntryNamingAPageGetsANewRoot) {
    // /Pages names the page itself, so object 3 is both the root and its only page. Writing /Kids
    // into it would turn the page into a node.
    cos::Document document = open_objects({{1, "<< /Type /Catalog /Pages 3 0 R >>"},
                                           {3, "<< /Type /Page /L (A) /MediaBox [0 0 50 60] >>"}});
    auto pages = collect_page_refs(document);
    ASSERT_TRUE(pages);
    ASSERT_TRUE(write_page_tree(document, *pages));
    EXPECT_EQ(page_letters(document), "A");
    // The old root stays the page it was; a new node becomes the root.
    auto root = page_tree_root(document);
    ASSERT_TRUE(root);
    EXPECT_NE(root->number, 3u);
    // No /Parent appears here, because the page in the new tree is a copy and only the copy was
    // given one.
    EXPECT_EQ(node_text(document, 3), "<</Type /Page/L (A)/MediaBox [0 0 50 60]>>");
    save_and_compare(document);
}

TEST(WritePageTree, ACatalogThatIsItsOwnOnlyPageKeepsBeingTheCatalog) {
    // An untyped catalog without kids whose /Pages names itself is a page.
    cos::Document document = lettered_pages("A");
    cos::Dictionary catalog;
    // Object 1 is now catalog, root and page at once. Writing must copy it for the page, create a
    // new node and change only /Pages in the catalog itself; were the catalog reused as the node,
    // the page would be lost.
    cos::dict_set(catalog, "Pages", cos::Object(cos::Reference{1, 0}));
    cos::set_object(document, 1, 0, std::move(catalog));
    ASSERT_EQ(*count_pages(document), 1u);
    const std::uint64_t first[] = {0};
    // Moving the only page to the front leaves the order alone, yet it still runs the whole write.
    ASSERT_TRUE(move_pages(document, first, 0));
    EXPECT_EQ(*count_pages(document), 1u);
    EXPECT_NE(page_tree_root(document)->number, 1u);
}

TEST(WritePageTree, FailsOnAPageThatIsNoDictionary) {
    cos::Document document = lettered_pages("AB");
    auto pages = collect_page_refs(document);
    ASSERT_TRUE(pages);
    // Built by hand, since collect_page_refs lists only pages it found in the tree. The two good
    // entries come first, so the error has to come out of the middle of the loop and name the
    // object at fault.
    pages->push_back(PageRef{{9, 0}, {}, nullptr});
    EXPECT_EQ(write_page_tree(document, *pages).error().message(),
              "object 9 0 R is not a dictionary");
}

TEST(RebuildPageTree, FindsThePagesOfAFileWithoutPagesInFileOrder) {
    // Numbers and file order disagree: the file order wins.
    const std::string file = testing::build_file({
        {1, "<< /Type /Catalog /Pages 20 0 R >>"},
        {7, "<< /Type /Page /L (A) /MediaBox [0 0 200 200] >>"},
        {4, "<< /Type /Page /L (B) /MediaBox [0 0 200 200] >>"},
        {9, "<< /Type /Pages /L (x) >>"},
        {5, "<< /Type /Page /L (C) /MediaBox [0 0 200 200] >>"},
    });
    auto opened = cos::testing::open_text(file);
    ASSERT_TRUE(opened);
    cos::Document document = std::move(*opened);
    // The catalog names node 20, which is not in the file. That is a tree with no pages and not an
    // error; 99 stands for the error case, so the two cannot be confused.
    EXPECT_EQ(count_pages(document).value_or(99), 0u);
    auto rebuilt = rebuild_page_tree(document);
    ASSERT_TRUE(rebuilt);
    // Objects 7, 4 and 5 are found; object 9 is typed /Pages and is left out.
    EXPECT_EQ(*rebuilt, 3u);
    // Sorting by object number would give 4, 5, 7, which reads BCA.
    EXPECT_EQ(page_letters(document), "ABC");
    auto root = page_tree_root(document);
    ASSERT_TRUE(root);
    // The rebuilt tree hangs from a new node, and the catalog has been pointed at it.
    EXPECT_NE(root->number, 20u);
    const cos::Bytes saved = save_and_compare(document);
    // Counts the pages of the saved bytes with MuPDF, so the result does not rest on this
    // library's own reader alone.
    EXPECT_EQ(testing::mupdf_page_count(saved), 3);
}

TEST(RebuildPageTree, LeavesAHealthyOrPagelessFileAlone) {
    cos::Document healthy = lettered_pages("AB");
    // 0 means that nothing was rebuilt, and changed_objects confirms that the healthy tree was not
    // even rewritten with the same content.
    EXPECT_EQ(rebuild_page_tree(healthy).value_or(99), 0u);
    EXPECT_TRUE(healthy.changed_objects.empty());

    // Here the catalog has no /Pages, but there is also no page to list, so the answer is 0 and
    // not the missing tree error.
    cos::Document pageless = open_objects({{1, "<< /Type /Catalog >>"}, {2, "<< /L (x) >>"}});
    EXPECT_EQ(rebuild_page_tree(pageless).value_or(99), 0u);
    EXPECT_TRUE(pageless.changed_objects.empty());

    // The page object is still there, but without /Root there is no catalog to hang a new tree on,
    // so this case is an error.
    cos::Document rootless = lettered_pages("A");
    cos::dict_remove(rootless.trailer, "Root");
    cos::set_object(rootless, 2, 0, cos::Object::null());
    EXPECT_EQ(rebuild_page_tree(rootless).error(), OrganizeError::no_page_tree());
}

}  // namespace
}  // namespace ts::organize
