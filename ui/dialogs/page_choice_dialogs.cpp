/*
 * Draws the Duplicate Field and Replace Pages dialogs and turns OK into a document edit. Each
 * dialog has two steps over a state record that outlives the drawing: the draw hook clamps the
 * record and, on OK, only stores the confirmation; the before_close hook then takes the confirmed
 * data out and passes it to apply_edit. Cancel stores nothing, so the close hook returns early.
 * The range fields in the records are 1-based, while the page lists in the edits are 0-based.
 */
#include "ui/dialogs/page_choice_dialogs.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ui/editing/dialog_footer_cells.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/widgets/control_row.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/number_fields.hpp"
#include "ui/widgets/page_range_row.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

// Both the width a RowControl declares for layout and the width its field is drawn with, so the
// two cannot drift apart.
constexpr float kFieldWidth = 70.0f;

// The end pointer lets the view lack a terminator, and a percent sign in a field name is not read
// as a format. The alignment lowers the text to the baseline of framed widgets.
void label(std::string_view text) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}


// Either button asks the frame to close, but only button 0, OK, gives true. Without a click the
// empty result compares unequal to 0, so the answer is false.
bool ok_cancel(bool ok_enabled, DialogFrame& frame) {
    const auto clicked = ok_cancel_footer(ok_enabled);
    if (clicked) frame.close_requested = true;
    return clicked == 0u;
}

void duplicate_field_dialog(DuplicateFieldState& state, const AreaScope& scope,
                            DialogFrame& frame, ShellContext& context) {
    duplicate_field_body(state, active_page_count(scope.documents), frame,
                         theme_palette(context.imgui()));
}

// The exchange empties confirmed_edit before the edit is applied, so one OK gives at most one
// edit. After Cancel there is no edit and the name stays as it was.
void duplicate_confirmed_field(DuplicateFieldState& state, const AreaScope& scope, DialogFrame&) {
    std::optional<engine::DocumentEdit> edit = std::exchange(state.confirmed_edit, std::nullopt);
    if (!edit) return;
    // With no name, duplicate_field_body closes the dialog at once, so it needs
    // open_duplicate_field to fill the state again.
    state.name.reset();
    apply_edit(scope.edit_scope(), std::move(*edit));
}

void replace_pages_dialog(std::optional<ReplacePagesState>& state, const AreaScope& scope,
                          DialogFrame& frame, ShellContext& context) {
    if (!state) {
        frame.close_requested = true;
        return;
    }
    replace_pages_body(*state, active_page_count(scope.documents), frame,
                       theme_palette(context.imgui()));
}

void replace_confirmed_pages(std::optional<ReplacePagesState>& state, const AreaScope& scope,
                             DialogFrame&) {
    if (!state || !state->confirmed) return;
    // The record is taken out before the binding check, so a refused replacement drops it too.
    // After Cancel the return above leaves it in place.
    const ReplacePagesState record = *std::exchange(state, std::nullopt);
    if (!binding_passes(scope.documents, record.binding)) {
        set_status_message(scope.notice, kDocumentChangedNotice, {});
        return;
    }
    engine::edits::ReplacePages edit;
    // A dialog opened without a selection shows (and so replaces) its range.
    if (record.replace_range_edited || record.target_pages.empty()) {
        // Turns the 1-based range into 0-based pages: 2 to 5 gives 1, 2, 3, 4. The test page >= 1
        // stops a from of 0 from wrapping round in page - 1; such a range gives no pages.
        for (std::uint64_t page = record.replace_from; page >= 1 && page <= record.replace_to;
             ++page)
            edit.pages.push_back(page - 1);
    } else {
        edit.pages = record.target_pages;
    }
    const std::uint64_t first = record.replace_start > 0 ? record.replace_start - 1 : 0;
    // Pairs the two lists by index, with consecutive source pages even where the targets have
    // gaps: targets {1, 2, 4} with a start of 3 take source pages {2, 3, 4}.
    for (std::uint64_t i = 0; i < edit.pages.size(); ++i) edit.source_pages.push_back(first + i);
    edit.source_name = record.replacement_name;
    edit.source = record.replacement;
    apply_edit(scope.edit_scope(), std::move(edit));
}

