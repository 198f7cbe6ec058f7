// The engine's added-item edits run through the edit executor.
#include "engine/added_item_edit.hpp"

#include <gtest/gtest.h>

#include "edit/added_item_edits.hpp"
#include "edit/added_items.hpp"
#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/image_pages.hpp"
#include "engine/edit_executor.hpp"

namespace ts::engine {
namespace {

// A box 200 units wide and 50 high; the tests vary only its text.
edit::AddedText text_box(std::string text) {
    edit::AddedText box;
    box.text = std::move(text);
    box.rect = {100, 700, 300, 650};
    return box;
}

// Works only while every added item is text, since std::get throws on a picture.
std::vector<std::string> listed_texts(const cos::Document& document) {
    std::vector<std::string> texts;
    for (const edit::AddedItem& item : edit::added_items(document)) {
        texts.push_back(std::get<edit::AddedText>(item.content).text);
    }
    return texts;
}

// Follows two boxes through a change and a deletion, then checks that refused edits leave the
// document alone.
TEST(AddedItemEdit, TextBoxesAreAddedChangedAndDeleted) {
    cos::Document document = edit::testing::pages_document(2);
    EditContext context;
    ASSERT_TRUE(execute_edit(document, edits::AddText{text_box("one"), 0}, context));
    ASSERT_TRUE(execute_edit(document, edits::AddText{text_box("two"), 0}, context));
    ASSERT_TRUE(execute_edit(document, edits::EditAddedItem{text_box("first"), 0, 0}, context));
    EXPECT_EQ(listed_texts(document), (std::vector<std::string>{"first", "two"}));
    // Items are numbered by position, so after item 0 is deleted "two" moves up to index 0. The
    // refusals below depend on this: page 0 now has exactly one item, a text box.
    ASSERT_TRUE(execute_edit(document, edits::DeleteAddedItem{0, 0}, context));
    EXPECT_EQ(listed_texts(document), (std::vector<std::string>{"two"}));

    // Edits use zero-based pages and items while the messages count from one, so page 0, item 1 is
    // reported as "page 1 has no added item 2". The one-byte picture files are not images; getting
    // the message about the item instead shows that the item is checked first.
    const std::pair<DocumentEdit, std::string> refusals[] = {
        {edits::AddText{text_box(" "), 0}, "type some text first"},
        {edits::AddText{text_box("x"), 2}, "page 3 does not exist"},
        {edits::EditAddedItem{text_box("x"), 0, 1}, "page 1 has no added item 2"},
        {edits::DeleteAddedItem{1, 0}, "page 2 has no added item 1"},
        {edits::ReplaceAddedImage{"a.png", cos::share_bytes({1}), 0, 0},
         "an item can't change between text and image"},
        {edits::ReplaceAddedImage{"a.png", cos::share_bytes({1}), 0, 3},
         "page 1 has no added item 4"},
    };
    // Taken after the successful edits, so that any object touched by a refused edit shows up as a
    // difference at the end.
    const auto changed = document.changed_objects.size();
    for (const auto& [edit, message] : refusals) {
        auto refused = execute_edit(document, edit, context);
        ASSERT_FALSE(refused) << message;
        EXPECT_EQ(refused.error().kind(), EngineError::Kind::Edit);
        EXPECT_EQ(refused.error().message(), message);
    }
    EXPECT_EQ(document.changed_objects.size(), changed);
}

// Covers a reference that is not an image, then files that can't be read as one.
TEST(AddedItemEdit, PicturesWaitForTheConverter) {
    cos::Document document = edit::testing::pages_document(1);
    EditContext context;
    edit::AddedImage image;
    image.rect = {10, 10, 60, 60};
    image.image = {4, 0};  // the content stream: no picture
    // AddText passes its content on unchanged, so it can carry a picture item as well as text.
    auto not_image = execute_edit(document, edits::AddText{image, 0}, context);
    ASSERT_FALSE(not_image);
    EXPECT_EQ(not_image.error().message(), "not an image");

    // The item is found and checked to be a picture before the file is read.
    cos::Document with_item = edit::testing::open_pdf(edit::testing::one_image_pdf(""));
    image.image = {5, 0};
    // Added through the edit library directly, so that page 0 has a picture as item 0. Without it
    // the replacement below would be refused for its missing item and never reach the file.
    ASSERT_TRUE(edit::add_item(with_item, 0, image));
    const auto file = cos::share_bytes({1});
    // Both edits have a valid target, so it is the import of the one-byte file that refuses them,
    // with the file name put before the reason.
    for (const DocumentEdit& edit : {DocumentEdit(edits::AddImage{std::nullopt, "a.png", file, 0}),
                                     DocumentEdit(edits::ReplaceAddedImage{"a.png", file, 0, 0})}) {
        auto refused = execute_edit(with_item, edit, context);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(),
                  "a.png: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image");
    }
}

}  // namespace
}  // namespace ts::engine
