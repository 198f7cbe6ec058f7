#pragma once
// The entries a selected comment adds to the page context menu: "Set
// status" and "Colour", which change it directly, and the entries of a
// file attachment, which the comment cards show too.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "annot/comment_list.hpp"
#include "engine/document_edit.hpp"
#include "inspect/summary.hpp"
#include "ui/comments/attachment_request.hpp"

namespace ts::ui {

struct StatusChoice {
    std::string_view name;  // untranslated
    std::uint8_t value;     // as the status edit carries it
};

// In the order the menu lists them.
inline constexpr std::array<StatusChoice, 5> kStatusChoices = {
    {{"None", 0}, {"Accepted", 1}, {"Cancelled", 3}, {"Completed", 4}, {"Rejected", 2}}};

// The status edit of a menu choice.
engine::DocumentEdit status_edit(std::uint64_t page, std::uint64_t index, std::string_view author,
                                 std::uint8_t status);
// The edit that sets only the comment's colour.
engine::DocumentEdit colour_edit(std::uint64_t page, std::uint64_t index,
                                 const std::array<double, 3>& colour);

// The five status entries in menu order; a choice leaves the status edit in
// `result` and closes the menu the submenu belongs to.
void status_submenu_body(std::optional<engine::DocumentEdit>& result, std::uint64_t page,
                         std::uint64_t index, std::string_view author);

// The two submenus; a choice leaves its edit in `result` and closes the
// menu.
void comment_menu(std::optional<engine::DocumentEdit>& result, std::uint64_t page,
                  std::uint64_t index, std::string_view author,
                  const annot::CommentRecord& comment);

// The attachment entries offered for the comment: none when no attachment
// comes from it; "Open in a new tab" only for a name ending in ".pdf".
std::vector<AttachmentAction> attachment_actions(
    std::span<const inspect::AttachmentEntry> attachments, std::uint64_t page, std::uint64_t index);

// The attachment entries and a separator; a click sets the tab's request
// and closes the menu.
void attachment_menu(std::optional<AttachmentRequest>& request,
                     std::span<const inspect::AttachmentEntry> attachments, std::uint64_t page,
                     std::uint64_t index);

}  // namespace ts::ui
