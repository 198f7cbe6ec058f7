// The group move as an edit of the engine, and the object-listing query.
#include <gtest/gtest.h>

#include "edit/testing/edit_fixtures.hpp"
#include "edit/testing/object_pages.hpp"
#include "engine/edit_executor.hpp"
#include "engine/session_queries.hpp"
#include "engine/testing/session_files.hpp"

namespace ts::engine {
namespace {

TEST(MoveObjectsEdit, MovesTheSelectionAndRefusesWithTheEditMessage) {
    cos::Document document = edit::testing::open_pdf(edit::testing::object_page());
    EditContext context;
    const edits::MoveObjects move{{{0, edit::ObjectSource::AddedItem}}, 0, 10, -5};
    ASSERT_TRUE(execute_edit(document, move, context).has_value());
    auto objects = edit::page_object_list(document, 0);
    ASSERT_TRUE(objects.has_value());
    // The list is read after the edit, so this rectangle already includes the move by 10 and -5.
    EXPECT_EQ(objects->front().rect, (cos::Rect{60, 45, 160, 65}));

    // Taken after the successful move and compared again after the refused one: an edit that fails
    // must leave the saved document exactly as it was, with no part of the move applied.
    const std::string before = edit::testing::saved_text(document);
    // The page has no image with the number 5, so this selection stands for one that has gone
    // stale.
    const edits::MoveObjects gone{{{5, edit::ObjectSource::Image}}, 0, 10, -5};
    auto refused = execute_edit(document, gone, context);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind(), EngineError::Kind::Edit);
    EXPECT_EQ(refused.error().message(),
              "a selected object no longer exists; select the objects again");
    EXPECT_EQ(edit::testing::saved_text(document), before);
}

TEST(MoveObjectsEdit, PageObjectsQueryListsThePage) {
    const Session session = testing::open_test_session(edit::testing::object_page(), std::nullopt);
    auto objects = page_objects(session, 0);
    ASSERT_TRUE(objects.has_value()) << objects.error();
    EXPECT_EQ(objects->size(), 3u);
    // Pages count from 0 in the call and from 1 in the message, so index 4 is reported as page 5.
    EXPECT_EQ(page_objects(session, 4).error(), "page 5 does not exist");
}

}  // namespace
}  // namespace ts::engine
