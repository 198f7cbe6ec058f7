/*
 * Draws the comments panel, made of a search field, a box for new notes and a scrolling list, and
 * returns at most one document edit per frame for the caller to apply. comments_panel first brings
 * the cached rows in state.rows up to date; comment_list then draws just the rows in view through
 * draw_row and draw_card, and learns their real heights from the drawing. Clicks on cards change
 * the shared CommentSelection and leave a request for the view. Its reveal_selected is a one-time
 * wish: the list scrolls towards the card, and the card clears the flag once it is drawn.
 */
#include "ui/comments/comments_panel.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/chrome/menu_items.hpp"
#include "ui/comments/card_pieces.hpp"
#include "ui/comments/comment_filters.hpp"
#include "ui/comments/comment_names.hpp"
#include "ui/comments/comment_replies.hpp"
#include "ui/comments/comment_rows.hpp"
#include "ui/comments/comment_sort_menu.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/popup_placement.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/text_fit.hpp"

namespace ts::ui {

namespace {

constexpr Color32 kSelectedBar = {0x01, 0x65, 0xDD, 0xFF};

std::string translated(std::string_view english) { return std::string(tr(english)); }

bool is_enter(const KeyEvent& event) {
    return event.key == 257 /* GLFW_KEY_ENTER */ || event.key == 335 /* GLFW_KEY_KP_ENTER */;
}

// A comment without a colour takes the palette's accent. NaN is caught first because clamp lets it
// through and rounding it gives no defined number; a channel of 0.5 becomes 127.5 and rounds to
// 128.
Color32 card_accent(const annot::CommentRecord& record, const ThemePalette& palette) {
    if (!record.colour) return palette.accent;
    const auto byte = [](float channel) {
        const float clamped = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
        return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
    };
    const auto& c = *record.colour;
    return {byte(c[0]), byte(c[1]), byte(c[2]), 255};
}

void group_header(const annot::CommentRecord& record, const std::string& key, CommentSortMode mode,
                  const ThemePalette& palette) {
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    // Names of authors are shown as they are, only reordered for right-to-left text. Other keys
    // are English and get translated, as does the key of the group whose comments have no author.
    const bool author = mode == CommentSortMode::Author && record.author;
    const std::string text = author ? bidi_display_text(key) : translated(key);
    const FontId font = semibold_font(12.5f);
    font_label(font, palette.text_secondary,
               elide_to_width(text, font, ImGui::GetContentRegionAvail().x));
}

// The content region narrowed on the right for the card's inner margin.
class CardMargins {
  public:
    // Both rectangles are narrowed because ImGui takes the available width from one and the extent
    // of some widgets from the other. The object has to be destroyed in the window in which it was
    // made, as the destructor asks for the current window again.
    CardMargins(float left, float right) : left_(left), right_(right) {
        ImGuiWindow* window = ImGui::GetCurrentWindow();
        saved_content_ = window->ContentRegionRect.Max.x;
        saved_work_ = window->WorkRect.Max.x;
        window->ContentRegionRect.Max.x -= right_;
        window->WorkRect.Max.x -= right_;
        ImGui::Indent(left_);
    }
    ~CardMargins() {
        ImGui::Unindent(left_);
        ImGuiWindow* window = ImGui::GetCurrentWindow();
        // The saved edges are put back as they were rather than widened again, so no rounding
        // builds up from card to card.
        window->ContentRegionRect.Max.x = saved_content_;
        window->WorkRect.Max.x = saved_work_;
    }
    // A copy would undo the indent and the edges a second time.
    CardMargins(const CardMargins&) = delete;
    CardMargins& operator=(const CardMargins&) = delete;

