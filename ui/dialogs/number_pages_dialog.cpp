#include "ui/dialogs/number_pages_dialog.hpp"

#include <imgui.h>

#include <algorithm>

#include "ui/comments/page_label_rows.hpp"
#include "ui/dialogs/shared_footer.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

using Style = organize::PageLabelStyle;

std::string label_at(const PageLabelState& state, std::uint64_t offset) {
    if (state.style == Style::Unnumbered) return state.prefix;
    return state.prefix + organize::label_for_page_number(state.style, state.start + offset);
}

// The edit's style byte: decimal, lower and upper roman, lower and upper
// letters, prefix only.
std::uint8_t edit_style(Style style) {
    switch (style) {
        case Style::Decimal:
            return 0;
        case Style::LowerRoman:
            return 1;
        case Style::UpperRoman:
            return 2;
        case Style::LowerLetters:
            return 3;
        case Style::UpperLetters:
            return 4;
        case Style::Unnumbered:
            break;
    }
    return 5;
}

}  // namespace

void normalise_label_range(PageLabelState& state, std::uint64_t page_count) {
    state.last_page =
        std::clamp<std::uint64_t>(state.last_page, 1, std::max<std::uint64_t>(page_count, 1));
    state.first_page = std::clamp<std::uint64_t>(state.first_page, 1, state.last_page);
}

std::string label_preview(const PageLabelState& state) {
    const std::uint64_t pages =
        state.last_page >= state.first_page ? state.last_page - state.first_page + 1 : 1;
    if (pages == 1) return label_at(state, 0);
    return label_at(state, 0) + ", " + label_at(state, 1) + " … " + label_at(state, pages - 1);
}

engine::edits::NumberPages number_pages_edit(const PageLabelState& state) {
    return {state.prefix, state.first_page - 1, state.last_page - 1, state.start,
            edit_style(state.style)};
}

void number_pages_body(PageLabelState& state, std::uint64_t page_count, DialogOutcome& outcome,
                       Color32 secondary_text) {
    normalise_label_range(state, page_count);
    if (ImGui::BeginTable("number_pages", 2, ImGuiTableFlags_SizingFixedFit)) {
        page_label_rows(state.first_page, state.last_page, state.style, state.prefix, state.start,
                        page_count, secondary_text);
        ImGui::EndTable();
    }
    state.last_page = std::max(state.last_page, state.first_page);
    vertical_gap(8.0f);
    const std::string line =
        fill_placeholders(tr("Labels: {preview}. Later pages keep their labels."),
                          {{"preview", label_preview(state)}});
    card_text(line, FontId{}, secondary_text);
    vertical_gap(16.0f);
    outcome.number_pages_edit = number_pages_edit(state);
    shared_dialog_footer(Dialog::NumberPages, outcome);
}

}  // namespace ts::ui
