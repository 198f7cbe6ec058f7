#pragma once
// The header and footer dialog's rows: the style and margins row, the six
// text boxes and the insert row; OK builds the header-and-footer edit.
#include <cstdint>

#include "engine/document_edit.hpp"
#include "ui/dialogs/tool_states.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// The edit for the chosen pages of a document of `page_count` pages.
engine::edits::AddHeaderFooter header_footer_edit(const MarksDialogState& marks,
                                                  std::uint64_t page_count);

// The style and margins row, the six text boxes and the insert row; the
// marks dialog adds the pages, the preview and OK.
void header_footer_body(HeaderFooterState& state, std::uint8_t units, const ThemePalette& palette);

}  // namespace ts::ui