  private:
    float left_;
    float right_;
    float saved_content_ = 0;
    float saved_work_ = 0;
};

struct CardClicks {
    bool clicked = false;
    bool double_clicked = false;
    bool secondary = false;
};

// `area` takes the primary clicks; the menu's secondary click is taken over
// the whole visible `card`, the selected card's text and replies too.
CardClicks card_clicks(const ImRect& area, const ImRect& card, std::string_view kind) {
    CardClicks clicks;
    // The flag keeps the window hovered while one of its items is active, for instance a text box
    // being edited; otherwise clicks on cards would be lost then.
    if (!ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem)) return clicks;
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    clicks.secondary = card.Contains(pointer) && ImGui::IsMouseClicked(ImGuiMouseButton_Right);
    if (!area.Contains(pointer)) return clicks;
    // Over a button or another item on the card, the card's own tooltip stays away.
    if (!ImGui::IsAnyItemHovered())
        hover_tooltip(
            fill_placeholders(tr("{kind} - click to show it on the page"), {{"kind", tr(kind)}}));
    clicks.clicked = ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    clicks.double_clicked = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    return clicks;
}

// Draws one card, then handles its clicks and menu. The height is known only after the content is
// laid out, so the background comes last, and the clicks are tested against the finished frame.
void draw_card(CommentsPanelInputs& in, const annot::CommentRecord& record,
               std::optional<engine::DocumentEdit>& pending_edit) {
    CommentsPanelState& state = in.state;
    CommentSelection& selection = in.selection;
    const CommentKey key = card_key(record);
    CardContext card{in.palette,   record,  state,           selection,
                     pending_edit, in.keys, in.tools.author, card_accent(record, in.palette)};
    card.dates = in.dates;
    card.status = comment_review_status(in.document, record);
    for (const std::size_t at : comment_replies(in.document, record)) {
        // Replies that carry a state are left out of the replies shown on the card.
        if (!in.document.records[at].state) card.replies.push_back(&in.document.records[at]);
    }
    card.selected = selection.selected == key;
    card.can_comment = in.can_comment;
    card.checked = comment_checked(in.document, record);
    // An edit target without text does not count as editing this card.
    card.being_edited = selection.edit_target && selection.edit_target->page == record.page &&
                        selection.edit_target->index == record.index && selection.edit_target->text;

    // A comment is named by page and index together, so both go into the id; two cards with the
    // same index on different pages would otherwise share their popup and widgets.
    ImGui::PushID(static_cast<int>(record.page));
    ImGui::PushID(static_cast<int>(record.index));
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    const float right = top_left.x + ImGui::GetContentRegionAvail().x;
    // The content goes to channel 1 and the background afterwards to channel 0; merging puts the
    // background underneath although it was drawn later.
    list->ChannelsSplit(2);
    list->ChannelsSetCurrent(1);
    ImRect header;
    {
        // ImGui adds the item spacing after each item, so it is taken off beforehand: with a
        // spacing of 4 the dummy is 6 high and the gap is 10. The same sum returns at the other
        // gaps in this file.
        ImGui::Dummy(ImVec2(0.0f, 10.0f - ImGui::GetStyle().ItemSpacing.y));
        const CardMargins margins(10.0f, 8.0f);
        header = comment_card_content(card);
    }
    // The cursor already stands one item spacing below the last item; that is removed before the
    // lower margin of 10 is added.
    const float bottom = ImGui::GetCursorScreenPos().y - ImGui::GetStyle().ItemSpacing.y + 10.0f;
    const ImRect frame(top_left, ImVec2(right, bottom));
    list->ChannelsSetCurrent(0);
    if (card.selected) {
        list->AddRectFilled(frame.Min, frame.Max, styled(scale(in.palette.hover_bg, 0.7f)), 6.0f);
        list->AddRectFilled(frame.Min, ImVec2(frame.Min.x + 4.0f, frame.Max.y),
                            styled(kSelectedBar), 6.0f, ImDrawFlags_RoundCornersLeft);
    }
    list->ChannelsMerge();
    ImGui::SetCursorScreenPos(ImVec2(top_left.x, bottom));
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
    list->AddLine(ImVec2(frame.Min.x + 10.0f, bottom + 2.0f),
                  ImVec2(frame.Max.x - 10.0f, bottom + 2.0f), styled(in.palette.separator), 1.0f);
    ImGui::Dummy(ImVec2(0.0f, 5.0f));
    // Cleared here because the card's true place is now known, so this one scroll is final.
    if (card.selected && selection.reveal_selected) {
        selection.reveal_selected = false;
        ImGui::SetScrollFromPosY(frame.GetCenter().y - ImGui::GetWindowPos().y, 0.5f);
    }

    const ImRect& clip = ImGui::GetCurrentWindow()->InnerClipRect;
    // Parts scrolled out of the window must not answer to clicks, so both areas are cut to the
    // visible region.
    ImRect visible = frame;
    visible.ClipWith(clip);
    // On the selected card only the header takes primary clicks. A click into its text or reply
    // box would otherwise select it anew and wipe the reply being written.
    ImRect area = card.selected ? header : frame;
    area.ClipWith(clip);
    const CardClicks clicks = card_clicks(area, visible, comment_kind_name(record));
    if (clicks.clicked) {
        selection.selected = key;
        // All cards share this one text, so a draft would otherwise turn up under the newly
        // selected comment.
        state.reply_text.clear();
        in.view_request = CommentViewRequest{record.page, record.rect};
    }
    if (clicks.double_clicked && in.can_comment)
        selection.edit_target =
            CommentEditTarget{record.page, record.index, record.contents.value_or("")};

    // Opened from the More button it hangs under the button; from a right
    // click, at the pointer.
    bool& from_more = *ImGui::GetStateStorage()->GetBoolRef(ImGui::GetID("card-menu-from-more"));
    if (clicks.secondary || card.more_clicked) {
        // Must be called under the same ids as BeginPopup below, since ImGui derives the popup's
        // identity from the id stack; that is why the PopID calls come last.
        ImGui::OpenPopup("card-menu");
        // Kept in the window's storage because the menu stays open over later frames, in which
        // more_clicked is false again but the placing still depends on it.
        from_more = card.more_clicked;
    }
    if (from_more && card.more_anchor)
        place_popup_below("card-menu", *card.more_anchor, PopupEdge::Right);
    if (ImGui::BeginPopup("card-menu")) {
        CardMenuInputs menu{state,  selection,    in.document.attachments, in.attachment_request,
                            record, pending_edit, in.tools.author,         card.checked};
        comment_card_menu(menu);
        ImGui::EndPopup();
    }
    ImGui::PopID();
    ImGui::PopID();
}

void draw_row(CommentsPanelInputs& in, const CommentRow& row,
              std::optional<engine::DocumentEdit>& result) {
    CommentsPanelState& state = in.state;
    const annot::CommentRecord& record = in.document.records[row.record];
    switch (row.kind) {
        case CommentRowKind::PageHeader: {
            const bool collapsed = std::ranges::find(state.collapsed_pages, record.page) !=
                                   state.collapsed_pages.end();
            ImGui::Dummy(ImVec2(0.0f, 6.0f));
            if (page_group_header(!collapsed, in.document.pages, record.page, in.palette,
                                  state.rows.get().page_counts.at(record.page))) {
                // The rows of this frame are already built, so folding or unfolding shows when
                // they are next updated.
                if (collapsed) {
                    std::erase(state.collapsed_pages, record.page);
                } else {
                    state.collapsed_pages.push_back(record.page);
                }
            }
            ImGui::Dummy(ImVec2(0.0f, 2.0f));
            return;
        }
        case CommentRowKind::GroupHeader:
            group_header(record, comment_group_key(record, state.sort_mode), state.sort_mode,
                         in.palette);
            return;
        case CommentRowKind::Card: {
            std::optional<engine::DocumentEdit> pending_edit;
            draw_card(in, record, pending_edit);
            // Assigned only when the card made an edit, so a card without one does not erase what
            // the add box or an earlier card left in `result`.
            if (pending_edit) result = std::move(pending_edit);
            return;
        }
    }
}

// Lays out only the rows in view, from the heights they had when last drawn
// (estimates for the others), measuring each row it draws.
void comment_list(CommentsPanelInputs& in, bool heights_changed,
                  std::optional<engine::DocumentEdit>& result) {
    CommentRows& rows = in.state.rows.get();
    RowColumn& column = rows.column;
    const ImRect visible = ImGui::GetCurrentWindow()->InnerClipRect;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float scroll = ImGui::GetScrollY();
    // When heights above the view changed, the view follows its first row,
    // at once for this frame's drawing and through the scroll for the next.
    float shift = 0;
    if (heights_changed && rows.anchor) {
        if (const auto at = find_comment_row(rows, *rows.anchor)) {
            // Shows how far the anchored row has moved within the view. With the view's top at
            // 310, and the row, once at 300 with an offset of 10, now at 340, the shift is 340 +
            // 10 - 310 = 40.
            shift = column.tops[*at] + rows.anchor_offset - (visible.Min.y - origin.y);
            // Less than half a pixel is not scrolled, and the shift is then zeroed so that drawing
            // and scroll position stay in step.
            if (std::abs(shift) >= 0.5f)
                ImGui::SetScrollY(scroll + shift);
            else
                shift = 0;
        }
    }
    // From here on, positions count from the top of the column, as in column.tops, and not from
    // the screen.
    const float view_top = visible.Min.y - origin.y + shift;
    const float view_bottom = visible.Max.y - origin.y + shift;
    // Only the first row is taken from the stored heights. The last one is found by drawing,
    // because estimates may put it too early or too late.
    const std::size_t begin = rows_in(column, view_top, view_bottom).first;
    std::size_t end = begin;
    float top_correction = 0;
    if (begin < rows.rows.size()) {
        // The shift is applied to the drawing position too, so this frame already looks as if the
        // new scroll were in force.
        ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y - shift + column.tops[begin]));
        bool measured = false;
        for (; end < rows.rows.size() && ImGui::GetCursorScreenPos().y <= visible.Max.y; ++end) {
            const float top = ImGui::GetCursorScreenPos().y;
            const float before = column.heights[end];
            draw_row(in, rows.rows[end], result);
            const float height = ImGui::GetCursorScreenPos().y - top;
            if (!record_row_height(rows, end, height)) continue;
            measured = true;
            // A row cut by the view's top keeps its bottom where it was.
            if (end == begin && column.tops[begin] < view_top) top_correction = height - before;
        }
        // Done once after the loop, as the loop compares with the tops that this frame was placed
        // by.
        if (measured) restack_rows(column, 0.0f);
        // If the cut row was estimated at 60 and turns out 80 high, the scroll grows by 20 and the
        // rows below it keep their place.
        if (top_correction != 0) ImGui::SetScrollY(scroll + shift + top_correction);
    }
    const CommentSelection& selection = in.selection;
    if (selection.reveal_selected && selection.selected) {
        // For a card outside the drawn rows, the centre rests on heights that may be estimates.
        // The flag stays set, so the card centres itself exactly once it is drawn.
        const auto at = card_row(rows, *selection.selected);
        // A card drawn this frame has been centred by its own drawing.
        if (at && (*at < begin || *at >= end))
            ImGui::SetScrollFromPosY(
                origin.y - shift + column.centre(*at) - ImGui::GetWindowPos().y, 0.5f);
    }
    // The anchor for the next frame is taken after the heights are corrected, and from where the
    // view will then be. With no row at that place, it stays empty.
    const float next_top = view_top + top_correction;
    rows.anchor.reset();
    if (const std::size_t first = rows_in(column, next_top, next_top).first;
        first < rows.rows.size()) {
        // The row itself is kept and not its index, since indices shift when comments are added,
        // filtered or folded away.
        rows.anchor = rows.rows[first];
        rows.anchor_offset = next_top - column.tops[first];
    }
    // One item as tall as the whole column gives ImGui the full scroll range, though only a few
    // rows were drawn.
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(ImVec2(1.0f, std::max(1.0f, column.end)));
}

