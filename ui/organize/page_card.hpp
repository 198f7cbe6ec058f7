#pragma once
// What the page grid draws on and around one card: its context menu, its
// row of rotate and delete buttons, and its selection check button. None of
// them changes the document: each leaves a page action or an edit in the
// tab for the frame to carry out.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/document_edit.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {

// The body of a card's context menu. A card outside the selection first
// becomes the selection alone and the current page (recorded in the back
// history as a page jump is); the entries are those of the Pages tab's
// cells, the ones that change the document disabled without `can_edit`.
void page_grid_context_menu(DocumentTab& tab, std::uint64_t page, bool can_edit);

// The card's button row, its buttons 3 points apart, all disabled without
// `enabled`.
void compact_row_scope(bool enabled, std::uint64_t page, std::string_view label,
                       std::uint64_t page_count, std::optional<engine::DocumentEdit>& pending_edit);

// Rotate left, rotate right and delete for one page; a click replaces what
// waits in `pending_edit`.
void page_card_buttons(std::uint64_t page, std::string_view label, std::uint64_t page_count,
                       std::optional<engine::DocumentEdit>& pending_edit);

// The delete button with its tooltip, disabled unless `allowed`; true when
// clicked.
bool page_card_delete_button(std::string_view label, bool allowed);

// A themed button without text filling `rect` (screen space), showing a
// check mark while `selected`; a check box for the page labelled `label`.
Response put_check_button(const ImRect& rect, bool selected, std::string_view label);

}  // namespace ts::ui
