/*
 * Checks the page list, the object-giving edit for direct pages, and the box, rotation and scale
 * readers against small documents built in memory from object text. Most tests parse strings into
 * objects, store them with set_object, point the trailer's /Root at object 1, call one function,
 * and compare page numbers or the page dictionary written back as text. The remaining documents
 * are loaded from complete file bytes, because their subject is reading a file and reusing a walk
 * between copies of it. Many tests are tables of cases, with a label or the input printed on
 * failure to tell which row broke. Several rely on an order of calls: a first walk gives later
 * ones something to reuse, and documents are then asked in turn to show that no result leaks from
 * one to another.
 */
#include "cos/page_tree.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/parser.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/writer.hpp"

namespace ts::cos {
namespace {

// Parses one object from the start of the text. Bad text is recorded as a failure without stopping
// the test, and a default Object stands in, so callers may dereference as_dict() only on text they
// know to be a dictionary.
Object parse_tree_object(std::string_view text) {
    // The span views the caller's characters without copying them, so the text has to stay alive
    // until parsing is done.
    Lexer lexer{std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0};
    auto object = parse_object(lexer, 0);
    EXPECT_TRUE(object.has_value()) << text;
    return object ? std::move(*object) : Object();
}

// A document made of the given objects, object 1 being the catalog.
Document document_of(const std::vector<std::pair<std::uint32_t, std::string_view>>& objects) {
    Document document;
    // Each object is stored under generation 0 and lands in changed_objects, which is how a test
    // can later ask whether it supplied object 1.
    for (const auto& [number, text] : objects)
        set_object(document, number, 0, parse_tree_object(text));
    // The reference is written even when the list has no object 1; a test wanting another kind of
    // catalog sets /Root again afterwards.
    dict_set(document.trailer, "Root", Object(Reference{1, 0}));
    return document;
}

// Writes the entries in the order the dictionary holds them, so comparing this text checks the
// order and any repeated key as well as the values.
std::string text(const Dictionary& dict) {
    Bytes out;
    EXPECT_TRUE(write_dictionary(dict, out));
    return std::string(out.begin(), out.end());
}

// Keeps the number alone: a page written directly into /Kids shows as 0, and two generations of
// one number look the same. Tests that care about generations compare whole references instead.
std::vector<std::uint32_t> page_numbers(const std::vector<PageEntry>& pages) {
    std::vector<std::uint32_t> numbers;
    for (const PageEntry& page : pages) numbers.push_back(page.number);
    return numbers;
}

// Attributes come from two levels: /Resources from the root node 2, /MediaBox and /Rotate from the
// inner node 3. Page 4 lacks all three, while page 5 has a /Rotate of its own.
TEST(CollectPages, AppendsInheritedAttributesThePageLacks) {
    Document doc = document_of({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Resources << /Font << >> >> >>"},
        {3, "<< /Type /Pages /Kids [4 0 R 5 0 R] /MediaBox [0 0 595 842] /Rotate 90 >>"},
        {4, "<< /Type /Page /Parent 3 0 R >>"},
        {5, "<< /Type /Page /Parent 3 0 R /Rotate 0 >>"},
    });
    auto pages = collect_pages(doc);
    ASSERT_EQ(pages.size(), 2u);
    // Inherited entries follow the page's own ones, in the order Resources, MediaBox, Rotate. No
    // /CropBox appears, since no ancestor has one.
    EXPECT_EQ(
        text(pages[0].dict),
        "<</Type /Page/Parent 3 0 R/Resources <</Font <<>>>>/MediaBox [0 0 595 842]/Rotate 90>>");
    // A /Rotate of 0 counts as present: it keeps its place and the ancestor's 90 is not taken.
    // Treating zero as missing would turn this page.
    EXPECT_EQ(
        text(pages[1].dict),
        "<</Type /Page/Parent 3 0 R/Rotate 0/Resources <</Font <<>>>>/MediaBox [0 0 595 842]>>");
    EXPECT_EQ(pages[1].number, 5u);
    EXPECT_EQ(pages[1].generation, 0u);
}

// Each row gives a tree and the page numbers expected from it, in order. The rows cover repeats,
// cycles, direct kids, and how a node is told from a page when /Type is missing, odd or
// contradicted by /Kids.
TEST(CollectPages, ListsPagesAsShownAndClassifiesNodes) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::uint32_t, std::string_view>> objects;
        std::vector<std::uint32_t> pages;
    };
    // In the generation rows, the object is stored once under generation 0, yet a reference with
    // generation 1 still reaches it. The walk goes 2, 5 0, page 3, 5 1, page 3, and then meets 5 1
    // on its own path and stops, which gives {3, 3}. In the sibling row, node 5 is reached both
    // from the root and through 6, so page 3 is listed twice: the path has to forget a node once
    // the walk leaves it.
    const std::vector<Case> cases = {
        {"page listed twice is shown twice",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R 3 0 R 4 0 R] >>"},
          {3, "<< /Type /Page >>"},
          {4, "<< /Type /Page >>"}},
         {3, 3, 4}},
        {"inner node inherited twice gives its pages twice",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [5 0 R 4 0 R 5 0 R] >>"},
          {5, "<< /Type /Pages /Kids [3 0 R] >>"},
          {3, "<< /Type /Page >>"},
          {4, "<< /Type /Page >>"}},
         {3, 4, 3}},
        {"cycle below the root",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [5 0 R 4 0 R] >>"},
          {5, "<< /Type /Pages /Kids [3 0 R 5 0 R 2 0 R] >>"},
          {3, "<< /Type /Page >>"},
          {4, "<< /Type /Page >>"}},
         {3, 4}},
        {"cycle back to the root",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R 2 0 R] >>"},
          {3, "<< /Type /Page >>"}},
         {3}},
        // A node is its own ancestor by number and generation alike: under
        // another generation it is listed once more, then stops.
        {"cycle through another generation of a node",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [5 0 R] >>"},
          {5, "<< /Type /Pages /Kids [3 0 R 5 1 R] >>"},
          {3, "<< /Type /Page >>"}},
         {3, 3}},
        {"cycle through a number past any small table",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [9000000 0 R 4 0 R] >>"},
          {9000000, "<< /Type /Pages /Kids [3 0 R 9000000 0 R 2 0 R] >>"},
          {3, "<< /Type /Page >>"},
          {4, "<< /Type /Page >>"}},
         {3, 4}},
        {"cycle through another generation of a number past any small table",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [9000000 0 R] >>"},
          {9000000, "<< /Type /Pages /Kids [3 0 R 9000000 1 R] >>"},
          {3, "<< /Type /Page >>"}},
         {3, 3}},
        {"a node left is no ancestor of its sibling",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [5 0 R 6 0 R] >>"},
          {5, "<< /Type /Pages /Kids [3 0 R] >>"},
          {6, "<< /Type /Pages /Kids [5 0 R 4 0 R] >>"},
          {3, "<< /Type /Page >>"},
          {4, "<< /Type /Page >>"}},
         {3, 3, 4}},
        {"direct page dictionary kid counted without a number",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [<< /Type /Page >> 3 0 R << /Type /Annot >> 7] >>"},
          {3, "<< /Type /Page >>"}},
         {0, 3}},
        {"typed leaf that is neither page nor node skipped",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] >>"},
          {3, "<< /Type /Action /S /URI /URI (x) >>"},
          {4, "<< /Type /Page >>"},
          {5, "<< /MediaBox [0 0 10 10] >>"}},
         {4, 5}},
        {"direct catalog in the trailer",
         {{2, "<< /Type /Pages /Kids [3 0 R] >>"}, {3, "<< /Type /Page >>"}},
         {3}},
        {"kids without /Type make an inner node",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Kids [3 0 R] >>"},
          {3, "<< /Kids [4 0 R] >>"},
          {4, "<<>>"}},
         {4}},
        {"a /Page with kids is a page",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R] >>"},
          {3, "<< /Type /Page /Kids [4 0 R] >>"},
          {4, "<< /Type /Page >>"}},
         {3}},
        {"kids array stored as its own object",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids 9 0 R >>"},
          {9, "[3 0 R 4 0 R]"},
          {3, "<< /Type /Page >>"},
          {4, "<< /Type /Page >>"}},
         {3, 4}},
        {"unreadable kid and non-dictionary kid skipped",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [7 0 R 3 0 R 4 0 R] >>"},
          {3, "42"},
          {4, "<< /Type /Page >>"}},
         {4}},
        {"a /Type that is no name types a leaf as no page",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] >>"},
          {3, "<< /Type (Page) >>"},
          {4, "<< /Type /Page >>"}},
         {4}},
        {"a direct kid typed /Pages is passed over",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [<< /Type /Pages >> << /Type /Page /Rotate 0 >>] >>"}},
         {0}},
        {"no page tree", {{1, "<< /Type /Catalog >>"}}, {}},
        {"catalog not a dictionary", {{1, "[2 0 R]"}, {2, "<< /Type /Pages /Kids [] >>"}}, {}},
    };
    for (const Case& c : cases) {
        Document document = document_of(c.objects);
        // A row without an object 1 gets its catalog as a dictionary inside the trailer, replacing
        // the reference document_of wrote. The row whose object 1 is an array keeps the reference,
        // since there the catalog itself is the subject.
        if (!document.changed_objects.contains(1)) {
            dict_set(document.trailer, "Root",
                     parse_tree_object("<< /Type /Catalog /Pages 2 0 R >>"));
        }
        EXPECT_EQ(page_numbers(collect_pages(document)), c.pages) << c.label;
    }
}

