#pragma once
// The page numbering dialog's body: the range kept valid, the grid of
// fields, the preview of the labels and the buttons; OK leaves the
// page-label edit in its state.
#include <cstdint>
#include <span>
#include <string>

#include "engine/document_edit.hpp"
#include "ui/comments/page_label_state.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

// The last page within 1..page count, then the first within 1..last.
void normalise_label_range(PageLabelState& state, std::uint64_t page_count);

// The label of a one-page range, else "first, second … last" (a
// two-page range repeats the second).
std::string label_preview(const PageLabelState& state);

engine::edits::NumberPages number_pages_edit(const PageLabelState& state);

void number_pages_body(PageLabelState& state, std::uint64_t page_count, DialogFrame& frame,
                       Color32 secondary_text);

// The dialog over its state: OK applies the edit of the frame; an edit not
// confirmed is dropped.
std::span<const DialogEntry<PageLabelState>> number_pages_dialogs();

}  // namespace ts::ui
