/*
 * Checks the inventory's counts on documents built in memory. The outline and name-tree tests go
 * through find_hidden_information and read one record, using small helpers that add the catalog
 * around the objects under test. The remaining tests cover looping input, a document without a
 * catalog and a full file whose counts are worked out by hand.
 */
#include "redact/hidden_inventory.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cos/testing/save_oracle.hpp"
#include "redact/catalog_readers.hpp"
#include "redact/testing/mark_files.hpp"

namespace ts::redact {
namespace {

using Kind = HiddenInfoKind;
using testing::ExtraObject;

// Uses the kind's number as the index, which depends on the records being in kind order. at()
// throws if the list is too short.
std::uint64_t count(const std::vector<HiddenInfoCount>& inventory, Kind kind) {
    return inventory.at(static_cast<std::size_t>(kind)).count;
}

// Objects 1 and 2 are taken by the catalog and the outline root, so the items passed in must use
// other numbers and begin at 10.
std::uint64_t outline_count(const std::vector<ExtraObject>& items) {
    std::vector<ExtraObject> objects = items;
    objects.push_back({1, "<< /Type /Catalog /Outlines 2 0 R >>"});
    objects.push_back({2, "<< /First 10 0 R >>"});
    const cos::Document document = testing::open_objects(objects);
    return count(find_hidden_information(document), Kind::Bookmarks);
}

// Object 10 must be the root of the tree, and object 1 is taken by the catalog.
std::uint64_t attachment_count(const std::vector<ExtraObject>& nodes) {
    std::vector<ExtraObject> objects = nodes;
    objects.push_back({1, "<< /Type /Catalog /Names << /EmbeddedFiles 10 0 R >> >>"});
    const cos::Document document = testing::open_objects(objects);
    return count(find_hidden_information(document), Kind::FileAttachments);
}

TEST(CountOutlineItems, CountsEveryItemOfEveryLevelOnce) {
    // Three top-level items, the second with two children.
    EXPECT_EQ(outline_count({{10, "<< /Next 11 0 R >>"},
                             {11, "<< /Next 12 0 R /First 13 0 R >>"},
                             {12, "<< >>"},
                             {13, "<< /Next 14 0 R >>"},
                             {14, "<< >>"}}),
              5u);
    // A second item pointing back to the first ends the chain.
    EXPECT_EQ(outline_count({{10, "<< /Next 11 0 R >>"}, {11, "<< /Next 10 0 R >>"}}), 2u);
    // Something that is no dictionary ends the chain, a direct item counts.
    EXPECT_EQ(outline_count({{10, "<< /Next << /Next 11 0 R >> >>"}, {11, "[1]"}}), 2u);
}

TEST(CountOutlineItems, StopsSixtyFourLevelsBelowTheTop) {
    std::vector<ExtraObject> items;
    // Each item is the first child of the one before it, 70 levels in all. This passes the limit
    // by a few, so the result shows where the walk stops.
    for (std::uint32_t i = 0; i < 70; ++i) {
        items.push_back({10 + i, fmt::format("<< /First {} 0 R >>", 11 + i)});
    }
    EXPECT_EQ(outline_count(items), 65u);  // depths 0 to 64
}

TEST(CountNameTreeEntries, CountsPairsOfEveryNodeAboveTheDepthLimit) {
    // The last name has no value and makes no pair.
    EXPECT_EQ(attachment_count({{10, "<< /Names [(a) 1 (b) 2 (c)] >>"}}), 2u);
    // The root gives 1, node 11 gives 2, and the direct kid gives 1 through its referenced /Names
    // array. The kid that is a plain 5 is skipped.
    EXPECT_EQ(attachment_count({{10, "<< /Names [(a) 1] /Kids [11 0 R << /Names 12 0 R >> 5] >>"},
                                {11, "<< /Names [(b) 2 (c) 3] >>"},
                                {12, "[(d) 4]"}}),
              4u);
    // A chain of 34 nodes: the one 33 levels below the root counts nothing.
    std::vector<ExtraObject> chain;
    // The nodes lie at depths 0 to 33, and the limit of 32 is the last depth that counts. The
    // final node's kid does not exist and adds nothing.
    for (std::uint32_t i = 0; i < 34; ++i) {
        chain.push_back({10 + i, fmt::format("<< /Names [(n) 1] /Kids [{} 0 R] >>", 11 + i)});
    }
    EXPECT_EQ(attachment_count(chain), 33u);
}

TEST(HiddenInventory, HostileOutlinesAndNameTreesCountQuickly) {
    // Every item's /First and /Next point back into the same 200 items, at
    // every level; every name-tree node lists its kid twice.
    std::vector<ExtraObject> objects{
        {1, "<< /Type /Catalog /Outlines 2 0 R /Names << /JavaScript 500 0 R >> >>"},
        {2, "<< /First 10 0 R >>"}};
    // Item i has i + 1 as its child and i + 2 as its sibling, wrapping round at 200. Without a
    // record of visited items the number of paths would grow exponentially with depth.
    for (std::uint32_t i = 0; i < 200; ++i) {
        objects.push_back({10 + i, fmt::format("<< /First {} 0 R /Next {} 0 R >>",
                                               10 + (i + 1) % 200, 10 + (i + 2) % 200)});
    }
    // Following both copies of each kid would double the visits at every level, up to 2^32 at
    // depth 32.
    for (std::uint32_t i = 0; i < 40; ++i) {
        objects.push_back(
            {500 + i, fmt::format("<< /Names [(s) 1] /Kids [{0} 0 R {0} 0 R] >>", 501 + i)});
    }
    const cos::Document document = testing::open_objects(objects);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<HiddenInfoCount> inventory = find_hidden_information(document);
    // A generous bound: it is there to catch exponential growth, not to measure speed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(count(inventory, Kind::Bookmarks), 200u);
    // One script name for each node at depths 0 to 32; the rest of the 40 lie too deep.
    EXPECT_EQ(count(inventory, Kind::LinksActionsJavaScripts), 33u);
}

TEST(HiddenInventory, NineRecordsInKindOrderWithoutACatalog) {
    cos::Document document = testing::open_objects({{1, "<< /Type /Catalog >>"}});
    // Removed after opening, so the file itself loads with a catalog and only the inventory has to
    // do without one.
    cos::dict_remove(document.trailer, "Root");
    const std::vector<HiddenInfoCount> inventory = find_hidden_information(document);
    ASSERT_EQ(inventory.size(), 9u);
    for (std::size_t i = 0; i < inventory.size(); ++i) {
        // Checks both the kind at each position and its zero count, which is what lets count()
        // index by kind.
        EXPECT_EQ(inventory[i], (HiddenInfoCount{static_cast<Kind>(i), 0}));
    }
}

TEST(HiddenInventory, CountsEachKindAsTheTableSays) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1,
               "<< /Type /Catalog /Pages 2 0 R /Metadata 9 0 R /OpenAction 8 0 R /AA << /WC 8 0 "
               "R >> /PieceInfo << >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Metadata 9 0 R /AA << >> "
               "/Annots [20 0 R 21 0 R 22 0 R 23 0 R 24 0 R 25 0 R 26 0 R 27 0 R 28 0 R << "
               "/Subtype /Square >>] >>");
    // Lists link 20 a second time, as page 3 does, to show that annotations count once for each
    // page that lists them.
    pdf.object(4, "<< /Type /Page /Parent 2 0 R /PieceInfo << >> /Annots [20 0 R] >>");
    pdf.object(7, "<< /Title (t) /Author (a) /Producer (p) >>");
    pdf.object(8, "<< /S /JavaScript /JS (1) >>");
    pdf.stream(9, "/Type /Metadata /Subtype /XML", "<x/>");
    pdf.object(20, "<< /Subtype /Link /AA << >> >>");
    pdf.object(21, "<< /Subtype /Widget /A << /S /URI >> >>");
    // Has both /A and /AA, yet counts once among the links and actions.
    pdf.object(22, "<< /Subtype /Widget /A << /S /URI >> /AA << >> >>");
    pdf.object(23, "<< /Subtype /Redact >>");
    pdf.object(24, "<< /Subtype /FileAttachment >>");
    pdf.object(25, "<< /Subtype /Popup >>");
    pdf.object(26, "<< >>");
    pdf.object(27, "<< /Subtype (Text) >>");
    pdf.object(28, "<< /Subtype /Highlight >>");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 29 /Root 1 0 R /Info 7 0 R"));
    auto document = cos::testing::open_text(pdf.str());
    ASSERT_TRUE(document.has_value());
    const std::vector<HiddenInfoCount> inventory = find_hidden_information(*document);
    // Three /Info keys, the catalog's /Metadata and the one on page 3.
    EXPECT_EQ(count(inventory, Kind::Metadata), 3u + 1 + 1);
    EXPECT_EQ(count(inventory, Kind::FileAttachments), 1u);
    // No subtype, a subtype that is no name, the highlight and the square.
    EXPECT_EQ(count(inventory, Kind::CommentsAndMarkups), 4u);
    // The link twice over (2 each), two widgets, the open action, catalog
    // and page /AA.
    EXPECT_EQ(count(inventory, Kind::LinksActionsJavaScripts), 4u + 2 + 1 + 1 + 1);
    // The catalog's and page 4's. Both dictionaries are empty, so it is the key that counts.
    EXPECT_EQ(count(inventory, Kind::PrivateData), 2u);
    // A second run must agree with the first, which would fail if counting left traces in the
    // document.
    EXPECT_EQ(find_hidden_information(*document), inventory);
    EXPECT_TRUE(document->changed_objects.empty());

    // An explicit destination is no action.
    cos::Object catalog = cos::clone_object(*cos::get_object(*document, 1));
    // Swaps the JavaScript action for an array that names a page and a fit. The other eight links
    // and actions stay, so the count drops from 9 to 8.
    cos::dict_set(
        *catalog.as_dict(), "OpenAction",
        cos::Object(cos::Array{cos::Object(cos::Reference{3, 0}), cos::Object::name("Fit")}));
    cos::set_object(*document, 1, 0, std::move(catalog));
    EXPECT_EQ(count(find_hidden_information(*document), Kind::LinksActionsJavaScripts), 8u);
}

}  // namespace
}  // namespace ts::redact
