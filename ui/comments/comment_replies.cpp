/*
 * Draws the replies to a comment and the box that answers it. The box works in a fixed order: the
 * submit key is taken first, then the text field with its hint is drawn, then the Post button.
 * Posting does not touch the document here; it empties the caller's text and leaves a Reply edit
 * in pending_edit, replacing what was there.
 */
#include "ui/comments/comment_replies.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "ui/bidi/bidi.hpp"
#include "ui/comments/card_pieces.hpp"
#include "ui/comments/comment_names.hpp"
#include "ui/comments/submit_key.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/rtl_label.hpp"

namespace ts::ui {

namespace {

// Enter adds a line only with Shift; plain Enter is the submit key.
int only_shifted_line_breaks(ImGuiInputTextCallbackData* data) {
    // A nonzero result makes ImGui discard the character, so a newline gets in only while Shift is
    // held.
    return data->EventChar == '\n' && !ImGui::GetIO().KeyShift ? 1 : 0;
}

}  // namespace

std::string_view trimmed_text(std::string_view text) {
    const auto words = split_at_whitespace(text, 0, text.size());
    if (words.empty()) return {};
    // The words are byte ranges: in "  a b " they are (2, 3) and (4, 5), so the result is the 3
    // bytes from 2, "a b". It is a view into the caller's text, not a copy.
    return text.substr(words.front().first, words.back().second - words.front().first);
}

void reply_row(const ThemePalette& palette, const annot::CommentRecord& reply,
               const CommentDateStyle& dates) {
    const std::string initials = author_initials(reply.author);
    kind_badge(palette, std::nullopt, initials, palette.accent);
    ImGui::SameLine(0.0f, 8.0f);
    reply_row_body(palette, reply, dates);
}

void reply_row_body(const ThemePalette& palette, const annot::CommentRecord& reply,
                    const CommentDateStyle& dates) {
    ImGui::BeginGroup();
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 2.0f));
    reply_header(palette, reply, dates);
    wrapped_rtl_label(reply.contents.value_or(""), {12.5f}, palette.text_primary, false);
    ImGui::PopStyleVar();
    ImGui::EndGroup();
}

void reply_box(std::string& reply_text, FrameKeys& keys,
               std::optional<engine::DocumentEdit>& pending_edit,
               const annot::CommentRecord& record, std::string_view author_name) {
    const std::string id =
        "##comment-reply-" + std::to_string(record.page) + "-" + std::to_string(record.index);
    const ImGuiID box = ImGui::GetID(id.c_str());
    const bool blank = trimmed_text(reply_text).empty();
    // Taken before the box sees the key, so that a posting Enter does not
    // also become a line break; a blank text leaves Enter to the box.
    const bool submit = !blank && take_submit_key(keys, box, true);
    // While the box is active ImGui edits its own copy of the text, which would undo the clear
    // below, so the box gives up focus first.
    if (submit) ImGui::ClearActiveID();
    const float height = ImGui::GetTextLineHeight() + ImGui::GetStyle().FramePadding.y * 2;
    ImGui::InputTextMultiline(id.c_str(), &reply_text, ImVec2(-1.0f, height),
                              ImGuiInputTextFlags_CallbackCharFilter, only_shifted_line_breaks);
    if (reply_text.empty() && !ImGui::IsItemActive()) {
        const ImVec2 at(ImGui::GetItemRectMin().x + ImGui::GetStyle().FramePadding.x,
                        ImGui::GetItemRectMin().y + ImGui::GetStyle().FramePadding.y);
        ImGui::GetWindowDrawList()->AddText(at, ImGui::GetColorU32(ImGuiCol_TextDisabled),
                                            std::string(tr("Add a reply")).c_str());
    }
    const float post_width = ImGui::CalcTextSize(std::string(tr("Post")).c_str()).x +
                             ImGui::GetStyle().FramePadding.x * 2;
    // Moves the button to the right edge: from x 8 with 200 left, a 50 wide button goes to 158.
    // With only 40 left the sum is -2 and max keeps it at 8.
    ImGui::SetCursorPosX(
        std::max(ImGui::GetCursorPosX(),
                 ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - post_width));
    // post_button comes first so that it is still drawn in the frame where Enter submits.
    const bool posted = post_button(!blank) || submit;
    if (!posted) return;
    // Copied because trimmed_text returns a view into reply_text, which is cleared next.
    const std::string text(trimmed_text(reply_text));
    reply_text.clear();
    pending_edit = engine::edits::Reply{text, std::string(author_name), record.page, record.index};
}

}  // namespace ts::ui