void search_box(CommentsPanelState& state) {
    // An absent text means that the search field is closed; an empty one means open with nothing
    // typed.
    if (!state.search) return;
    if (state.focus_search) {
        // Acts on the next widget, so it has to stand directly before the input; the flag is
        // dropped at once, or the field would take the focus in every frame.
        ImGui::SetKeyboardFocusHere();
        state.focus_search = false;
    }
    ImGui::SetNextItemWidth(-1.0f);
    ImGui::InputTextWithHint("##comment-search", translated("Search comments").c_str(),
                             &*state.search);
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
}

std::optional<engine::DocumentEdit> add_box(CommentsPanelInputs& in) {
    ImGui::SetNextItemWidth(-1.0f);
    const bool entered =
        ImGui::InputTextWithHint("##comment-add-box", translated("Add a comment").c_str(),
                                 &in.state.add_text, ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    const bool enter_key = std::ranges::any_of(in.keys.events(), is_enter);
    if (!entered && !(enter_key && ImGui::IsItemDeactivated())) return std::nullopt;
    return add_note_from_box(in.document, in.state, in.tools);
}

}  // namespace

// Returns indices into document.records, filtered and then sorted, so they hold only as long as
// the records stay unchanged.
std::vector<std::size_t> listed_comments(const CommentsDocument& document,
                                         const CommentsPanelState& state) {
    std::optional<std::string_view> query;
    // A closed search field, or one with only blanks, leaves the query unset and so hides nothing.
    // The query is a view into state.search.
    if (state.search && !trimmed_text(*state.search).empty()) query = *state.search;
    std::vector<std::size_t> listed;
    for (std::size_t at = 0; at < document.records.size(); ++at) {
        if (comment_passes_filters(document.records[at], query, state, document))
            listed.push_back(at);
    }
    sort_listed_comments(listed, document.records, state.sort_mode);
    return listed;
}

