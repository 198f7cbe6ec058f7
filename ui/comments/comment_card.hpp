#pragma once
// One comment card of the comments panel: the header row with its buttons,
// the body with the text or the edit box and the status chip, and the card
// menu. A card never changes the document: it leaves at most one edit in
// its pending-edit slot and its other requests in the panel state and the
// tab's comment selection.
#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "annot/comment_list.hpp"
#include "engine/document_edit.hpp"
#include "inspect/summary.hpp"
#include "ui/canvas/comment_selection.hpp"
#include "ui/comments/attachment_request.hpp"
#include "ui/comments/comment_dates.hpp"
#include "ui/comments/comments_panel_state.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/key_events.hpp"

namespace ts::ui {

// What a card is drawn from and what it reports back, prepared by the panel
// each frame.
struct CardContext {
    const ThemePalette& palette;
    const annot::CommentRecord& record;
    CommentsPanelState& state;
    CommentSelection& selection;
    std::optional<engine::DocumentEdit>& pending_edit;
    FrameKeys& keys;
    std::string_view author_name;
    Color32 accent;
    CommentDateStyle dates{};
    std::optional<std::string_view> status{};            // none when no reply sets one
    std::vector<const annot::CommentRecord*> replies{};  // those without a state
    bool selected = false;
    bool can_comment = false;
    bool checked = false;
    bool being_edited = false;
    // Outputs.
    bool more_clicked = false;
    std::optional<ImRect> more_anchor{};
    float actions_left = 0;  // left edge of the header's right-hand group
};

CommentKey card_key(const annot::CommentRecord& record);

// The header row; its rectangle.
ImRect comment_card_header(CardContext& card);
// The header's right-hand group, laid out leftwards from `right` on the
// row at `top`; its left edge.
float comment_card_actions(CardContext& card, float right, float top);
void comment_card_body(CardContext& card);
// Save and Cancel under the edit box; the submit key saves before Cancel.
void comment_edit_buttons(CardContext& card, bool submit_pressed);

// The edit that sets or clears the checkmark.
engine::DocumentEdit checkmark_edit(const annot::CommentRecord& record, std::string_view author,
                                    bool marked);

struct CardMenuInputs {
    CommentsPanelState& state;
    CommentSelection& selection;
    std::span<const inspect::AttachmentEntry> attachments;
    std::optional<AttachmentRequest>& attachment_request;
    const annot::CommentRecord& record;
    std::optional<engine::DocumentEdit>& pending_edit;
    std::string_view author_name;
    bool checked = false;
};
// The entries of the card menu; each click closes the menu.
void comment_card_menu(CardMenuInputs& menu);

}  // namespace ts::ui
