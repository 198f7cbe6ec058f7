/*
 * Draws the page numbering dialog and turns its fields into one page-label edit. The body brings
 * the range within the document, draws the fields, then builds the preview and the edit from the
 * same state. OK only sets a flag; the edit is applied in the before_close step, which also clears
 * both for the next use. The other fields stay in the state after the dialog closes.
 */
#include "ui/dialogs/number_pages_dialog.hpp"

#include <imgui.h>

#include <algorithm>
#include <utility>

#include "ui/canvas/documents.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/comments/page_label_rows.hpp"
#include "ui/dialogs/dialog_title.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

using Style = organize::PageLabelStyle;

// The offset counts from the first page of the range: prefix "A-", start 3 and offset 1 give "A-4"
// in decimal.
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

// The last page has to be settled first, as it bounds the first: 20 to 40 of 12 pages becomes 12
// to 12, and 9 to 3 becomes 3 to 3. A count of 0 is treated as 1, since clamp needs a low bound no
// higher than the high one.
void normalise_label_range(PageLabelState& state, std::uint64_t page_count) {
    state.last_page =
        std::clamp<std::uint64_t>(state.last_page, 1, std::max<std::uint64_t>(page_count, 1));
    state.first_page = std::clamp<std::uint64_t>(state.first_page, 1, state.last_page);
}

std::string label_preview(const PageLabelState& state) {
    // A backwards range counts as one page; the unsigned subtraction would otherwise wrap.
    const std::uint64_t pages =
        state.last_page >= state.first_page ? state.last_page - state.first_page + 1 : 1;
    if (pages == 1) return label_at(state, 0);
    return label_at(state, 0) + ", " + label_at(state, 1) + " … " + label_at(state, pages - 1);
}

// Pages go from one-based to zero-based, so both must be at least 1 or they wrap.
engine::edits::NumberPages number_pages_edit(const PageLabelState& state) {
    return {state.prefix, state.first_page - 1, state.last_page - 1, state.start,
            edit_style(state.style)};
}

void number_pages_body(PageLabelState& state, std::uint64_t page_count, DialogFrame& frame,
                       Color32 secondary_text) {
    normalise_label_range(state, page_count);
    if (ImGui::BeginTable("number_pages", 2, ImGuiTableFlags_SizingFixedFit)) {
        page_label_rows(state.first_page, state.last_page, state.style, state.prefix, state.start,
                        page_count, secondary_text);
        ImGui::EndTable();
    }
    // The fields may have just been edited. With first at 5 and last at 3, last becomes 5, before
    // the preview and the edit read it.
    state.last_page = std::max(state.last_page, state.first_page);
    vertical_gap(8.0f);
    const std::string line =
        fill_placeholders(tr("Labels: {preview}. Later pages keep their labels."),
                          {{"preview", label_preview(state)}});
    card_text(line, FontId{}, secondary_text);
    vertical_gap(16.0f);
    // Rebuilt every frame, so OK applies what the fields show at that moment.
    state.edit = number_pages_edit(state);
    const std::string ok(tr("OK")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{ok, true}, {cancel, false}};
    if (const auto clicked = right_to_left_buttons(buttons)) {
        state.confirmed = *clicked == 0;
        frame.close_requested = true;
    }
}

namespace {

void number_pages_dialog(PageLabelState& state, const AreaScope& scope, DialogFrame& frame,
                         ShellContext& context) {
    const ThemePalette palette = theme_palette(context.imgui());
    dialog_title("Number pages", palette);
    if (active_session(scope.documents))
        number_pages_body(state, active_page_count(scope.documents), frame, palette.text_secondary);
}

void apply_confirmed_numbering(PageLabelState& state, const AreaScope& scope, DialogFrame&) {
    // Taken out of the state even after Cancel, so no old edit waits there for a later opening.
    std::optional<engine::DocumentEdit> edit = std::exchange(state.edit, std::nullopt);
    if (std::exchange(state.confirmed, false) && edit) apply_edit(scope.edit_scope(), std::move(*edit));
}

constexpr DialogEntry<PageLabelState> kNumberPagesDialogs[] = {
    {.kind = Dialog::NumberPages,
     .draw = number_pages_dialog,
     .before_close = apply_confirmed_numbering},
};

}  // namespace

std::span<const DialogEntry<PageLabelState>> number_pages_dialogs() { return kNumberPagesDialogs; }

}  // namespace ts::ui