// Places a new note near the upper right corner, 44 in from the right and 24 down. The place is
// first a fraction of the page as it is shown, then turned back by the page's rotation. An
// unrotated 200 x 300 page at the origin gives fx = 0.78 and fy = 0.08, which is the point (156,
// 276).
annot::Point note_anchor(const PageInfo& page) {
    // Both sides are divisors below, so zero, negative and NaN sides are replaced by 0.001.
    const auto usable = [](float side) {
        return std::isnan(side) || side < 0.001f ? 0.001 : static_cast<double>(side);
    };
    const double w = usable(page.width);
    const double h = usable(page.height);
    double fx = (w - 44.0) / w;
    double fy = 24.0 / h;
    switch (page.rotation) {
        case 90:
            // The pair on the right is built from the old values before either variable is
            // assigned, so the two can be exchanged without a temporary.
            std::tie(fx, fy) = std::pair(fy, 1.0 - fx);
            break;
        case 180:
            std::tie(fx, fy) = std::pair(1.0 - fx, 1.0 - fy);
            break;
        case 270:
            std::tie(fx, fy) = std::pair(1.0 - fy, fx);
            break;
        default:
            break;
    }
    // fy counts from the top while page y grows upwards, so it is taken off the upper edge.
    return {page.x0 + (static_cast<double>(page.x1) - page.x0) * fx,
            page.y1 - (static_cast<double>(page.y1) - page.y0) * fy};
}

