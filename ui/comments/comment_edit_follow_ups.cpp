#include "ui/comments/comment_edit_follow_ups.hpp"

#include <algorithm>
#include <cstdint>
#include <variant>
#include <vector>

#include "engine/document_edit.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/comments/comment_drawing.hpp"
#include "ui/comments/comment_layer_state.hpp"

namespace ts::ui {

namespace {

// Shapes just drawn stay painted while their comment is added; any other
// edit makes them stale.
void settle_drawn_shapes(CommentLayerState& layer, const engine::DocumentEdit& edit) {
    std::vector<DrawnShape>& shapes = layer.recent_shapes;
    if (edit.as<engine::edits::AddComment>()) {
        for (DrawnShape& s : shapes) s.applied = true;
    } else {
        shapes.clear();
    }
}

// A move or resize of a comment ends with any edit but its own.
void settle_comment_drag(CommentLayerState& layer, const engine::DocumentEdit& edit) {
    const auto same = [&](std::uint64_t page, std::uint64_t index) {
        if (const auto* move = edit.as<engine::edits::MoveComment>())
            return move->page == page && move->index == index;
        if (const auto* resize = edit.as<engine::edits::ResizeComment>())
            return resize->page == page && resize->index == index;
        return false;
    };
    CommentDrag& drag = layer.drag;
    if (const auto* move = std::get_if<CommentMove>(&drag); move && !same(move->page, move->index))
        drag = std::monostate{};
    if (const auto* resize = std::get_if<CommentResize>(&drag);
        resize && !same(resize->page, resize->index))
        drag = std::monostate{};
}

void settle_after_edit(DocumentTab& tab, const engine::DocumentEdit& edit) {
    CommentLayerState& layer = tool_record<CommentLayerState>(tab);
    settle_drawn_shapes(layer, edit);
    settle_comment_drag(layer, edit);
}

// The shapes drawn for an edit that did not happen are stale.
void settle_after_unapplied_edit(DocumentTab& tab) {
    std::erase_if(tool_record<CommentLayerState>(tab).recent_shapes,
                  [](const DrawnShape& s) { return !s.applied; });
}

bool take_back_last_vertex(DocumentTab& tab) {
    return remove_last_vertex(tool_record<CommentLayerState>(tab));
}

}  // namespace

CommentEditFollowUps comment_edit_follow_ups() {
    return {.edit_applied = settle_after_edit,
            .edit_not_applied = settle_after_unapplied_edit,
            .undo_took_back_vertex = take_back_last_vertex};
}

}  // namespace ts::ui
