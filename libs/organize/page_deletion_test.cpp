#include "organize/page_deletion.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "organize/outline_entries.hpp"
#include "organize/page_labels.hpp"
#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

using testing::lettered_pages;
using testing::lettered_with;
using testing::Objects;
using testing::open_objects;
using testing::page_letters;
using testing::save_and_compare;

const cos::Dictionary& deletion_dict_at(const cos::Document& document, std::uint32_t number) {
    static const cos::Dictionary empty;
    const cos::Dictionary* dict = cos::get_object(document, number)->as_dict();
    return dict ? *dict : empty;
}

std::string entry(const cos::Document& document, std::uint32_t number, std::string_view key) {
    const cos::Object* value = cos::dict_get(deletion_dict_at(document, number), key);
    return value ? cos::testing::written(*value) : "(none)";
}

// Pages A B C D (3..6), all cleaned up after by a deletion: a text field with
// a widget on A and one on B, a field whose only widget is on B under a
// parent that has nothing else, links on A, named destinations in the
// catalog's dictionary and in a name tree, bookmarks, labels and an opening
// action, each leading to B.
cos::Document crowded() {
    return open_objects({
        {1,
         "<< /Type /Catalog /Pages 2 0 R /AcroForm 40 0 R /Outlines 50 0 R "
         "/Dests << /toB [4 0 R /Fit] /toC [5 0 R /Fit] >> /Names << /Dests 60 0 R >> "
         "/PageLabels << /Nums [0 << /S /r >> 1 << /S /D >> 2 << /S /A >>] >> "
         "/OpenAction [4 0 R /XYZ 0 0 0] >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 /MediaBox [0 0 200 200] >>"},
        {3, "<< /Type /Page /Parent 2 0 R /L (A) /Annots [30 0 R 31 0 R 32 0 R 33 0 R 34 0 R] >>"},
        {4,
         "<< /Type /Page /Parent 2 0 R /L (B) /BleedBox [0 0 5 5] /Annots [35 0 R 36 0 R 37 0 R] "
         ">>"},
        {5, "<< /Type /Page /Parent 2 0 R /L (C) >>"},
        {6, "<< /Type /Page /Parent 2 0 R /L (D) >>"},
        {30, "<< /Type /Annot /Subtype /Widget /Parent 41 0 R /Rect [0 0 10 10] /P 3 0 R >>"},
        {31, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Dest [4 0 R /Fit] >>"},
        {32, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /A << /S /GoTo /D (tree) >> >>"},
        {33, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Dest /toC >>"},
        {34,
         "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /A << /S /URI /URI (http://x) >> >>"},
        {35, "<< /Type /Annot /Subtype /Widget /Parent 41 0 R /Rect [0 0 10 10] /P 4 0 R >>"},
        {36, "<< /Type /Annot /Subtype /Widget /Parent 43 0 R /Rect [0 0 10 10] /P 4 0 R >>"},
        {37, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Dest [3 0 R /Fit] >>"},
        {40, "<< /Fields [41 0 R 42 0 R] >>"},
        {41, "<< /FT /Tx /T (two) /Kids [30 0 R 35 0 R] >>"},
        {42, "<< /T (group) /Kids [43 0 R] >>"},
        {43, "<< /FT /Tx /T (one) /Parent 42 0 R /Kids [36 0 R] >>"},
        {50, "<< /Type /Outlines /First 51 0 R /Last 53 0 R /Count 3 >>"},
        {51, "<< /Title (toB) /Parent 50 0 R /Next 52 0 R /Dest [4 0 R /Fit] >>"},
        {52,
         "<< /Title (goB) /Parent 50 0 R /Prev 51 0 R /Next 53 0 R /A << /S /GoTo /D [4 0 R /Fit] "
         ">> >>"},
        {53, "<< /Title (tree) /Parent 50 0 R /Prev 52 0 R /Dest (tree) >>"},
        {60, "<< /Kids [61 0 R] >>"},
        {61, "<< /Names [(keep) [5 0 R /Fit] (tree) [4 0 R /Fit]] >>"},
    });
}

TEST(DeletePages, CleansUpEverythingThatLedToTheDeletedPage) {
    cos::Document document = crowded();
    ASSERT_TRUE(delete_pages(document, std::vector<std::uint64_t>{1}));
    EXPECT_EQ(page_letters(document), "ACD");
    // The field with two widgets keeps one; the other field and its empty
    // parent leave the form.
    EXPECT_EQ(entry(document, 41, "Kids"), "[30 0 R]");
    EXPECT_EQ(entry(document, 42, "Kids"), "[]");
    EXPECT_EQ(entry(document, 40, "Fields"), "[41 0 R]");
    // Links on kept pages lose their way to B; the others stay.
    EXPECT_EQ(entry(document, 31, "Dest"), "(none)");
    EXPECT_EQ(entry(document, 32, "A"), "(none)");
    EXPECT_EQ(entry(document, 33, "Dest"), "/toC");
    EXPECT_NE(entry(document, 34, "A"), "(none)");
    // A link on the deleted page is not examined.
    EXPECT_EQ(entry(document, 37, "Dest"), "[3 0 R /Fit]");
    EXPECT_EQ(entry(document, 1, "Dests"), "<</toC [5 0 R /Fit]>>");
    EXPECT_EQ(entry(document, 61, "Names"), "[(keep) [5 0 R /Fit]]");
    EXPECT_EQ(entry(document, 1, "OpenAction"), "(none)");
    // Bookmarks stay, without the way to B.
    EXPECT_EQ(entry(document, 51, "Dest"), "(none)");
    EXPECT_EQ(entry(document, 52, "A"), "(none)");
    EXPECT_EQ(entry(document, 53, "Dest"), "(none)");
    EXPECT_EQ(read_outline_entries(document, 0).entries.size(), 3u);
    // The label range that started on B starts on C; C's range replaces it.
    const std::vector<PageLabelRange> labels = read_page_labels(document).value();
    EXPECT_EQ(labels, (std::vector<PageLabelRange>{{"", 0, 1, PageLabelStyle::LowerRoman},
                                                   {"", 1, 1, PageLabelStyle::UpperLetters}}));
    // The page object is deleted, one generation on.
    const auto& changed = document.changed_objects.at(4);
    EXPECT_EQ(changed.kind, cos::ChangedEntry::Kind::Deleted);
    EXPECT_EQ(changed.generation, 1);
    const cos::Bytes saved = save_and_compare(document);
    EXPECT_EQ(testing::mupdf_page_count(saved), 3);
    const std::string json = testing::qpdf_json(saved, "outlines");
    EXPECT_EQ(json.find("\"dest\": [\n        4,"), std::string::npos) << json;
}

// What qpdf reads of the outline: each item's title, and whether its
// destination leads to a page of the file ("-" without one, "page N", or
// "nowhere" for a destination naming no page).
std::vector<std::string> qpdf_bookmarks(const cos::Bytes& saved) {
    std::vector<std::string> found;
    const nlohmann::json parsed = nlohmann::json::parse(testing::qpdf_json(saved, "outlines"));
    std::vector<const nlohmann::json*> items;
    for (const nlohmann::json& item : parsed["outlines"]) items.push_back(&item);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const nlohmann::json& item = *items[i];
        std::string where = "-";
        if (!item["dest"].is_null()) {
            where = item["destpageposfrom1"].is_null()
                        ? "nowhere"
                        : "page " + std::to_string(item["destpageposfrom1"].get<int>());
        }
        found.push_back(item["title"].get<std::string>() + ": " + where);
        for (const nlohmann::json& kid : item["kids"]) items.push_back(&kid);
    }
    return found;
}

TEST(DeletePages, NoBookmarkLeadsToADeletedPageWhateverShapeTheOutlineHas) {
    // Pages A B C (3, 4, 5); B is deleted. Every outline holds a bookmark
    // to B by destination and one by GoTo action, and one to C.
    struct Case {
        const char* shape;
        std::string outlines;  // the catalog's /Outlines value
        Objects items;
    };
    const std::vector<Case> cases = {
        {"written inside the catalog",
         "<< /Type /Outlines /First 51 0 R /Last 53 0 R /Count 3 >>",
         {{51, "<< /Title (toB) /Next 52 0 R /Dest [4 0 R /Fit] >>"},
          {52, "<< /Title (goB) /Prev 51 0 R /Next 53 0 R /A << /S /GoTo /D [4 0 R /Fit] >> >>"},
          {53, "<< /Title (toC) /Prev 52 0 R /Dest [5 0 R /Fit] >>"}}},
        {"items written inside items",
         "50 0 R",
         {{50,
           "<< /Type /Outlines /Count 3 /First << /Title (toB) /Dest [4 0 R /Fit] /Next 52 0 R >> "
           ">>"},
          {52, "<< /Title (goB) /A << /S /GoTo /D [4 0 R /Fit] >> /Next 53 0 R >>"},
          {53,
           "<< /Title (toC) /Dest [5 0 R /Fit] /Count 1 /First << /Title (inner toB) /Dest "
           "[4 0 R /XYZ 0 0 0] >> >>"}}},
        {"a child whose next is its parent",
         "50 0 R",
         {{50, "<< /Type /Outlines /First 51 0 R /Last 53 0 R /Count 4 >>"},
          {51, "<< /Title (toB) /Parent 50 0 R /Next 52 0 R /Dest [4 0 R /Fit] >>"},
          {52,
           "<< /Title (goB) /Parent 50 0 R /Prev 51 0 R /Next 53 0 R /First 54 0 R /Last 54 0 R "
           "/Count 1 /A << /S /GoTo /D [4 0 R /Fit] >> >>"},
          {53, "<< /Title (toC) /Parent 50 0 R /Prev 52 0 R /Dest [5 0 R /Fit] >>"},
          {54, "<< /Title (inner toB) /Parent 52 0 R /Next 52 0 R /Dest [4 0 R /Fit] >>"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Objects objects = {
            {1, "<< /Type /Catalog /Pages 2 0 R /Outlines " + c.outlines + " >>"},
            {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 200] >>"},
            {3, "<< /Type /Page /Parent 2 0 R /L (A) >>"},
            {4, "<< /Type /Page /Parent 2 0 R /L (B) >>"},
            {5, "<< /Type /Page /Parent 2 0 R /L (C) >>"},
        };
        objects.insert(objects.end(), c.items.begin(), c.items.end());
        cos::Document document = open_objects(objects);
        const std::vector<std::string> before = qpdf_bookmarks(save_and_compare(document));
        ASSERT_NE(std::find(before.begin(), before.end(), "toB: page 2"), before.end())
            << ::testing::PrintToString(before);

        ASSERT_TRUE(delete_pages(document, std::vector<std::uint64_t>{1}));
        EXPECT_EQ(page_letters(document), "AC");
        std::vector<std::string> expected;
        for (const std::string& item : before) {
            const std::string title = item.substr(0, item.find(": "));
            expected.push_back(title + (title == "toC" ? ": page 2" : ": -"));
        }
        EXPECT_EQ(qpdf_bookmarks(save_and_compare(document)), expected)
            << "every bookmark stays, only the ones to B lose their destination";
    }
}

TEST(DeletePages, RenumbersLabelRanges) {
    struct Case {
        const char* name;
        std::string labels;
        std::vector<std::uint64_t> deleted;
        std::vector<std::uint64_t> starts;
        bool rewritten;
    };
    const Case cases[] = {
        {"pages 1 and 2", "0 << /S /r >> 3 << /S /D >>", {1, 2}, {0, 1}, true},
        {"pages 3 and 4: the range now starts at the old page 5",
         "0 << /S /r >> 3 << /S /D >>",
         {3, 4},
         {0, 3},
         false},
        {"page 0", "0 << /S /r >> 1 << /S /D >>", {0}, {0}, true},
        {"after the last start", "0 << /S /r >> 3 << /S /D >>", {4, 5}, {0, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document =
            lettered_with("ABCDEF", "/PageLabels 20 0 R", {{20, "<< /Nums [" + c.labels + "] >>"}});
        ASSERT_TRUE(delete_pages(document, c.deleted));
        const cos::Reference tree = *cos::dict_get_ref(deletion_dict_at(document, 1), "PageLabels");
        EXPECT_EQ(tree.number != 20, c.rewritten);
        const std::vector<PageLabelRange> ranges = read_page_labels(document).value();
        std::vector<std::uint64_t> starts;
        for (const PageLabelRange& range : ranges) starts.push_back(range.start);
        EXPECT_EQ(starts, c.starts);
    }
}

// Damaged trees whose first page is deleted: what remains keeps its pages
// and the objects the document hangs from. Each case once lost them.
TEST(DeletePages, DamagedTreesKeepWhatRemains) {
    struct Case {
        const char* name;
        Objects objects;
        const char* before;
        std::uint32_t kept_object;  // one whose entry shows it was kept
        const char* kept_key;
        const char* kept_value;
    };
    const Case cases[] = {
        // One page object listed under two generations shows twice (objects
        // are found by number): deleting one place deleted the object.
        {"page listed twice",
         {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
          {2, "<< /Type /Pages /Kids [3 0 R 3 6 R] /Count 2 >>"},
          {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /L (B) >>"}},
         "BB",
         3,
         "L",
         "(B)"},
        // A widget on the deleted page that is also a page: the tree writer
        // makes its /Parent the root, and unhooking it as a field there took
        // it out of the tree.
        {"widget that is a page",
         {{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] >> >>"},
          {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
          {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /L (A) /Annots [11 0 R] >>"},
          {4, "<< /Kids [11 0 R] /Parent 2 0 R >>"},
          {10, "<< /FT /Tx /Kids [11 0 R] >>"},
          {11,
           "<< /Subtype /Widget /Parent 10 0 R /Rect [0 0 1 1] /MediaBox [0 0 10 10] /L (B) >>"}},
         "AB",
         2,
         "Kids",
         "[11 0 R]"},
        // The catalog, its /Type lost (a page is read without one), listed
        // as a page: freeing it left the saved file without a page tree.
        {"catalog listed as a page",
         {{1, "<< /Pages 2 0 R /L (A) >>"},
          {2, "<< /Type /Pages /Kids [1 0 R 3 0 R] /Count 2 >>"},
          {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /L (B) >>"}},
         "AB",
         1,
         "Pages",
         "2 0 R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = open_objects(c.objects);
        ASSERT_EQ(page_letters(document), c.before);
        ASSERT_TRUE(delete_pages(document, std::vector<std::uint64_t>{0}));
        EXPECT_EQ(page_letters(document), "B");
        EXPECT_EQ(entry(document, c.kept_object, c.kept_key), c.kept_value);
    }
}

TEST(DeletePages, RefusesBeforeChangingAnything) {
    cos::Document three = lettered_pages("ABC");
    EXPECT_EQ(delete_pages(three, std::vector<std::uint64_t>{0, 1, 2}).error().message(),
              "a document must keep at least one page");
    cos::Document five = lettered_pages("ABCDE");
    EXPECT_EQ(delete_pages(five, std::vector<std::uint64_t>{5}).error().message(),
              "page 6 does not exist");
    EXPECT_TRUE(five.changed_objects.empty());
    // A damaged label tree refuses the deletion with its reason.
    cos::Document damaged =
        lettered_with("ABC", "/PageLabels 20 0 R", {{20, "<< /Kids [20 0 R] >>"}});
    EXPECT_EQ(
        delete_pages(damaged, std::vector<std::uint64_t>{0}).error().message(),
        "Page labels could not be processed: the number tree repeats a node or contains a cycle");
}

TEST(ReplacePages, KeepsTheObjectAnnotationsAndLabel) {
    cos::Document document = crowded();
    cos::Document source =
        open_objects({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                      {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /Rotate 90 >>"},
                      {3,
                       "<< /Type /Page /Parent 2 0 R /L (S) /MediaBox [0 0 300 400] /Contents 4 0 "
                       "R /Resources << >> >>"},
                      {4, "<< /Length 0 >>\nstream\n\nendstream"}});
    const auto labels = read_page_labels(document).value();
    ASSERT_TRUE(replace_pages(document, std::vector<std::uint64_t>{1}, source,
                              std::vector<std::uint64_t>{0}));
    EXPECT_EQ(page_letters(document), "ABCD");
    EXPECT_EQ(entry(document, 4, "Annots"), "[35 0 R 36 0 R 37 0 R]");
    EXPECT_EQ(entry(document, 4, "MediaBox"), "[0 0 300 400]");
    EXPECT_EQ(entry(document, 4, "Rotate"), "90");
    EXPECT_EQ(entry(document, 4, "BleedBox"), "(none)");
    EXPECT_NE(entry(document, 4, "Contents"), "(none)");
    EXPECT_EQ(read_page_labels(document).value(), labels);
    EXPECT_EQ(entry(document, 51, "Dest"), "[4 0 R /Fit]");
    save_and_compare(document);

    EXPECT_EQ(replace_pages(document, std::vector<std::uint64_t>{0, 1}, source,
                            std::vector<std::uint64_t>{0, 0, 0})
                  .error()
                  .message(),
              "3 pages can't replace 2");
    EXPECT_EQ(replace_pages(document, {}, source, {}).error().message(), "0 pages can't replace 0");
}

}  // namespace
}  // namespace ts::organize