std::optional<engine::DocumentEdit> add_note_from_box(const CommentsDocument& document,
                                                      CommentsPanelState& state,
                                                      const CommentToolState& tools) {
    const std::string_view text = trimmed_text(state.add_text);
    // When there is nothing to add, or no page to add it to, the box keeps its text.
    if (text.empty() || document.pages.empty()) return std::nullopt;
    // The current page may lie beyond the end: page 7 of a three-page document becomes index 2.
    const std::uint64_t page =
        std::min<std::uint64_t>(document.current_page, document.pages.size() - 1);
    annot::kinds::StickyNote note;
    note.position = note_anchor(document.pages[page]);
    engine::DocumentEdit edit =
        new_comment_edit(page, tools, CommentKind::Note, note, std::string(text));
    // `text` is a view into add_text, so the box may be emptied only after the edit has its own
    // copy.
    state.add_text.clear();
    return edit;
}

// Lays out header, body, replies and reply box from top to bottom and returns the header's
// rectangle, which draw_card uses as the click area of a selected card.
ImRect comment_card_content(CardContext& card) {
    ImRect header = comment_card_header(card);
    comment_card_body(card);
    for (const annot::CommentRecord* reply : card.replies) {
        ImGui::Dummy(ImVec2(0.0f, 8.0f - ImGui::GetStyle().ItemSpacing.y));
        const ImVec2 row = ImGui::GetCursorScreenPos();
        ImGui::GetWindowDrawList()->AddLine(ImVec2(row.x + 12.0f, row.y - 14.0f),
                                            ImVec2(row.x + 12.0f, row.y - 2.0f),
                                            styled(card.palette.border), 1.5f);
        ImGui::PushID(static_cast<int>(reply->index));
        reply_row(card.palette, *reply, card.dates);
        ImGui::PopID();
    }
    // The reply text is shared by all cards, so its box appears on the selected card alone.
    if (card.selected && card.can_comment) {
        ImGui::Dummy(ImVec2(0.0f, 8.0f - ImGui::GetStyle().ItemSpacing.y));
        reply_box(card.state.reply_text, card.keys, card.pending_edit, card.record,
                  card.author_name);
    }
    // The click area ends 2 before the action buttons, so pressing one of them does not also count
    // as a click on the header.
    header.Max.x = std::min(header.Max.x, card.actions_left - 2.0f);
    return header;
}

