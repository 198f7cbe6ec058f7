#pragma once
// What the page-mark dialogs check before OK: a character the standard PDF
// text fonts cannot draw, whether the mark has content, and the pages.
#include <cstdint>
#include <optional>
#include <string>

#include "ui/dialogs/tool_states.hpp"

namespace ts::ui {

// The red line naming the first undrawable character of the kind's texts
// (0 header and footer, 1 watermark from text); none for backgrounds and
// file watermarks.
std::optional<std::string> undrawable_text_message(const MarksDialogState& marks,
                                                   std::uint8_t kind);

// No undrawable character, content to draw, and at least one page.
bool mark_ok_enabled(const MarksDialogState& marks, std::uint8_t kind, std::uint64_t page_count);

}  // namespace ts::ui
