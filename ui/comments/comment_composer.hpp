#pragma once
// The comment composer: the small window in which the text of a requested
// comment is typed. A note, text box, callout or inserted text becomes the
// new comment with that text in the tool's look; a Replacement request
// (Replace text on a selection) becomes the replace-text edit over the
// quadrilaterals kept with it; an edit request changes the text of the
// comment it names.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/document_edit.hpp"
#include "ui/canvas/view_geometry.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/tool_state.hpp"

namespace ts::ui {

struct DocumentTab;

inline constexpr char kComposerId[] = "###comment-composer";

// The window's title for the kind of request.
std::string_view composer_title(CommentTextKind kind);

// The replace-text edit of the request's page, text and the quadrilaterals,
// both comments in the Replace text tool's look and by the state's author.
engine::DocumentEdit replacement_edit(const CommentTextRequest& request,
                                      std::vector<annot::Quad> quads,
                                      const CommentToolState& tools);

// The edit a confirmed request makes, for the kinds other than Replacement:
// the new note, text box (sized to its text), callout (its box at the
// release point, its line from the press point) or inserted text with the
// request's text; for EditText the new text of the comment. `rotation` is
// that of the request's page (0, 90, 180, 270).
std::optional<engine::DocumentEdit> composed_edit(const CommentTextRequest& request,
                                                  const CommentToolState& tools,
                                                  std::uint16_t rotation);

struct ComposerInputs {
    CommentLayerState& state;
    std::optional<engine::DocumentEdit>& pending_edit;
    const CommentToolState& tools;
    std::optional<ViewPoint> anchor;  // the request's point on the screen, when painted
    std::uint16_t rotation = 0;       // of the request's page
};

// The rotation of the page of the tab's open request (0 without one).
std::uint16_t composer_rotation(const DocumentTab& tab);

// Whether the tab's open request holds what its OK would turn into a
// change: the text of a new comment or of a replacement, when not only white
// space, or an edited comment's text that differs from the comment's.
bool composer_holds_input(const DocumentTab& tab);

// What OK does: the request's edit becomes the waiting edit, and the
// request and its quadrilaterals are gone.
void confirm_composer(const ComposerInputs& in);

// Shown while a request's editor is open: OK or Ctrl+Enter queues the edit
// (a new comment and a replacement once text is typed), Cancel, Escape or the
// window's close button drop the request; either way the request and its
// quadrilaterals are gone.
void comment_composer(ComposerInputs in);

}  // namespace ts::ui
