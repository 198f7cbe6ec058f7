#pragma once
// The highlight rectangles and the copied text of a text selection on its
// page's extracted text.
#include <optional>
#include <string>
#include <vector>

#include "render/page_text.hpp"
#include "text/text_queries.hpp"
#include "ui/canvas/view_state.hpp"

namespace ts::ui {

// Page-unit rectangles: one per line stretch of the selected runs, or one per
// line of the runs whose centre lies inside a selected rectangle.
std::vector<text::TextRect> selection_rects(const TextSelection& selection,
                                              const render::PageText& text);

// The selected text; none when it is empty.
std::optional<std::string> selection_text(const TextSelection& selection,
                                          const render::PageText& text);

}  // namespace ts::ui
