/*
 * Translates the English title on each call and draws it at size 18 above a gap of 8.
 */
#include "ui/dialogs/dialog_title.hpp"

#include "ui/i18n/translate.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

void dialog_title(std::string_view english, const ThemePalette& palette) {
    card_text(tr(english), semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
}

}  // namespace ts::ui
