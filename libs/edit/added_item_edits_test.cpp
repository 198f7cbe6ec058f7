// Adding, finding, updating and deleting added items by page and position.
#include "edit/added_item_edits.hpp"

#include <gtest/gtest.h>

#include "cos/testing/save_oracle.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/image_pages.hpp"

namespace ts::edit {
namespace {

using testing::open_pdf;
using testing::pdf_of;
using testing::stream_body;

// The corners are given top edge first (y 700 before 650), which placing allows because it sorts
// them.
AddedText text_box(std::string text) {
    AddedText box;
    box.text = std::move(text);
    box.rect = {100, 700, 300, 650};
    return box;
}

// Page 3 draws content 4 and the added items 5 and up (each listed in
// `contents` by number), with the given resources entry; object 6 is a font.
std::string marked_page(std::string_view contents, std::string_view resources,
                        std::vector<std::string> extra = {}) {
    // Object numbers follow the order of this list, so `extra` starts at object 7. The added item
    // 5 selects TSAr7 and TSAr8 in its content and does not mention TSAr9; the delete test relies
    // on that difference.
    std::vector<std::string> bodies{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] {} /Contents {} >>",
                    resources, contents),
        stream_body("", "0 0 1 rg 0 0 10 10 re f"),
        stream_body("/TSMark /Added /TSAdded << /Kind /Text /Text (one) /Rect [0 0 50 50] >>",
                    "BT /TSAr7 12 Tf (a) Tj /TSAr8 12 Tf ET"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    bodies.insert(bodies.end(), extra.begin(), extra.end());
    return pdf_of(bodies);
}

// Reads the first page's font names in dictionary order, following references for both /Resources
// and /Font. The lookups are dereferenced unchecked, so the page must still have both entries
// after the edit under test.
std::vector<std::string> font_keys(const cos::Document& document) {
    const cos::PageEntry entry = cos::collect_pages(document).at(0);
    const auto resources = cos::resolve_dict(document, *cos::dict_get(entry.dict, "Resources"));
    const auto fonts = cos::resolve_dict(document, *cos::dict_get(*resources, "Font"));
    std::vector<std::string> keys;
    for (const cos::DictEntry& e : fonts->entries) keys.push_back(e.key);
    return keys;
}

// Throws std::bad_variant_access when the item is a picture, so it is for items known to be text.
std::string text_of(const AddedItem& item) { return std::get<AddedText>(item.content).text; }

// Positions count from 0 on each page separately: the third add goes to page index 1 and answers 0
// although two items already exist.
TEST(AddedItemEdits, AddAnswersThePositionOnThePage) {
    cos::Document document = testing::pages_document(2);
    EXPECT_EQ(add_item(document, 0, text_box("first")), 0u);
    EXPECT_EQ(add_item(document, 0, text_box("second")), 1u);
    EXPECT_EQ(add_item(document, 1, text_box("other page")), 0u);
    EXPECT_EQ(text_of(*find_added_item(document, 0, 1)), "second");
    EXPECT_EQ(text_of(*find_added_item(document, 1, 0)), "other page");
    // One page's items are the listing's items of that page.
    std::vector<AddedItem> first_page;
    for (const AddedItem& item : added_items(document)) {
        if (item.page == 0) first_page.push_back(item);
    }
    EXPECT_EQ(page_added_items(document, 0), first_page);
    EXPECT_EQ(first_page.size(), 2u);
    // A page index past the end of the two-page document gives an empty list here, not an error.
    EXPECT_TRUE(page_added_items(document, 2).empty());
    auto refused = add_item(document, 0, text_box("   "));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "type some text first");
}

TEST(AddedItemEdits, FindNamesTheMissingItemOneBased) {
    cos::Document document = testing::pages_document(1);
    ASSERT_TRUE(add_item(document, 0, text_box("a")));
    ASSERT_TRUE(add_item(document, 0, text_box("b")));
    // The arguments are 0-based while the message counts from 1, so position 3 is reported as item
    // 4. The second row asks for a page the document lacks and still gets the missing-item
    // message. Find, update and delete must agree on the wording.
    for (const auto& [page, position, message] : {std::tuple{0, 3, "page 1 has no added item 4"},
                                                  std::tuple{4, 0, "page 5 has no added item 1"}}) {
        auto missing = find_added_item(document, page, position);
        ASSERT_FALSE(missing);
        EXPECT_EQ(missing.error().message(), message);
        auto no_update = update_added_item(document, page, position, text_box("x"));
        ASSERT_FALSE(no_update);
        EXPECT_EQ(no_update.error().message(), message);
        auto no_delete = delete_added_item(document, page, position);
        ASSERT_FALSE(no_delete);
        EXPECT_EQ(no_delete.error().message(), message);
    }
}

TEST(AddedItemEdits, UpdateKeepsPositionAndStream) {
    cos::Document document = open_pdf(testing::one_image_pdf("0 0 1 rg 0 0 10 10 re f"));
    ASSERT_TRUE(add_item(document, 0, text_box("first")));
    AddedImage image;
    image.rect = {10, 10, 60, 60};
    image.image = {5, 0};
    ASSERT_TRUE(add_item(document, 0, image));
    const AddedItem before = *find_added_item(document, 0, 0);
    const AddedItem picture = *find_added_item(document, 0, 1);
    ASSERT_TRUE(update_added_item(document, 0, 0, text_box("changed")));
    const AddedItem after = *find_added_item(document, 0, 0);
    EXPECT_EQ(text_of(after), "changed");
    EXPECT_EQ(after.stream, before.stream);
    EXPECT_EQ(*find_added_item(document, 0, 1), picture);

    // Counted after the successful update, so an equal count below shows that the refused changes
    // of kind put no further object among the changed ones.
    const auto changed = document.changed_objects.size();
    auto to_image = update_added_item(document, 0, 0, image);
    ASSERT_FALSE(to_image);
    EXPECT_EQ(to_image.error().message(), "an item can't change between text and image");
    auto to_text = update_added_item(document, 0, 1, text_box("x"));
    ASSERT_FALSE(to_text);
    EXPECT_EQ(to_text.error().message(), "an item can't change between text and image");
    EXPECT_EQ(document.changed_objects.size(), changed);
}

TEST(AddedItemEdits, DeleteTakesOutOneItem) {
    cos::Document document = testing::pages_document(1);
    ASSERT_TRUE(add_item(document, 0, text_box("gone")));
    ASSERT_TRUE(add_item(document, 0, text_box("kept")));
    // Saved while it is at position 1. After the delete it has moved up to position 0, and the
    // comparison shows the item is otherwise the same.
    const AddedItem kept = *find_added_item(document, 0, 1);
    ASSERT_TRUE(delete_added_item(document, 0, 0));
    const std::vector<AddedItem> items = added_items(document);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], kept);
}

