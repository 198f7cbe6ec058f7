#pragma once
// The Comments tab of the side panel: search and "Add a comment" boxes,
// the listed comments as cards (grouped by page or by the sort key), and
// the empty state. The panel changes only its state and the tab's comment
// selection; a change of the document is returned as one edit.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "annot/appearance_writer.hpp"
#include "engine/document_edit.hpp"
#include "ui/canvas/comment_selection.hpp"
#include "ui/canvas/comment_threads.hpp"
#include "ui/comments/attachment_request.hpp"
#include "ui/comments/comment_card.hpp"
#include "ui/comments/comments_panel_state.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/key_events.hpp"

namespace ts::ui {

// Asks the view to show a comment's rectangle on its page.
struct CommentViewRequest {
    std::uint64_t page = 0;
    std::array<float, 4> rect{};
};

struct CommentsPanelInputs {
    const ThemePalette& palette;
    const CommentsDocument& document;
    CommentsPanelState& state;
    CommentSelection& selection;  // the tab's, shared with the page
    const CommentToolState& tools;
    FrameKeys& keys;
    std::optional<CommentViewRequest>& view_request;
    std::optional<AttachmentRequest>& attachment_request;
    bool can_comment = false;
    CommentDateStyle dates{};
};

std::optional<engine::DocumentEdit> comments_panel(CommentsPanelInputs& in);

// The positions of the comments that get cards, in the order they are
// listed (filtered by the search and the hidden lists, then sorted).
std::vector<std::size_t> listed_comments(const CommentsDocument& document,
                                         const CommentsPanelState& state);

// The point 44 units left of the right edge and 24 below the top of the
// page as shown, in page space.
annot::Point note_anchor(const PageInfo& page);
// The note of the "Add a comment" box on the current page; none without
// pages or with blank text (the text is then kept).
std::optional<engine::DocumentEdit> add_note_from_box(const CommentsDocument& document,
                                                      CommentsPanelState& state,
                                                      const CommentToolState& tools);

// The inside of a card; the header row's rectangle, its right edge moved
// in to 2 left of the header's buttons.
ImRect comment_card_content(CardContext& card);

void comments_empty_state(const ThemePalette& palette, bool can_comment);

}  // namespace ts::ui
