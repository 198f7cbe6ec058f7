/*
 * Draws translated buttons but answers in English: `english` and `buttons` share one order,
 * primary first, so the index of the clicked button picks its source label.
 */
#include "ui/widgets/footer_button_row.hpp"

#include <string>
#include <vector>

#include "ui/i18n/translate.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

std::optional<std::string_view> footer_button_row(std::string_view primary,
                                                  std::span<const std::string_view> further) {
    std::vector<std::string_view> english{primary};
    english.insert(english.end(), further.begin(), further.end());
    std::vector<RowButton> buttons;
    buttons.reserve(english.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
        buttons.push_back({tr(english[i]), i == 0});
    }
    const auto clicked = right_to_left_buttons(buttons);
    if (!clicked) return std::nullopt;
    // The view refers to the caller's characters, not to the local vector, so it lives as long as
    // those.
    return english[*clicked];
}

}  // namespace ts::ui
