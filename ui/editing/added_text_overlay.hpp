#pragma once
// The add-text tool on the pages of the document view: a click starts a
// box (or opens the added box under it), the box's field is drawn over the
// page each frame, and finishing turns it into its edit.
#include <cstddef>

#include "ui/editing/added_text.hpp"
#include "ui/editing/edit_scope.hpp"

namespace ts::ui {

// Called by the document view after the pages are painted; a new box
// takes `new_format`, the format the tools panel chose.
void added_text_overlay(const EditScope& scope, const TextBoxSpec& new_format,
                        std::size_t tab_index);

}  // namespace ts::ui
