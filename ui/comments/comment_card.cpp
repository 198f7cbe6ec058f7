/*
 * Draws one comment's card and its menu, and turns clicks into edits and requests for the caller.
 * The header draws the badge, then the buttons on the right, and gives the author and date the
 * room left over; the body shows the text, or an edit box with Save and Cancel. Edits are not
 * applied here: they are left in pending_edit, and requests in the menu's state. The selection's
 * edit target links the parts, since the menu's Edit fills it, the body edits its text in place,
 * and Save or Cancel empties the text.
 */
#include "ui/comments/comment_card.hpp"

#include <GLFW/glfw3.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include "ui/bidi/bidi.hpp"
#include "ui/canvas/comment_kind.hpp"
#include "ui/chrome/menu_items.hpp"
#include "ui/comments/card_pieces.hpp"
#include "ui/comments/comment_menu.hpp"
#include "ui/comments/comment_names.hpp"
#include "ui/comments/comment_replies.hpp"
#include "ui/comments/submit_key.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/rtl_label.hpp"

namespace ts::ui {

namespace {

constexpr float kActionSize = 22.0f;

// Page and index keep the ids of different cards apart: the box for comment 3 on page 0 is
// "comment-edit-0-3".
std::string widget_id(std::string_view prefix, const annot::CommentRecord& record) {
    return std::string(prefix) + "-" + std::to_string(record.page) + "-" +
           std::to_string(record.index);
}

// A static icon with its hover text, placed at `at`.
void hover_icon(ImVec2 at, float size, std::string_view icon, Color32 tint,
                std::string_view hover) {
    ImGui::SetCursorScreenPos(at);
    ImGui::Dummy(ImVec2(size, size));
    icon_image(ImRect(at, ImVec2(at.x + size, at.y + size)), icon, size, tint);
    if (ImGui::IsItemHovered()) hover_tooltip(tr(hover));
}

// Key repeats are left out, so holding Escape counts once. The events are only looked at, not
// taken.
bool escape_pressed(const FrameKeys& keys) {
    return std::ranges::any_of(
        keys.events(), [](const KeyEvent& e) { return e.key == GLFW_KEY_ESCAPE && !e.repeat; });
}

std::string menu_label(std::string_view english) { return std::string(tr(english)); }

}  // namespace

CommentKey card_key(const annot::CommentRecord& record) { return {record.page, record.index}; }

// Shared by the card's button and its menu. The flag is the state wanted, so callers pass the
// opposite of the present one to toggle.
engine::DocumentEdit checkmark_edit(const annot::CommentRecord& record, std::string_view author,
                                    bool marked) {
    return engine::edits::SetCheckmark{std::string(author), record.page, record.index, marked};
}

ImRect comment_card_header(CardContext& card) {
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float right = start.x + ImGui::GetContentRegionAvail().x;
    kind_badge(card.palette, comment_card_icon(card.record.subtype), std::nullopt, card.accent);
    ImGui::SameLine(0.0f, 8.0f);
    const float text_top = start.y + 5.0f;
    const float text_left = ImGui::GetCursorScreenPos().x;
    // The right-hand group first: the author and the date take the room
    // left of it.
    card.actions_left = comment_card_actions(card, right, start.y + 2.0f);
    const std::string author = card.record.author ? bidi_display_text(*card.record.author)
                                                  : std::string(tr("Unknown author"));
    const std::string date =
        card.record.modified ? comment_date_text(*card.record.modified, card.dates) : "";
    ImGui::SetCursorScreenPos(ImVec2(text_left, text_top));
    // The actions were drawn first because their left edge sets the limit here, less a gap of 4
    // points. The date sits 1.5 points lower than the author, to suit its smaller font.
    author_and_date({author, semibold_font(12.5f), date, {11.0f}, 1.5f},
                    card.actions_left - 4.0f - text_left, card.palette);
    // The row is as high as the 26-point badge. The returned rectangle covers this row only and
    // leaves out the subject below.
    const ImRect row(start, ImVec2(right, start.y + 26.0f));
    ImGui::SetCursorScreenPos(ImVec2(start.x, row.Max.y));
    // ImGui takes a moved cursor into the window's size only once an item follows, so an empty one
    // is placed here.
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
    // The subject as the comment's properties last set it.
    if (card.record.subject && !card.record.subject->empty()) {
        ImGui::PushID("subject");  // the body may show the same words
        wrapped_rtl_label(*card.record.subject, {11.5f}, card.palette.text_secondary, true);
        ImGui::PopID();
    }
    return row;
}

// Places the icons from right to left and returns the left edge of the last one. With right at
// 300, a selected card puts More at 278 and the checkmark at 254, and a lock moves the edge to
// 237. A card with nothing to show returns right unchanged.
float comment_card_actions(CardContext& card, float right, float top) {
    float x = right;
    if (card.selected && card.can_comment) {
        x -= kActionSize;
        ImGui::SetCursorScreenPos(ImVec2(x, top));
        if (icon_button("ellipsis", kActionSize, false, tr("More")).clicked)
            card.more_clicked = true;
        // Must follow the button directly, since ImGui reports the rectangle of the last item
        // drawn.
        card.more_anchor = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        x -= kActionSize + 2.0f;
        ImGui::SetCursorScreenPos(ImVec2(x, top));
        const std::string_view tip = card.checked ? "Remove checkmark" : "Mark with checkmark";
        if (icon_button("circle-check", kActionSize, card.checked, tr(tip)).clicked)
            card.pending_edit = checkmark_edit(card.record, card.author_name, !card.checked);
    } else if (card.checked) {
        x -= 14.0f;
        hover_icon(ImVec2(x, top + 4.0f), 14.0f, "circle-check", card.palette.accent, "Marked");
    }
    if (card.record.locked) {
        x -= 13.0f + 4.0f;
        hover_icon(ImVec2(x, top + 4.5f), 13.0f, "lock", card.palette.text_muted, "Locked");
    }
    return x;
}

// The edit box shows when this card is the one being edited and the target still holds a text;
// clearing that text is what ends the editing.
void comment_card_body(CardContext& card) {
    const bool editing =
        card.being_edited && card.selection.edit_target && card.selection.edit_target->text;
    if (editing) {
        const std::string id = "##" + widget_id("comment-edit", card.record);
        // The same string under the same id stack gives the id the text box will have, so the
        // submit key can be matched to the box before it is drawn.
        const ImGuiID box = ImGui::GetID(id.c_str());
        const bool submit = take_submit_key(card.keys, box, false);
        // On the frame of the submit key the box is not drawn, so it cannot act on that key or
        // change the text about to be saved.
        if (!submit) {
            // Focus is asked for only while no widget is active; otherwise the request would take
            // the keyboard from one in use.
            if (card.selection.edit_target->takes_keyboard && ImGui::GetActiveID() == 0)
                ImGui::SetKeyboardFocusHere();
            // Room for two lines of text plus the frame's padding above and below.
            const float line = ImGui::GetTextLineHeight();
            ImGui::InputTextMultiline(
                id.c_str(), &*card.selection.edit_target->text,
                ImVec2(-1.0f, line * 2 + ImGui::GetStyle().FramePadding.y * 2));
        }
        comment_edit_buttons(card, submit);
    } else if (card.record.contents && !card.record.contents->empty()) {
        wrapped_rtl_label(*card.record.contents, {13.0f}, card.palette.text_primary,
                          !card.selected);
    } else {
        // A comment without text shows the name of its kind in the muted colour, so the card is
        // not blank.
        wrapped_rtl_label(tr(comment_kind_name(card.record)), {13.0f}, card.palette.text_muted,
                          !card.selected);
    }
    if (card.status) {
        // A status without a chip style adds nothing, not even the gap above it.
        if (const auto chip = status_chip_style(*card.status)) {
            ImGui::Dummy(ImVec2(0.0f, 4.0f));
            status_chip(chip->icon, *card.status, chip->colour);
        }
    }
}

// The edit target and its text must both be set, as comment_card_body checks before calling; they
// are dereferenced without another test.
void comment_edit_buttons(CardContext& card, bool submit_pressed) {
    CommentEditTarget& target = *card.selection.edit_target;
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 12.0f);
    ImGui::PushStyleColor(ImGuiCol_Button, to_imgui(card.palette.accent));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
    const bool save = fitted_button(menu_label("Save"));
    // Popped before Cancel is drawn, so the accent colour and white text apply to Save alone while
    // the rounding covers both buttons.
    ImGui::PopStyleColor(2);
    ImGui::SameLine();
    const bool cancel = fitted_button(menu_label("Cancel"));
    ImGui::PopStyleVar();
    // Saving is tested first, so it wins when Escape arrives in the same frame.
    if (save || submit_pressed) {
        std::string text = std::move(*target.text);
        // Moving the string out leaves the optional set, so it has to be reset for the body to
        // stop showing the box. The target itself stays, without a text.
        target.text.reset();
        card.pending_edit =
            engine::edits::EditComment{std::move(text), card.record.page, card.record.index};
    } else if (cancel || escape_pressed(card.keys)) {
        target.text.reset();
    }
}

