// The comment tools' follow-ups of the edit path, through the program's own
// edit scope: a comment's move or resize under way ends with any edit but its
// own, and Undo takes back the last vertex of a shape being placed before the
// document's last step.
#include "ui/comments/comment_edit_follow_ups.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "ui/canvas/comment_threads.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/testing/comment_app.hpp"
#include "ui/editing/undo_redo.hpp"

namespace ts::ui {
namespace {

// The drag under way in the words the table compares.
std::string drag_shape(const CommentDrag& drag) {
    if (const auto* move = std::get_if<CommentMove>(&drag))
        return "move of " + std::to_string(move->index);
    if (const auto* resize = std::get_if<CommentResize>(&drag))
        return "resize of " + std::to_string(resize->index);
    if (const auto* trail = std::get_if<CommentTrail>(&drag))
        return std::to_string(trail->points.size()) + " points";
    return "none";
}

TEST(CommentEditFollowUps, TheDragUnderWayFollowsEachEditAndUndo) {
    const CommentResize resize_of_1{0, 1, {1, 1}, {}, false, 0};
    struct Case {
        const char* what;
        CommentDrag drag;                          // over comments 0 and 1 of page 0
        std::optional<engine::DocumentEdit> edit;  // none: Undo
        std::string after;
        std::size_t comments;  // left in the document
    } cases[] = {
        {"a move, through its own move", CommentMove{0, 0, {}},
         engine::edits::MoveComment{0, 0, 5, 5}, "move of 0", 2},
        {"a move, through another comment's move", CommentMove{0, 0, {}},
         engine::edits::MoveComment{0, 1, 5, 5}, "none", 2},
        {"a resize, through its own resize", resize_of_1,
         engine::edits::ResizeComment{{100, 10, 170, 70}, 0, 1}, "resize of 1", 2},
        {"a resize, through another comment's resize", resize_of_1,
         engine::edits::ResizeComment{{10, 10, 70, 70}, 0, 0}, "none", 2},
        {"a resize, through a change of the title", resize_of_1,
         engine::edits::SetInfo{"Title", "x"}, "none", 2},
        {"a polygon's vertices, through Undo",
         CommentTrail{CommentKind::Polygon, 0, {{1, 1}, {2, 2}, {3, 3}}}, std::nullopt, "2 points",
         2},
        {"a cloud's one vertex, through Undo", CommentTrail{CommentKind::Cloud, 0, {{1, 1}}},
         std::nullopt, "none", 2},
        {"a freehand stroke, through Undo", CommentTrail{CommentKind::Drawing, 0, {{1, 1}, {2, 2}}},
         std::nullopt, "2 points", 1},
    };
    for (const Case& c : cases) {
        testing::CommentApp f;
        f.add(annot::kinds::Rectangle{{10, 10}, {60, 60}});
        f.add(annot::kinds::Rectangle{{100, 10}, {160, 60}});
        CommentLayerState& layer = tool_record<CommentLayerState>(f.app.documents.tabs[0]);
        layer.drag = c.drag;
        if (c.edit)
            ASSERT_TRUE(apply_edit(edit_scope(f.app), *c.edit)) << c.what;
        else
            undo(edit_scope(f.app), f.app.combine);
        EXPECT_EQ(drag_shape(layer.drag), c.after) << c.what;
        EXPECT_EQ(session_comment_records(f.session()).size(), c.comments) << c.what;
    }
}

}  // namespace
}  // namespace ts::ui
