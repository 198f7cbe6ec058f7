#pragma once
// The add-text tool on the pages of the document view: a click starts a
// box (or opens the added box under it), the box's field is drawn over the
// page each frame, and finishing turns it into its edit.
#include <cstddef>

namespace ts::ui {

struct App;

// Called by the document view after the pages are painted.
void added_text_overlay(App& app, std::size_t tab_index);

}  // namespace ts::ui
