/*
 * Copies the dialog's state into the settings that the edit code takes.
 */
#include "ui/comments/header_footer_state.hpp"

namespace ts::ui {

edit::HeaderFooterSettings header_footer_settings(const HeaderFooterState& state) {
    edit::HeaderFooterSettings settings;
    settings.texts = state.texts;
    settings.font_size = state.font_size;
    settings.color = state.colour;
    // The array order is top, bottom, left, right; a mixed-up index would still compile and
    // silently swap margins.
    settings.top_margin = state.margins[0];
    settings.bottom_margin = state.margins[1];
    settings.left_margin = state.margins[2];
    settings.right_margin = state.margins[3];
    settings.start_page_number = state.start_page_number;
    settings.underline = state.underline;
    return settings;
}

}  // namespace ts::ui