TEST(AddedItemEdits, DeleteRemovesEveryReferenceAndOnlyItsFallbackFonts) {
    struct Case {
        const char* what;
        std::string pdf;
        std::string contents_after;
        std::vector<std::string> fonts_after;
    };
    // All four names lead to the same font object 6, so the item's fonts can be told apart by name
    // alone. TSAr9 has the prefix of the item's fonts but is not used by it.
    const std::string fonts = "/Font << /F1 6 0 R /TSAr7 6 0 R /TSAr8 6 0 R /TSAr9 6 0 R >>";
    // The rows cover how /Contents can refer to the item: once in an array, twice in an array, or
    // as a single reference, which ends as an empty array. With /Resources held in its own object,
    // the expected list keeps all four fonts, even those the item used.
    const Case cases[] = {
        {"direct resources",
         marked_page("[4 0 R 5 0 R]", "/Resources << " + fonts + " >>"),
         "[4 0 R]",
         {"F1", "TSAr9"}},
        {"referenced twice",
         marked_page("[5 0 R 4 0 R 5 0 R]", "/Resources << " + fonts + " >>"),
         "[4 0 R]",
         {"F1", "TSAr9"}},
        {"the only stream",
         marked_page("5 0 R", "/Resources << " + fonts + " >>"),
         "[]",
         {"F1", "TSAr9"}},
        {"resources by reference",
         marked_page("[4 0 R 5 0 R]", "/Resources 7 0 R", {"<< " + fonts + " >>"}),
         "[4 0 R]",
         {"F1", "TSAr7", "TSAr8", "TSAr9"}},
    };
    for (const Case& c : cases) {
        cos::Document document = open_pdf(c.pdf);
        ASSERT_TRUE(find_added_item(document, 0, 0)) << c.what;
        ASSERT_TRUE(delete_added_item(document, 0, 0)) << c.what;
        // Object 3 is the page, read directly so that /Contents is compared as it is stored.
        const cos::SharedObject page = cos::get_object(document, 3);
        EXPECT_EQ(cos::testing::written(*cos::dict_get(*page->as_dict(), "Contents")),
                  c.contents_after)
            << c.what;
        EXPECT_EQ(font_keys(document), c.fonts_after) << c.what;
        EXPECT_TRUE(added_items(document).empty()) << c.what;
    }
}

}  // namespace
}  // namespace ts::edit
