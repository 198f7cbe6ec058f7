#pragma once
// The comment composer: the small window in which the text of a requested
// comment is typed. A Replacement request (Replace text on a selection)
// becomes the replace-text edit over the quadrilaterals kept with it: the
// selected text struck out and a caret carrying the new text.
#include <optional>
#include <string_view>

#include "engine/document_edit.hpp"
#include "ui/canvas/view_geometry.hpp"
#include "ui/comments/comment_drag_state.hpp"
#include "ui/comments/tool_state.hpp"

namespace ts::ui {

inline constexpr char kComposerId[] = "###comment-composer";

// The window's title for the kind of request.
std::string_view composer_title(CommentTextKind kind);

// The replace-text edit of the request's page, text and the quadrilaterals,
// both comments in the Replace text tool's look and by the state's author.
engine::DocumentEdit replacement_edit(const CommentTextRequest& request,
                                      std::vector<annot::Quad> quads,
                                      const CommentToolState& tools);

struct ComposerInputs {
    CommentLayerState& state;
    std::optional<engine::DocumentEdit>& pending_edit;
    const CommentToolState& tools;
    std::optional<ViewPoint> anchor;  // the request's point on the screen, when painted
};

// Shown while a Replacement request is open: OK (once text is typed) queues
// the edit, Cancel, Escape or the window's close button drop the request;
// either way the request and its quadrilaterals are gone.
void comment_composer(ComposerInputs in);

}  // namespace ts::ui