// With a key held twice, every reader has to agree on the first entry. If classifying a node used
// one entry and inheriting used another, the same tree could give different pages or attributes.
TEST(CollectPages, ReadsTheFirstOfRepeatedEntries) {
    // The parser keeps one entry a key, so each repeat is appended by hand.
    struct Case {
        const char* label;
        std::vector<std::pair<std::uint32_t, std::string_view>> objects;
        // The object whose dictionary receives the second entry; it may be the page itself or the
        // node above it.
        std::uint32_t repeated_in;
        std::string_view key;
        std::string_view value;
        std::vector<std::uint32_t> pages;
        // The first listed page as text, which shows both that the first value won and that a
        // repeat on the page itself is kept in the copy.
        std::string_view first_page;
    };
    // In the last row the page ends up with /Rotate 0 and then /Rotate 180. Both stay in its text
    // and the node's 90 is not added, because one entry of that key is enough to stop inheritance.
    const std::vector<Case> cases = {
        {"the first /Type makes a node with kids a page",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R] >>"},
          {3, "<< /Type /Page /Kids [4 0 R] >>"},
          {4, "<< /Type /Page >>"}},
         3,
         "Type",
         "/Pages",
         {3},
         "<</Type /Page/Kids [4 0 R]/Type /Pages>>"},
        {"the first /Type makes a node inner",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R] >>"},
          {3, "<< /Type /Pages /Kids [4 0 R] >>"},
          {4, "<< /Type /Page >>"}},
         3,
         "Type",
         "/Page",
         {4},
         "<</Type /Page>>"},
        {"the first /Kids lists the kids",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R] >>"},
          {3, "<< /Type /Page >>"},
          {4, "<< /Type /Page >>"}},
         2,
         "Kids",
         "[4 0 R]",
         {3},
         "<</Type /Page>>"},
        {"a node's first /MediaBox is inherited",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R] /MediaBox [0 0 1 1] >>"},
          {3, "<< /Type /Page >>"}},
         2,
         "MediaBox",
         "[0 0 2 2]",
         {3},
         "<</Type /Page/MediaBox [0 0 1 1]>>"},
        {"a page holding a /Rotate twice inherits none",
         {{1, "<< /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R] /Rotate 90 >>"},
          {3, "<< /Type /Page /Rotate 0 >>"}},
         3,
         "Rotate",
         "180",
         {3},
         "<</Type /Page/Rotate 0/Rotate 180>>"},
    };
    for (const Case& c : cases) {
        Document document = document_of(c.objects);
        // Works on a copy of the stored object and puts it back with set_object, so the document
        // sees the change as an ordinary edit.
        Object repeated = *get_object(document, c.repeated_in);
        // Pushed straight onto the entries because dict_set would replace the value already there
        // and leave no repeat to test.
        repeated.as_dict()->entries.push_back(
            DictEntry{std::string(c.key), parse_tree_object(c.value)});
        set_object(document, c.repeated_in, 0, std::move(repeated));
        const std::vector<PageEntry> pages = collect_pages(document);
        EXPECT_EQ(page_numbers(pages), c.pages) << c.label;
        // Guards the pages[0] below; being an ASSERT, it ends the whole test, so later rows do not
        // run after an empty list.
        ASSERT_FALSE(pages.empty()) << c.label;
        EXPECT_EQ(text(pages[0].dict), c.first_page) << c.label;
    }
}