void comments_empty_state(const ThemePalette& palette, bool can_comment) {
    const float width = ImGui::GetContentRegionAvail().x;
    const float left = ImGui::GetCursorPosX();
    // Positions are taken from the left edge saved above. An item of 36 in a width of 200 starts
    // 82 further in; one wider than the panel starts at the edge and not before it.
    const auto centred = [&](float item_width) {
        ImGui::SetCursorPosX(left + std::max(0.0f, (width - item_width) / 2));
    };
    centred(36.0f);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(36.0f, 36.0f));
    icon_image(ImRect(at, ImVec2(at.x + 36.0f, at.y + 36.0f)), "message-square-text", 36.0f,
               palette.text_muted);
    ImGui::Dummy(ImVec2(0.0f, 8.0f - ImGui::GetStyle().ItemSpacing.y));
    const std::string none = translated("No comments yet.");
    centred(text_size({13.0f}, none).x);
    font_label({13.0f}, palette.text_secondary, none);
    // The hint speaks of typing above, which is possible only when comments_panel shows the add
    // box, and that hangs on the same condition.
    if (!can_comment) return;
    const std::string hint = translated("Pick a tool in the quick bar, or type above.");
    centred(text_size({11.5f}, hint).x);
    font_label({11.5f}, palette.text_muted, hint);
}

std::optional<engine::DocumentEdit> comments_panel(CommentsPanelInputs& in) {
    CommentsPanelState& state = in.state;
    // The panel outlines the boxes; they are rounded less than the theme's.
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4.0f);
    search_box(state);
    std::optional<engine::DocumentEdit> result;
    // Comes before the test for an empty document, so that the first comment can be written here
    // as well.
    if (in.can_comment) result = add_box(in);
    ImGui::PopStyleVar();
    if (in.document.records.empty()) {
        ImGui::Dummy(ImVec2(0.0f, 30.0f));
        comments_empty_state(in.palette, in.can_comment);
        return result;
    }
    const CommentSelection& selection = in.selection;
    // The selected card has no row while its page is folded, so the page is opened before the rows
    // are updated, and the list can then scroll to it.
    if (selection.reveal_selected && selection.selected)
        std::erase(state.collapsed_pages, selection.selected->first);
    // Gathers what the card heights depend on besides the comments themselves: width, font size
    // and the form of the dates.
    const CommentRowsLook look{ImGui::GetContentRegionAvail().x, ImGui::GetFontSize(),
                               std::string(in.dates.pattern), in.dates.language};
    const bool heights_changed =
        update_comment_rows(state.rows.get(), in.document, state, selection, look);
    if (state.rows.get().listed.empty())
        font_label({13.0f}, in.palette.text_secondary, translated("No comments match."));
    // Gets the add box's edit in `result`; an edit made on a card in the same frame replaces it.
    comment_list(in, heights_changed, result);
    return result;
}

}  // namespace ts::ui