constexpr DialogEntry<DuplicateFieldState> kDuplicateFieldDialogs[] = {
    {.kind = Dialog::DuplicateField,
     .draw = duplicate_field_dialog,
     .before_close = duplicate_confirmed_field},
};

constexpr DialogEntry<std::optional<ReplacePagesState>> kReplacePagesDialogs[] = {
    {.kind = Dialog::ReplacePages,
     .draw = replace_pages_dialog,
     .before_close = replace_confirmed_pages},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const DialogEntry<DuplicateFieldState>> duplicate_field_dialogs() {
    return kDuplicateFieldDialogs;
}

std::span<const DialogEntry<std::optional<ReplacePagesState>>> replace_pages_dialogs() {
    return kReplacePagesDialogs;
}

// Assigning a whole new state also drops a name, range or confirmed edit left from an earlier use.
// Without an active tab the upper limit is 1, which keeps the range 1-based.
void open_duplicate_field(const Documents& documents, Dialogs& dialogs, Requests& requests,
                          std::string field_name) {
    const DocumentTab* tab = active_document_tab(documents);
    DuplicateFieldState& state = dialogs.property_dialogs.duplicate_field;
    state = DuplicateFieldState{std::move(field_name), 1, 1,
                                std::max<std::uint64_t>(tab ? tab->pages.size() : 1, 1), {}};
    requests.dialog = DialogKind{Dialog::DuplicateField, 0};
}

// With 3 pages, the range 2 to 9 gives first 1 and end 3, so {1, 2}. A from beyond the document,
// such as 5 of 3, starts past the end and gives an empty list.
std::vector<std::uint64_t> duplicate_field_pages(const DuplicateFieldState& state,
                                                 std::uint64_t page_count) {
    std::vector<std::uint64_t> pages;
    const std::uint64_t first = state.all == 1 ? 0 : (state.from > 0 ? state.from - 1 : 0);
    const std::uint64_t end = state.all == 1 ? page_count : std::min(state.to, page_count);
    // A from of 0 names no page; without this return it would be treated like 1, because first is
    // held at 0.
    if (state.all != 1 && state.from == 0) return pages;
    for (std::uint64_t page = first; page < end; ++page) pages.push_back(page);
    return pages;
}

void duplicate_field_body(DuplicateFieldState& state, std::uint64_t page_count,
                          DialogFrame& frame, const ThemePalette& palette) {
    if (!state.name) {
        frame.close_requested = true;
        return;
    }
    // Raised to 1 only for the range row. The page list below uses the real count, so a document
    // with no pages still gives an empty list and a disabled OK.
    const std::uint64_t count = std::max<std::uint64_t>(page_count, 1);
    card_text(tr("Duplicate Field"), semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
    label(fill_placeholders(tr("Duplicate \"{name}\" onto:"), {{"name", *state.name}}));
    if (themed_radio_button(tr("All pages"), state.all == 1).clicked) state.all = 1;
    page_range_row(state.all, state.from, state.to, count, tr("From {from} to {to} of {pages}"), 0);
    // Runs after the row, so a from dragged past to takes it along: 5 to 3 becomes 5 to 5. The
    // page list is then built from the corrected values.
    state.to = std::max(state.to, state.from);
    vertical_gap(12.0f);
    std::vector<std::uint64_t> pages = duplicate_field_pages(state, page_count);
    // An empty page list would copy nothing and still be an undo step.
    if (ok_cancel(!pages.empty(), frame))
        state.confirmed_edit = engine::edits::DuplicateField{*state.name, std::move(pages)};
}

// The order matters: to is limited first, then from against the new to. For 9 to 12 in 6 pages, to
// becomes 6 and then from becomes 6. This keeps from <= to, so the unsigned page count below
// cannot wrap.
ReplaceCounts clamp_replace_ranges(ReplacePagesState& state, std::uint64_t page_count) {
    const std::uint64_t n = std::max<std::uint64_t>(page_count, 1);
    state.replace_to = std::clamp<std::uint64_t>(state.replace_to, 1, n);
    state.replace_from = std::clamp<std::uint64_t>(state.replace_from, 1, state.replace_to);
    ReplaceCounts counts;
    counts.pages = state.replace_range_edited
                       ? state.replace_to - state.replace_from + 1
                       : std::max<std::uint64_t>(state.target_pages.size(), 1);
    counts.enough = state.replacement_page_count >= counts.pages;
    // Three pages out of a file of 8 may start at 6 at the latest, 8 - 3 + 1. When the file is too
    // short the subtraction could wrap, so the limit is 1, which also keeps the bounds of the next
    // clamp in order.
    counts.last_start = counts.enough ? state.replacement_page_count - counts.pages + 1 : 1;
    state.replace_start = std::clamp<std::uint64_t>(state.replace_start, 1, counts.last_start);
    return counts;
}

void replace_pages_body(ReplacePagesState& state, std::uint64_t page_count, DialogFrame& frame,
                        const ThemePalette& palette) {
    const std::uint64_t n = std::max<std::uint64_t>(page_count, 1);
    card_text(tr("Replace Pages"), semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
    ReplaceCounts counts = clamp_replace_ranges(state, page_count);
    // Each row is one sentence with its fields in it, so a translation puts
    // them where its grammar has them; counts and names are its text.
    bool edited = false;
    // The field is called on the left of ||, so it is drawn even when an earlier one has already
    // set the flag. The callback holds references to edited and to the number in the state, and
    // both must outlive the row.
    const auto field = [&edited](const char* id, std::uint64_t& value, std::uint64_t last) {
        return RowControl{kFieldWidth, [&edited, id, &value, last] {
                              edited = unsigned_drag_field(id, value, 1, last, kFieldWidth) || edited;
                          }};
    };
    // The page counts are of the secondary colour.
    const ImU32 secondary = to_imgui(palette.text_secondary);
    const std::string pages = fmt::to_string(n);
    const SentenceField original[] = {{"from", field("##replace-from", state.replace_from, n)},
                                      {"to", field("##replace-to", state.replace_to, n)},
                                      {"pages", label_control(pages, secondary)}};
    const std::vector<RowControl> original_row =
        sentence_controls(tr("Original: replace pages {from} to {to} of {pages}"), original);
    wrapping_row(original_row, original_row.size());
    // Checked before the replacement row is built, so moving the start field does not count as a
    // range edit and a page selection stays in force. Once set, the flag makes the typed range win
    // over the selection. The second clamp gives the start field a limit that fits the new range.
    if (edited) {
        state.replace_range_edited = true;
        counts = clamp_replace_ranges(state, page_count);
    }
    const std::string replacement_pages = fmt::to_string(state.replacement_page_count);
    const SentenceField replacement[] = {
        {"start", field("##replace-start", state.replace_start, counts.last_start)},
        {"pages", label_control(replacement_pages, secondary)}};
    // Name and end are filled in as plain text first; {start} and {pages} stay for
    // sentence_controls to replace with controls. A start of 3 with 4 pages shows an end of 6.
    const std::string replacement_sentence =
        fill_placeholders(tr("Replacement: pages of {name} {start} to {end} of {pages}"),
                          {{"name", state.replacement_name},
                           {"end", fmt::to_string(state.replace_start + counts.pages - 1)}});
    const std::vector<RowControl> replacement_row =
        sentence_controls(replacement_sentence, replacement);
    wrapping_row(replacement_row, replacement_row.size());
    vertical_gap(6.0f);
    card_text(tr(counts.enough ? "Only the page content changes: links, comments, form fields "
                                 "and bookmarks on the original pages stay."
                               : "The replacement file doesn't have that many pages."),
              {}, palette.text_muted);
    vertical_gap(10.0f);
    // Only marks the record; replace_confirmed_pages does the replacement when the dialog closes.
    if (ok_cancel(counts.enough, frame)) state.confirmed = true;
}

}  // namespace ts::ui
