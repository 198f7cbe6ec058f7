/*
 * Draws the status, colour and attachment entries of a comment's menu and turns a click into a
 * value for the caller to act on. No document is changed here: a click fills the caller's optional
 * with an edit or a request, and a frame without a click leaves that optional as it was. The
 * drawing functions have to be called again in each frame that shows the menu, as Dear ImGui
 * requires.
 */
#include "ui/comments/comment_menu.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "ui/colour_choice/colour_picker.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

// Closes the menu this submenu belongs to, with the submenu.
void close_enclosing_menu() {
    // The stack holds the popups begun around this call, the submenu last, and dropping two levels
    // takes it and its parent. For a context menu and its submenu the size is 2, so everything
    // from level 0 closes; with one more popup outside, the size is 3 and that one stays open. The
    // lower bound covers a call with fewer than two popups begun.
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGui::ClosePopupToLevel(std::max(g.BeginPopupStack.Size - 2, 0), true);
}

void comment_colour_submenu(std::optional<engine::DocumentEdit>& result, std::uint64_t page,
                            std::uint64_t index, const annot::CommentRecord& comment) {
    // Stays empty for a comment without a colour, which keeps that case apart from black.
    std::optional<Rgb01> current;
    if (comment.colour) {
        current = Rgb01{(*comment.colour)[0], (*comment.colour)[1], (*comment.colour)[2]};
    }
    if (const auto chosen = colour_picker(current)) {
        result = colour_edit(page, index, *chosen);
        close_enclosing_menu();
    }
}

bool is_from(const inspect::AttachmentEntry& entry, std::uint64_t page, std::uint64_t index) {
    // Null for an attachment with another kind of locator, such as a named one, so that it matches
    // no comment, not even index 0 on page 0.
    const auto* annotation =
        std::get_if<inspect::AttachmentLocator::Annotation>(&entry.locator.value);
    return annotation && annotation->page_index == page && annotation->annotation_index == index;
}

}  // namespace

void status_submenu_body(std::optional<engine::DocumentEdit>& result, std::uint64_t page,
                         std::uint64_t index, std::string_view author) {
    for (const StatusChoice& choice : kStatusChoices) {
        // The flag stops the entry from closing popups by itself, which leaves the number of
        // levels to close_enclosing_menu.
        if (!ImGui::Selectable(imgui_label(tr(choice.name)).c_str(), false,
                               ImGuiSelectableFlags_DontClosePopups))
            continue;
        result = status_edit(page, index, author, choice.value);
        close_enclosing_menu();
    }
}

engine::DocumentEdit status_edit(std::uint64_t page, std::uint64_t index, std::string_view author,
                                 std::uint8_t status) {
    return engine::edits::SetStatus{std::string(author), page, index, status};
}

engine::DocumentEdit colour_edit(std::uint64_t page, std::uint64_t index,
                                 const std::array<double, 3>& colour) {
    engine::edits::SetCommentProperties change;
    change.colour = colour;
    change.page = page;
    change.index = index;
    return change;
}

void comment_menu(std::optional<engine::DocumentEdit>& result, std::uint64_t page,
                  std::uint64_t index, std::string_view author,
                  const annot::CommentRecord& comment) {
    // The ID scope keeps these labels apart from equal ones in the same window. PopID has to run
    // whether or not a submenu is open, while EndMenu belongs only to a BeginMenu that returned
    // true.
    ImGui::PushID("comment-menu");
    if (ImGui::BeginMenu(imgui_label(tr("Set status")).c_str())) {
        status_submenu_body(result, page, index, author);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu(imgui_label(tr("Colour")).c_str())) {
        comment_colour_submenu(result, page, index, comment);
        ImGui::EndMenu();
    }
    ImGui::PopID();
}

std::vector<AttachmentAction> attachment_actions(
    std::span<const inspect::AttachmentEntry> attachments, std::uint64_t page,
    std::uint64_t index) {
    const auto entry = std::ranges::find_if(
        attachments, [&](const inspect::AttachmentEntry& e) { return is_from(e, page, index); });
    if (entry == attachments.end()) return {};
    std::vector<AttachmentAction> actions = {AttachmentAction::Save};
    // Letter case counts: "report.pdf" gets both actions, "REPORT.PDF" only Save.
    if (std::string_view(entry->name).ends_with(".pdf"))
        actions.push_back(AttachmentAction::OpenInNewTab);
    return actions;
}

void attachment_menu(std::optional<AttachmentRequest>& request,
                     std::span<const inspect::AttachmentEntry> attachments, std::uint64_t page,
                     std::uint64_t index) {
    const std::vector<AttachmentAction> actions = attachment_actions(attachments, page, index);
    // Returning here also skips the separator, which would otherwise stand below nothing.
    if (actions.empty()) return;
    for (const AttachmentAction action : actions) {
        const std::string_view english =
            action == AttachmentAction::Save ? "Save attachment…" : "Open in a new tab";
        // Without the flag the status entries use, a click closes the popup by itself.
        if (!ImGui::Selectable(imgui_label(tr(english)).c_str())) continue;
        request = AttachmentRequest{page, index, action};
    }
    ImGui::Separator();
}

}  // namespace ts::ui