// Sharing is checked by address rather than by value, since equal contents would also pass if each
// page had its own copy. The second half checks the other side: a shared value must be detached
// before one holder changes it.
TEST(CollectPages, InheritedValuesAreSharedNotCopied) {
    // 200 pages inheriting one direct /Resources with a 20,000-name array:
    // copying it into every page would cost 200 copies.
    std::string names;
    for (int i = 0; i < 20'000; ++i) names += fmt::format("/N{} ", i);
    const std::string resources =
        "<< /Type /Pages /Kids 3 0 R /Count 200 /Rotate (r) /Resources << /Names [" + names +
        "] >> >>";
    std::string kids = "[";
    // The pairs hold views, not strings, so every string behind them has to outlive document_of
    // and must not be changed once it is added.
    std::vector<std::pair<std::uint32_t, std::string_view>> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, resources}};
    // Created at its full size of 200 before any view is taken, so no string moves while the loop
    // adds views of them. Object n uses slot n - 10, so 10 to 209 map to 0 to 199.
    std::vector<std::string> page_texts(200, "<< /Type /Page >>");
    for (std::uint32_t n = 10; n < 210; ++n) {
        kids += fmt::format("{} 0 R ", n);
        objects.emplace_back(n, page_texts[n - 10]);
    }
    kids += "]";
    // Added only when the text is complete: appending to kids could move its characters and leave
    // an earlier view dangling.
    objects.emplace_back(3, kids);
    Document document = document_of(objects);

    std::vector<PageEntry> pages = collect_pages(document);
    ASSERT_EQ(pages.size(), 200u);
    const Dictionary* first = dict_get(pages.front().dict, "Resources")->as_dict();
    const Dictionary* last = dict_get(pages.back().dict, "Resources")->as_dict();
    ASSERT_TRUE(first && last);
    // Compares pointers: the first and last page lead to the very same dictionary in memory.
    EXPECT_EQ(first, last);
    EXPECT_EQ(dict_get(*first, "Names")->as_array()->size(), 20'000u);
    EXPECT_EQ(dict_get(pages.front().dict, "Rotate")->as_string(),
              dict_get(pages.back().dict, "Rotate")->as_string());

    // Changing one page's copy leaves the others and the tree as they were.
    dict_get_mut(pages.front().dict, "Resources")->as_dict()->entries.clear();
    EXPECT_TRUE(dict_get(pages.front().dict, "Resources")->as_dict()->empty());
    EXPECT_EQ(
        dict_get(*dict_get(pages.back().dict, "Resources")->as_dict(), "Names")->as_array()->size(),
        20'000u);
    // A fresh list still has three entries a page here: the page's own /Type, then the inherited
    // /Resources and /Rotate.
    EXPECT_EQ(collect_pages(document).front().dict.entries.size(),
              pages.back().dict.entries.size());
}

// The same sharing rule for values the page holds itself. A page object and a direct kid are both
// tried, as the dictionary comes from a different place in each: an object of its own, or an
// element of the parent's array.
TEST(CollectPages, OwnValuesAreSharedWithThePageObject) {
    // A page's own /Annots, in a page object and in a page written directly
    // into /Kids: listing the pages twice, or copying the list, shares the
    // one array, and changing a listed page changes neither the tree nor
    // the next list.
    std::string annots = "[";
    for (int i = 0; i < 5'000; ++i) annots += fmt::format("{} 0 R ", 100 + i);
    annots += "]";
    const std::string page = "<< /Type /Page /Annots " + annots + " /Rotate 90 >>";
    const std::string direct_kids = "<< /Type /Pages /Kids [" + page + "] >>";
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::string_view>> objects;
    };
    const std::vector<Case> cases = {
        {"page object",
         {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R] >>"},
          {3, page}}},
        {"direct page", {{1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, direct_kids}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document document = document_of(c.objects);
        std::vector<PageEntry> pages = collect_pages(document);
        const std::vector<PageEntry> again = collect_pages(document);
        ASSERT_EQ(pages.size(), 1u);
        ASSERT_EQ(again.size(), 1u);
        // The address of the array is kept to compare with the second list. It is used only before
        // the edit below, after which pages[0] holds an array of its own.
        const Array* listed = dict_get(pages[0].dict, "Annots")->as_array();
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed, dict_get(again[0].dict, "Annots")->as_array());
        EXPECT_EQ(listed->size(), 5'000u);
        EXPECT_EQ(dict_get_int(pages[0].dict, "Rotate"), 90);

        // One edit goes inside a shared array and the other replaces an entry, so both ways of
        // changing a listed page are tried against the second list and the tree.
        dict_get_mut(pages[0].dict, "Annots")->as_array()->clear();
        dict_set(pages[0].dict, "Rotate", Object::integer(180));
        EXPECT_TRUE(dict_get(pages[0].dict, "Annots")->as_array()->empty());
        EXPECT_EQ(dict_get(again[0].dict, "Annots")->as_array()->size(), 5'000u);
        // Walks again after the edits. A result kept from the earlier walks must not carry the
        // emptied array or the 180 into this list.
        const std::vector<PageEntry> after = collect_pages(document);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(dict_get(after[0].dict, "Annots")->as_array()->size(), 5'000u);
        EXPECT_EQ(dict_get_int(after[0].dict, "Rotate"), 90);
        EXPECT_EQ(text(after[0].dict), text(again[0].dict));
    }
}

// Builds the /Kids array in memory, with nodes that cost a visit but give no page, so the visit
// limit is reached while the list stays tiny.
TEST(CollectPages, StopsAfterAMillionVisitedNodes) {
    // The root node, page 3, 999,997 kids that are not dictionaries (each a
    // distinct number and generation), then pages 4 and 5: page 4 is the
    // millionth node visited, page 5 is never reached.
    Document doc = document_of({{1, "<< /Pages 2 0 R >>"},
                                {3, "<< /Type /Page >>"},
                                {4, "<< /Type /Page >>"},
                                {5, "<< /Type /Page >>"}});
    // Sixteen numbers are enough: the last index, 999,996, divided by 65,536 gives 15, so the
    // highest number used is 25. They hold integers, so each kid resolves to something that is
    // neither page nor node.
    for (std::uint32_t n = 10; n < 26; ++n) set_object(doc, n, 0, Object::integer(n));
    constexpr std::uint32_t kSkipped = 999'997;
    Array kids;
    kids.reserve(kSkipped + 3);
    kids.push_back(Object(Reference{3, 0}));
    for (std::uint32_t i = 0; i < kSkipped; ++i) {
        // Every index gives a different pair: 65,535 becomes 10 with generation 65,535, and 65,536
        // becomes 11 with generation 0. Without distinct pairs, the kids would count as repeats
        // and the repeat limit could end the test's case first.
        kids.emplace_back(Reference{10 + i / 65536, static_cast<std::uint16_t>(i % 65536)});
    }
    kids.push_back(Object(Reference{4, 0}));
    kids.push_back(Object(Reference{5, 0}));
    Dictionary pages;
    dict_set(pages, "Type", name_object("Pages"));
    dict_set(pages, "Kids", Object(std::move(kids)));
    set_object(doc, 2, 0, std::move(pages));
    // Page 4 being present shows the limit is not reached one node early, and page 5 being absent
    // shows it is not one late.
    EXPECT_EQ(page_numbers(collect_pages(doc)), (std::vector<std::uint32_t>{3, 4}));
}

// Nodes 10 to 49 each point twice at the next number, ending at the single page 50. The depth is
// small and there is no cycle, so neither the ancestor rule nor the depth of the tree bounds this
// walk.
TEST(CollectPages, RepeatedSubtreesAreListedWithinABound) {
    // Each of 40 nodes holds the next one twice: 2^40 pages as drawn, which
    // no walk may list; the repeats stop at their bound.
    std::vector<std::pair<std::uint32_t, std::string>> objects{{1, "<< /Pages 10 0 R >>"},
                                                               {50, "<< /Type /Page >>"}};
    for (std::uint32_t n = 10; n < 50; ++n) {
        objects.emplace_back(n, fmt::format("<< /Type /Pages /Kids [{0} 0 R {0} 0 R] >>", n + 1));
    }
    // Views are taken only after all the strings are in place; growing the vector earlier could
    // have moved them.
    std::vector<std::pair<std::uint32_t, std::string_view>> views(objects.begin(), objects.end());
    Document doc = document_of(views);
    const auto started = std::chrono::steady_clock::now();
    const std::vector<PageEntry> pages = collect_pages(doc);
    // The lower bound shows that repeats are still listed, not dropped altogether.
    EXPECT_GT(pages.size(), 1000u);
    // Page 50 is the only page, so every listing after its first is a repeat: 1 + 65,536 = 65,537
    // at most. Repeats of inner nodes use up the same allowance, so the real count may be lower.
    EXPECT_LE(pages.size(), 65'537u);
    // The clock starts after the document is built, so only the walk is timed. The limit is loose
    // enough for slow machines but far out of reach for a walk of 2^40 pages.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

// If A and B were taken for the same node, B would use up one repeat and the list would come out
// one entry short.
TEST(CollectPages, RepeatsAreCountedPerNumberAndGeneration) {
    // Kids A and B, then A once past the repeat bound: A and B are each met
    // once before any repeat, so the list holds both, then A until the
    // bound, and not the last A.
    struct Case {
        Reference a;
        Reference b;
    };
    const Case cases[] = {
        {{3, 0}, {3, 5}},                  // one number, two generations
        {{3, 5}, {3, 0}},                  // the other generation first
        {{63, 0}, {64, 0}},                // neighbouring numbers
        {{9'000'000, 0}, {9'000'000, 1}},  // a number past any small table
        {{9'000'000, 0}, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.text() + " and " + c.b.text());
        Document doc = document_of({{1, "<< /Pages 2 0 R >>"}});
        // Stored under generation 0 whatever the reference says. Where both share a number, the
        // second store replaces the first with an equal page, and both references lead to it.
        for (const Reference& ref : {c.a, c.b})
            set_object(doc, ref.number, 0, parse("<< /Type /Page >>"));
        Array kids{Object(c.a), Object(c.b)};
        // The array ends with 65,539 kids: A, B, and 65,537 more of A. That is one repeat beyond
        // the limit, so exactly one kid must be left out.
        kids.resize(kids.size() + kRepeatedPageTreeNodes + 1, Object(c.a));
        Dictionary pages;
        dict_set(pages, "Type", name_object("Pages"));
        dict_set(pages, "Kids", Object(std::move(kids)));
        set_object(doc, 2, 0, std::move(pages));
        const std::vector<PageEntry> listed = collect_pages(doc);
        // Two first meetings plus 65,536 allowed repeats give 65,538 pages.
        ASSERT_EQ(listed.size(), kRepeatedPageTreeNodes + 2);
        EXPECT_EQ((Reference{listed[0].number, listed[0].generation}), c.a);
        EXPECT_EQ((Reference{listed[1].number, listed[1].generation}), c.b);
        EXPECT_EQ((Reference{listed.back().number, listed.back().generation}), c.a);
    }
}

// Copies share their last walk; each later walk must still see every
// change to the objects the pages were read from, in whichever copy.
TEST(CollectPages, AWalkIsReusedOnlyWhileItsObjectsAreUnchanged) {
    // Object 2 is the tree's node, 3 to 5 are its pages, and 6 is a further page, 9 wide, that no
    // /Kids lists until a later step does so.
    auto loaded = testing::open_text(testing::pages_document_text(
        {"/MediaBox [0 0 100 100]", "/MediaBox [0 0 200 200]", "/MediaBox [0 0 300 300]"},
        {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] >>"}));
    ASSERT_TRUE(loaded) << loaded.error().message();
    const Document& file = *loaded;
    // Each box starts at x = 0, so x1 is the page's width, and a distinct width identifies each
    // page in the results.
    const auto media_widths = [](const Document& document) {
        std::vector<double> widths;
        for (const PageEntry& page : collect_pages(document))
            widths.push_back(page_crop_box(page.dict, document).x1);
        return widths;
    };
    // Makes the first walk before any copy is taken, so the copies below have one to reuse.
    ASSERT_EQ(media_widths(file), (std::vector<double>{100, 200, 300}));

    Document page_changed = copy_document(file);
    set_object(page_changed, 4, 0,
               parse("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 250 250] >>"));
    EXPECT_EQ(media_widths(page_changed), (std::vector<double>{100, 250, 300}));
    EXPECT_EQ(media_widths(file), (std::vector<double>{100, 200, 300}));
    // Asked again after the original document's turn, so that the last walk made was not for this
    // copy.
    EXPECT_EQ(media_widths(page_changed), (std::vector<double>{100, 250, 300}));

    // A copy of a copy: it carries the earlier change to page 4 and adds its own to node 2.
    Document kids_changed = copy_document(page_changed);
    set_object(kids_changed, 2, 0, parse("<< /Type /Pages /Kids [6 0 R 3 0 R] /Count 2 >>"));
    EXPECT_EQ(media_widths(kids_changed), (std::vector<double>{9, 100}));
    EXPECT_EQ(media_widths(page_changed), (std::vector<double>{100, 250, 300}));

    Document page_deleted = copy_document(file);
    // Marks page 5 as deleted without touching node 2, whose /Kids still names it; the walk has to
    // skip the reference.
    page_deleted.changed_objects[5] = ChangedEntry::deleted(0);
    EXPECT_EQ(media_widths(page_deleted), (std::vector<double>{100, 200}));

    Document root_changed = copy_document(file);
    set_object(root_changed, 7, 0, parse("<< /Type /Catalog /Pages 8 0 R >>"));
    set_object(root_changed, 8, 0, parse("<< /Type /Pages /Kids [6 0 R] /Count 1 >>"));
    // Objects 1 and 2, read by the earlier walk, are unchanged in this copy. Only the trailer
    // leads elsewhere, so comparing objects alone would wrongly reuse the old list.
    dict_set(root_changed.trailer, "Root", Object(Reference{7, 0}));
    EXPECT_EQ(media_widths(root_changed), (std::vector<double>{9}));
    EXPECT_EQ(media_widths(file), (std::vector<double>{100, 200, 300}));
}

// A file whose page 3 lives in object stream 10, beside the tree (2) and
// the catalog (1), indexed by a cross-reference stream (11).
Document object_stream_pages(std::string_view page) {
    testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    // The stream's data opens with the pair "3 0 ", object 3 at offset 0. That is four characters,
    // which is why /First is 4 and the page's text begins there.
    pdf.stream(10, "/Type /ObjStm /N 1 /First 4", fmt::format("3 0 {} ", page));
    testing::Entries entries = pdf.all_objects();
    // Object 3 has no place of its own in the file, so the builder's entries lack it; this one
    // points to index 0 of stream 10.
    entries.emplace_back(3, XrefEntry::compressed(10, 0));
    // Entry 3 was appended last, and sorting puts it back between 2 and 10.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // /Size is one more than the highest object number, 11.
    pdf.startxref(pdf.xref_stream(11, entries, "/Size 12 /Root 1 0 R"));
    auto document = load_document(pdf.bytes(), OpenCredentials::password(), kFullDecodeLimit);
    EXPECT_TRUE(document) << document.error().message();
    return document ? std::move(*document) : Document{};
}

// A page read through an object stream is read again once that stream
// changes: the objects it holds are read anew when the caches no longer
// hold them, as a copy with caches of its own shows.
TEST(CollectPages, AWalkIsRedoneWhenAnObjectStreamItReadChanges) {
    Document file = object_stream_pages("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    // Gives -1 unless there is exactly one page, so a lost or repeated page fails the comparison
    // instead of reading past the list.
    const auto width = [](const Document& document) {
        const std::vector<PageEntry> pages = collect_pages(document);
        return pages.size() == 1 ? page_crop_box(pages[0].dict, document).x1 : -1.0;
    };
    // Replaces only stream 10. Object 3 is never listed as changed itself, so a check that looked
    // just at the page's own number would miss that its contents are different.
    const auto stream_changed = [](const Document& from) {
        Document changed = copy_document(from);
        // The copy gets empty caches, so object 3 has to be read again from the new stream instead
        // of being answered from what the original already read.
        changed.object_cache = std::make_shared<ObjectCache>();
        changed.object_stream_cache = std::make_shared<ObjectStreamCache>();
        const std::string data = "3 0 << /Type /Page /Parent 2 0 R /MediaBox [0 0 250 250] >> ";
        set_object(
            changed, 10, 0,
            Object(new_stream(*parse_tree_object("<< /Type /ObjStm /N 1 /First 4 >>").as_dict(),
                              Bytes(data.begin(), data.end()))));
        return changed;
    };
    // Copied before any walk of the file, unlike the copy made in the 250 check below; both have
    // to give the new width, whichever walk came first.
    const Document unread = stream_changed(file);
    ASSERT_EQ(width(file), 100);
    // The last walk met no change, then one that met the stream changed.
    EXPECT_EQ(width(stream_changed(file)), 250);
    EXPECT_EQ(width(file), 100);
    EXPECT_EQ(width(unread), 250);
    EXPECT_EQ(width(file), 100);
}

// Uses two kinds of /Kids, an array inside the node and an array stored as object 4, since a new
// reference must be written to wherever the array really is.
TEST(DirectPages, GetObjectsOfTheirOwnInTheirPlaces) {
    // The root lists a direct page and an inner node whose /Kids is an array
    // object holding another direct page between two page objects.
    Document document = document_of({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2,
         "<< /Type /Pages /Kids [<< /Type /Page /Rotate 90 >> 3 0 R] /Count 4 "
         "/MediaBox [0 0 10 10] >>"},
        {3, "<< /Type /Pages /Parent 2 0 R /Kids 4 0 R /Count 3 >>"},
        {4, "[5 0 R << /Type /Page /Parent 9 0 R /UserUnit 2 >> 6 0 R]"},
        {5, "<< /Type /Page /Parent 3 0 R >>"},
        {6, "<< /Type /Page /Parent 3 0 R >>"},
    });
    const std::vector<PageEntry> before = collect_pages(document);
    ASSERT_EQ(page_numbers(before), (std::vector<std::uint32_t>{0, 5, 0, 6}));
    // Choosing only pages that have objects (or none at all) changes nothing.
    const std::size_t changed = document.changed_objects.size();
    // Positions in the list, not object numbers: 1 and 3 are pages 5 and 6, and 7 is past the end
    // of the four pages.
    const std::uint64_t owned[] = {1, 3, 7};
    EXPECT_EQ(page_numbers(pages_with_objects(document, owned)), page_numbers(before));
    EXPECT_EQ(document.changed_objects.size(), changed);

    // Only the direct page at position 2 is chosen, yet the one at position 0 is expected to get a
    // number as well.
    const std::uint64_t chosen[] = {2};
    const std::vector<PageEntry> after = pages_with_objects(document, chosen);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_NE(after[0].number, 0u);
    EXPECT_EQ(after[1].number, 5u);
    EXPECT_NE(after[2].number, 0u);
    EXPECT_EQ(after[3].number, 6u);
    // The earlier list still has its own dictionaries, so the values from before the edit can be
    // compared with those after it. Page 0's rotation is its own, while the box comes from the
    // root node.
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(page_rotation(after[i].dict, document), page_rotation(before[i].dict, document));
        EXPECT_EQ(page_crop_box(after[i].dict, document), page_crop_box(before[i].dict, document));
    }
    // Each new page names the node that lists it.
    EXPECT_EQ(dict_get_ref(after[0].dict, "Parent"), (Reference{2, 0}));
    // This page's text named 9 0 R as its parent. It is replaced by node 3, which owns the /Kids,
    // not by 4, which is merely the array.
    EXPECT_EQ(dict_get_ref(after[2].dict, "Parent"), (Reference{3, 0}));
    EXPECT_EQ(page_user_unit(after[2].dict, document), 2.0);
    // The array object holds the reference in the page's place.
    EXPECT_EQ(get_object(document, 4)->as_array()->at(1).as_ref()->number, after[2].number);
    // Nothing direct is left, so a second run gives out no objects.
    EXPECT_EQ(give_direct_pages_objects(document), 0u);
}

// A damaged tree's /Kids that names a dictionary is read through that
// dictionary's /Kids; its direct pages get objects there too, or an edit of
// them would have no object to change.
TEST(DirectPages, ThoseListedThroughADictionaryNamedByKidsGetObjects) {
    // Node 2's /Kids leads to dictionary 3, which has no /Type and holds the actual array. The
    // direct page is inside 3, while the /MediaBox it inherits is on 2.
    Document document = document_of({
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids 3 0 R /Count 2 /MediaBox [0 0 10 20] >>"},
        {3, "<< /Kids [<< /Type /Page /Rotate 90 >> 4 0 R] >>"},
        {4, "<< /Type /Page >>"},
    });
    ASSERT_EQ(page_numbers(collect_pages(document)), (std::vector<std::uint32_t>{0, 4}));
    const std::uint64_t chosen[] = {0};
    const std::vector<PageEntry> after = pages_with_objects(document, chosen);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after[0].number, 0u);
    EXPECT_EQ(after[1].number, 4u);
    EXPECT_EQ(page_rotation(after[0].dict, document), 90);
    EXPECT_EQ(page_crop_box(after[0].dict, document), (Rect{0, 0, 10, 20})) << "still inherited";
    // Dictionary 3 still holds /Kids and nothing else: its array was updated in place, with no
    // other entry added.
    EXPECT_EQ(get_object(document, 3)->as_dict()->entries.size(), 1u);
    EXPECT_EQ(give_direct_pages_objects(document), 0u);
}

TEST(ReadRect, NormalisesAndRejects) {
    // Object 5 is a whole rectangle and 6 a single number, for the rows that reach the array or
    // one of its elements through a reference.
    Document doc = document_of({{1, "<<>>"}, {5, "[0 0 100 200]"}, {6, "300"}});
    struct Case {
        std::string_view value;
        std::optional<Rect> expected;
    };
    // The count is taken after non-numbers are dropped: [0 /x 0 612 792] has five elements but
    // four numbers and is accepted, while five numbers are refused rather than cut to four.
    const Case cases[] = {
        {"[612 792 0 0]", Rect{0, 0, 612, 792}},
        {"[0 0 612]", std::nullopt},
        {"[0 /x 0 612 792]", Rect{0, 0, 612, 792}},
        {"[0.5 -1 10 20.25]", Rect{0.5, -1, 10, 20.25}},
        {"5 0 R", Rect{0, 0, 100, 200}},
        {"[0 0 6 0 R 400]", Rect{0, 0, 300, 400}},
        {"(not an array)", std::nullopt},
        {"[0 0 1 2 3]", std::nullopt},
    };
    for (const Case& c : cases) {
        Object value = parse_tree_object(c.value);
        EXPECT_EQ(read_rect(doc, &value), c.expected) << c.value;
    }
    EXPECT_EQ(read_rect(doc, nullptr), std::nullopt);
    // Built by hand because PDF number syntax has no way to write infinity.
    Object infinite(Array{Object::integer(0), Object::integer(0),
                          Object::real(std::numeric_limits<double>::infinity()),
                          Object::integer(1)});
    EXPECT_EQ(read_rect(doc, &infinite), std::nullopt);
}

TEST(PageBoxes, VisibleBoxIsTheMediaBoxCutToTheCropBox) {
    Document doc = document_of({{1, "<<>>"}});
    struct Case {
        std::string_view page;
        Rect visible;
    };
    // A /CropBox that misses the page, or only touches it along the edge x = 612, is ignored, as a
    // cut would leave no area. In the last row the three-number /MediaBox gives way to US Letter,
    // and the /CropBox still applies to that.
    const Case cases[] = {
        {"<<>>", Rect{0, 0, 612, 792}},
        {"<< /MediaBox [0 0 612 792] /CropBox [700 800 900 1000] >>", Rect{0, 0, 612, 792}},
        {"<< /MediaBox [0 0 612 792] /CropBox [0 0 612 792] >>", Rect{0, 0, 612, 792}},
        {"<< /MediaBox [0 0 612 792] /CropBox [10 20 700 400] >>", Rect{10, 20, 612, 400}},
        {"<< /MediaBox [0 0 612 792] /CropBox [612 0 700 792] >>", Rect{0, 0, 612, 792}},
        {"<< /MediaBox [0 0 100] /CropBox [10 10 50 50] >>", Rect{10, 10, 50, 50}},
    };
    for (const Case& c : cases) {
        // The dictionary belongs to a temporary object that lives until the end of this
        // expression, long enough for the call; tests that need it longer copy it into a variable.
        EXPECT_EQ(page_crop_box(*parse_tree_object(c.page).as_dict(), doc), c.visible) << c.page;
    }
}

TEST(PageBoxes, RotationAndUserUnit) {
    Document doc = document_of({{1, "<<>>"}, {7, "-90"}});
    // Examples of the rounding: 44 + 45 = 89 holds no whole quarter turn, and 45 + 45 = 90 holds
    // one. For negatives, -45 is the same as 315, which rounds up to 360 and so to 0, while -46 is
    // 314 and goes to 270. Reals lose their fraction towards zero, so -90.7 is read as -90. The
    // smallest 64-bit integer equals 352 modulo 360, which rounds to 0; it is here because
    // negating it would overflow.
    const std::pair<std::string_view, int> rotations[] = {
        {"<<>>", 0},
        {"<< /Rotate 44 >>", 0},
        {"<< /Rotate 45 >>", 90},
        {"<< /Rotate 134 >>", 90},
        {"<< /Rotate 135 >>", 180},
        {"<< /Rotate -45 >>", 0},
        {"<< /Rotate -46 >>", 270},
        {"<< /Rotate -90 >>", 270},
        {"<< /Rotate 90.0 >>", 90},
        {"<< /Rotate 90.5 >>", 90},
        {"<< /Rotate -90.7 >>", 270},
        {"<< /Rotate 450 >>", 90},
        {"<< /Rotate 7 0 R >>", 270},
        {"<< /Rotate /Ninety >>", 0},
        {"<< /Rotate -9223372036854775808 >>", 0},
    };
    for (const auto& [page, rotation] : rotations) {
        EXPECT_EQ(page_rotation(*parse_tree_object(page).as_dict(), doc), rotation) << page;
    }
    // Values outside the range move to its nearest end, so 0.5 becomes 1, and a string gives the
    // default instead of being read as a number.
    const std::pair<std::string_view, double> units[] = {
        {"<<>>", 1},
        {"<< /UserUnit 0.5 >>", 1},
        {"<< /UserUnit 100000 >>", 75000},
        {"<< /UserUnit 2 >>", 2},
        {"<< /UserUnit (2) >>", 1},
    };
    for (const auto& [page, unit] : units) {
        EXPECT_EQ(page_user_unit(*parse_tree_object(page).as_dict(), doc), unit) << page;
    }
}

TEST(PageBoxes, DisplaySizeTurnsWithTheRotation) {
    Document doc = document_of({{1, "<<>>"}});
    // Copied out of the temporary object, as the page is used over several statements.
    Dictionary page =
        *parse_tree_object("<< /MediaBox [0 0 612 792] /UserUnit 2 /Rotate 90 >>").as_dict();
    // The unit doubles 612 by 792 to 1224 by 1584, and the quarter turn then swaps the two.
    EXPECT_EQ(page_display_size(page, doc), std::make_pair(1584.0, 1224.0));
    page = *parse_tree_object("<< /MediaBox [0 0 612 792] /Rotate 180 >>").as_dict();
    EXPECT_EQ(page_display_size(page, doc), std::make_pair(612.0, 792.0));
}

// The box starts at (10, 20) rather than at zero, so a matrix that forgot the box's origin would
// fail. Its sides, 100 and 200, differ, so mixing up width and height would fail too.
TEST(PageBoxes, DisplayMatrixMapsTheDisplayOriginToTheRightCorner) {
    Document doc = document_of({{1, "<<>>"}});
    struct Case {
        int rotation;
        Matrix expected;
    };
    // The last two numbers are where the display origin lands: lower-left, lower-right,
    // upper-right and upper-left corner of the box as the page turns clockwise.
    const Case cases[] = {
        {0, {1, 0, 0, 1, 10, 20}},
        {90, {0, 1, -1, 0, 110, 20}},
        {180, {-1, 0, 0, -1, 110, 220}},
        {270, {0, -1, 1, 0, 10, 220}},
    };
    for (const Case& c : cases) {
        Dictionary page = *parse_tree_object("<< /MediaBox [10 20 110 220] >>").as_dict();
        dict_set(page, "Rotate", Object::integer(c.rotation));
        Matrix m = page_display_matrix(page, doc);
        EXPECT_EQ(m, c.expected) << c.rotation;
        // The far corner of the page as shown lands on the opposite corner.
        auto [w, h] = page_display_size(page, doc);
        // A point (x, y) maps to (a*x + c*y + e, b*x + d*y + f). At 90 degrees the page shows as
        // 200 by 100, so its far corner goes to x = -100 + 110 = 10 and y = 200 + 20 = 220.
        double x = m.a * w + m.c * h + m.e;
        double y = m.b * w + m.d * h + m.f;
        // Opposite corners of the box add up to (10 + 110, 20 + 220) = (120, 240) whichever pair
        // is taken, so one sum serves all four rotations.
        EXPECT_EQ(std::make_pair(x + c.expected.e, y + c.expected.f), std::make_pair(120.0, 240.0))
            << c.rotation;
    }
    Dictionary scaled =
        *parse_tree_object("<< /MediaBox [10 20 110 220] /Rotate 90 /UserUnit 4 >>").as_dict();
    // Only the first four numbers are divided by the unit of 4. The offsets stay at (110, 20),
    // being already in user space: the shown width of 800 maps back to 800 * 0.25 = 200.
    EXPECT_EQ(page_display_matrix(scaled, doc), (Matrix{0, 0.25, -0.25, 0, 110, 20}));
}

}  // namespace
}  // namespace ts::cos
