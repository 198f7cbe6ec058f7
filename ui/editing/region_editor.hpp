#pragma once
// The paragraph of page text open in the in-place editor, typed into over
// its own place on the page: the field in the paragraph's size, wider for a
// one-line paragraph, committed as one "Edit text" when it loses the
// keyboard or on Ctrl+Enter and dropped on Escape.
#include <cstddef>

#include "ui/canvas/page_mapping.hpp"
#include "ui/editing/edit_scope.hpp"

namespace ts::ui {

// The field's width and the layout scale (screen points per page unit) for
// a paragraph shown at `rect` on the screen whose box is `box_width` page
// units wide; a one-line paragraph may grow up to `right_limit`.
struct RegionFieldSize {
    float width = 1;
    float layout_scale = 1;
};
RegionFieldSize region_field_size(const ViewRect& rect, double box_width, bool multi_line,
                                  float right_limit);

// Applies the change typed into the tab's open paragraph as its "Edit text"
// and closes the editor; true when there was none or it applied. A refused
// edit leaves the typed text open (the notice says why).
bool commit_region_edit(const EditScope& scope, std::size_t tab_index);

// Once a paragraph's edit has landed: the notice says what the edit told of
// how it wrote the text (another font, spaces as word gaps), when it did.
EditStep say_text_edit_note(engine::DocumentId document);

// Called by the document view after the pages are painted.
void region_editor_overlay(const EditScope& scope, std::size_t tab_index);

}  // namespace ts::ui
