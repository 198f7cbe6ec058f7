#pragma once
// Pointing at comments on a page, selecting one, dragging it to a new place
// or by a handle to a new size, and double-clicking it to edit its text.
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/document_edit.hpp"
#include "ui/comments/comment_layer.hpp"
#include "ui/comments/comment_layer_state.hpp"

namespace ts::ui {

inline constexpr float kMinMoveDistance = 2.0f;  // screen points

// The pointer as the comment layer reads it in one frame.
struct CommentPointer {
    std::optional<ViewPoint> latest;
    std::optional<ViewPoint> press;  // where the primary press began
    bool press_inside = false;       // that press may start a comment drag
    bool drag_started = false;
    bool drag_stopped = false;
    bool clicked = false;  // a primary click
    bool double_clicked = false;
    bool shift = false;
    // False when an earlier step of the page set the pointer's shape (a
    // form field under a text markup): the hover then leaves it.
    bool shape_free = true;
};

// What the comment layer changes in the tab.
struct CommentTabRefs {
    CommentLayerState& state;
    std::optional<std::pair<std::uint64_t, std::uint64_t>>& selected;
    bool& reveal_selected;
    std::optional<engine::DocumentEdit>& pending_edit;
    // The selected picture stamp's width over height as shown, when known.
    std::optional<std::pair<std::pair<std::uint64_t, std::uint64_t>, float>> stamp_aspect;
};

// Runs the interaction for the layer's page; true when it used the pointer
// this frame. Sets the cursor in the current context.
bool comment_drag_interaction(const CommentLayer& layer, CommentTabRefs tab,
                              const CommentPointer& pointer);

}  // namespace ts::ui