// Fills an open popup with the comment's commands. Entries either change the selection, set
// pending_edit or leave a request in the state for the caller to act on.
void comment_card_menu(CardMenuInputs& menu) {
    const annot::CommentRecord& record = menu.record;
    reserve_content_width(160.0f);
    attachment_menu(menu.attachment_request, menu.attachments, record.page, record.index);
    if (ImGui::Selectable(imgui_label(tr_ctx("comment menu", "Edit")).c_str())) {
        // Replaces any earlier edit target, and its unsaved text with it. The box starts with a
        // copy of the contents, or empty when the comment has none, so Cancel leaves the comment
        // as it was.
        menu.selection.edit_target =
            CommentEditTarget{record.page, record.index, record.contents.value_or("")};
    }
    if (ImGui::BeginMenu(imgui_label(tr("Set status")).c_str())) {
        status_submenu_body(menu.pending_edit, record.page, record.index, menu.author_name);
        ImGui::EndMenu();
    }
    const std::string_view mark = menu.checked ? "Remove checkmark" : "Mark with checkmark";
    if (ImGui::Selectable(imgui_label(tr(mark)).c_str()))
        menu.pending_edit = checkmark_edit(record, menu.author_name, !menu.checked);
    // A comment without contents puts an empty string on the clipboard. The temporary string lives
    // until the call has returned.
    if (ImGui::Selectable(imgui_label(tr("Copy text")).c_str()))
        ImGui::SetClipboardText(record.contents.value_or("").c_str());
    if (ImGui::Selectable(imgui_label(tr("Properties…")).c_str()))
        menu.state.properties_request = card_key(record);
    // Defaults are kept by comment kind, so a record whose kind is not known gets the entry greyed
    // out.
    const ImGuiSelectableFlags has_kind =
        comment_kind(record) ? ImGuiSelectableFlags_None : ImGuiSelectableFlags_Disabled;
    if (ImGui::Selectable(imgui_label(tr("Make Current Properties Default")).c_str(), false,
                          has_kind))
        menu.state.default_style_request = card_key(record);
    ImGui::Separator();
    const ImGuiSelectableFlags unlocked =
        record.locked ? ImGuiSelectableFlags_Disabled : ImGuiSelectableFlags_None;
    if (ImGui::Selectable(imgui_label(tr("Delete")).c_str(), false, unlocked)) {
        // The selection is cleared along with the delete, so it does not go on naming a page and
        // index whose comment is gone.
        menu.selection.selected.reset();
        menu.pending_edit = engine::edits::DeleteComment{record.page, record.index};
    }
}

}  // namespace ts::ui
