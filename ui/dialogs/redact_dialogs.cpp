/*
 * Draws the four redaction dialogs and carries out what they confirm. The draw functions change
 * the shared dialog state in place and report through DialogFrame, where confirmed_kind says which
 * action was accepted and close_requested asks for the close. The functions run before closing
 * check those marks themselves and then mark pages, search, open the word list's file dialog or
 * apply the redactions. The properties dialog passes its answer through props_confirmed instead.
 * The tables at the end pair each drawing function with its follow-up.
 */
#include "ui/dialogs/redact_dialogs.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <utility>

#include "engine/session_queries.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/dialogs/redaction_steps.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/redact_ui/applied_notice.hpp"
#include "ui/redact_ui/redact_props_columns.hpp"
#include "ui/redact_ui/redact_search_parts.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/page_range_row.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

constexpr std::uint8_t kRangeChoice = 0;
constexpr std::uint8_t kCurrentPageChoice = 1;

void redact_heading(std::string_view title, const ThemePalette& palette) {
    card_text(tr(title), semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
}

// The matches of the last search, one check box each ("p. 3: John Smith"),
// every one chosen at first.
void redact_hits_list(RedactSearchHits& hits, const ThemePalette& palette) {
    card_text(plural(hits.marks.size(), "{n} match found. Untick those to keep, then mark.",
                     "{n} matches found. Untick those to keep, then mark."),
              {}, palette.text_secondary);
    ImGui::BeginChild("redact-hits", ImVec2(400.0f, 180.0f), true);
    // `chosen` runs parallel to `marks`: both are read with the same index, so they must have the
    // same length.
    for (std::size_t i = 0; i < hits.marks.size(); ++i) {
        // The same text found twice on a page gives two equal labels; the index keeps their ImGui
        // ids apart, so a click reaches the right one.
        ImGui::PushID(static_cast<int>(i));
        bool chosen = hits.chosen[i] != 0;
        // Pages count from 0 inside and from 1 on the screen: page 2 is shown as "p. 3".
        const std::string label = fill_placeholders(
            tr("p. {page}: {text}"),
            {{"page", std::to_string(hits.marks[i].page + 1)}, {"text", hits.marks[i].text}});
        if (add_themed_checkbox(label, chosen).clicked) hits.chosen[i] = chosen ? 1 : 0;
        ImGui::PopID();
    }
    // EndChild is due whatever BeginChild returned, unlike the end of a table.
    ImGui::EndChild();
}

// The answer is taken after the click has been handled, so the controls below a radio button
// become usable in the same frame.
bool search_mode_radio(RedactDialogs& state, std::string_view label, RedactionSearchMode mode) {
    if (themed_radio_button(tr(label), state.redact_search_mode == mode).clicked)
        state.redact_search_mode = mode;
    return state.redact_search_mode == mode;
}

}  // namespace

void redact_search_text_field(bool enabled, std::string& text, bool& submit) {
    std::string storage;
    // A string of its own, because ImGui needs the hint to end in a zero byte.
    const std::string hint(text_for_imgui(tr("Text to find"), storage));
    ImGui::BeginDisabled(!enabled);
    ImGui::SetNextItemWidth(380.0f);
    ImGui::InputTextWithHint("##redact-search-text", hint.c_str(), &text);
    // The field also loses focus on Tab or on a click elsewhere, so the Enter key is checked as
    // well. ImGui's question is about the last item drawn, so nothing may come between the field
    // and this line. `submit` is written on every call, also with false.
    submit = enabled && ImGui::IsItemDeactivated() && enter_pressed();
    ImGui::EndDisabled();
}

void redact_match_options(bool enabled, bool& case_sensitive, bool& whole_words) {
    ImGui::BeginDisabled(!enabled);
    add_themed_checkbox(tr("Whole words only"), whole_words);
    add_themed_checkbox(tr("Case-sensitive"), case_sensitive);
    ImGui::EndDisabled();
}

FooterClicks right_aligned_button(std::string_view primary_label, bool primary_enabled,
                                  std::string_view cancel_label) {
    const std::string primary(tr(primary_label)), cancel(tr(cancel_label));
    const RowButton buttons[] = {{primary, true, 0.0f, primary_enabled}, {cancel, false}};
    const std::optional<std::size_t> clicked = right_to_left_buttons(buttons);
    // An empty optional equals neither number, so a frame without a click gives false for both.
    return {clicked == 0u, clicked == 1u};
}

void mark_pages_body(RedactDialogs& state, std::uint64_t page_count, DialogFrame& outcome,
                     const ThemePalette& palette) {
    redact_heading("Mark Page Range", palette);
    // The state keeps one flag, while the radio button and the range row work on a shared choice
    // value; it is built here and turned back into the flag below.
    std::uint8_t choice = state.redact_pages_current_only ? kCurrentPageChoice : kRangeChoice;
    if (themed_radio_button(tr("Current page"), choice == kCurrentPageChoice).clicked)
        choice = kCurrentPageChoice;
    // The upper limit is at least 1, so an app without an open document still gives the row a
    // valid range from 1 to 1.
    page_range_row(choice, state.redact_pages_from, state.redact_pages_to,
                   std::max<std::uint64_t>(page_count, 1),
                   tr("Pages from {from} to {to} of {pages}"), kRangeChoice);
    state.redact_pages_current_only = choice == kCurrentPageChoice;
    // Keeps the range from running backwards: from 5 to 3 becomes from 5 to 5.
    state.redact_pages_to = std::max(state.redact_pages_to, state.redact_pages_from);
    vertical_gap(12.0f);
    const FooterClicks clicks = right_aligned_button("OK");
    if (clicks.primary) outcome.confirmed_kind = DialogKind{Dialog::RedactPages, 0};
    // Both buttons close the dialog; only OK has also set confirmed_kind, which is how the
    // follow-up tells them apart.
    outcome.close_requested = clicks.primary || clicks.cancel;
}

// Find and Mark share one button and one confirmed kind, and neither closes the dialog, so the
// user can search, mark and search again. The lower part shows one thing at a time: the running
// search, its matches, or the result of the last one.
void redact_search_body(RedactDialogs& state, DialogFrame& outcome, const ThemePalette& palette) {
    redact_heading("Find text and redact", palette);
    const bool single =
        search_mode_radio(state, "Single word or phrase", RedactionSearchMode::SingleWord);
    bool submit = false;
    // Opened for a word: the field takes the typing at once.
    if (single && ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    // `single` was settled before the other two radio buttons are drawn, so after a click on one
    // of them this field is greyed out from the next frame on.
    redact_search_text_field(single, state.redact_search_query, submit);
    vertical_gap(8.0f);
    const bool several =
        search_mode_radio(state, "Multiple words or phrases", RedactionSearchMode::WordList);
    // Only a flag is set while drawing; import_word_list opens the file dialog afterwards.
    if (redact_words_area(state.redact_search_words, several, palette))
        state.word_list_import = true;
    vertical_gap(6.0f);
    const bool patterns = state.redact_search_mode == RedactionSearchMode::Pattern;
    redact_match_options(!patterns, state.redact_search_case_sensitive,
                         state.redact_search_whole_words);
    vertical_gap(8.0f);
    search_mode_radio(state, "Patterns", RedactionSearchMode::Pattern);
    // The mode is read again here rather than taken from `patterns`, which is older than the radio
    // button just drawn: the combo opens up in the very frame of the click.
    ImGui::BeginDisabled(state.redact_search_mode != RedactionSearchMode::Pattern);
    redact_pattern_combo(state.redact_search_pattern);
    ImGui::EndDisabled();
    vertical_gap(6.0f);
    card_text(tr("Text in images isn't found; recognise text (OCR) first."), {},
              palette.text_muted);
    // The running search comes first, so that matches of an earlier one are not shown as if they
    // were its own.
    if (state.search) {
        card_text(tr("Searching…"), {}, palette.text_secondary);
    } else if (state.hits) {
        redact_hits_list(*state.hits, palette);
    } else if (state.redact_search_result) {
        card_text(redact_search_result_text(state.redact_search_result->marks), {},
                  palette.text_secondary);
        // Zero skipped pages leave the line out.
        if (const std::uint64_t skipped = state.redact_search_result->unsearched_pages)
            card_text(fill_placeholders(tr("{n} page(s) couldn't be searched."),
                                        {{"n", std::to_string(skipped)}}),
                      {}, palette.text_secondary);
    }
    vertical_gap(12.0f);
    // Find lists the matches; Mark marks the ones left chosen.
    const bool listing = state.hits.has_value() && !state.search;
    // `listing` is tested first, so the hits are read only when there are some. With every match
    // unticked the button says Mark but stays disabled.
    const bool can_mark = listing && chosen_hit_count(*state.hits) > 0;
    const FooterClicks clicks =
        right_aligned_button(listing ? "Mark" : "Find", listing ? can_mark : !state.search,
                             state.marked_any ? "Close" : "Cancel");
    // Finding and marking are confirmed with the same kind; mark_requested is what tells the
    // follow-up to mark.
    if (clicks.primary && listing) {
        state.mark_requested = true;
        outcome.confirmed_kind = DialogKind{Dialog::RedactSearch, 0};
    } else if (clicks.primary || (submit && !state.search)) {
        // Reached by the Find button or by Enter in the text field. Enter starts a new search even
        // while matches are listed and the button reads Mark.
        outcome.confirmed_kind = DialogKind{Dialog::RedactSearch, 0};
    }
    // Only the second button closes, whether it reads Cancel or, once something was marked, Close.
    outcome.close_requested = clicks.cancel;
}

void redact_apply_body(std::uint64_t marks, DialogFrame& outcome, const ThemePalette& palette) {
    redact_heading("Apply redactions", palette);
    // One mark has a sentence of its own, since the whole text is translated and not just the
    // number.
    const std::string text =
        marks == 1
            ? std::string(tr("You are about to apply 1 redaction mark. Text, images and "
                             "drawings under the marks, and comments and form fields that "
                             "overlap them, are removed permanently."))
            : fill_placeholders(tr("You are about to apply {n} redaction marks. Text, "
                                   "images and drawings under the marks, and comments and "
                                   "form fields that overlap them, are removed permanently."),
                                {{"n", std::to_string(marks)}});
    card_text(text, {}, palette.text_primary);
    vertical_gap(4.0f);
    card_text(tr("Save the document afterwards: saving rewrites the whole file so no trace of the "
                 "removed content stays in it."),
              {}, palette.text_secondary);
    vertical_gap(12.0f);
    const FooterClicks clicks = right_aligned_button("Apply");
    if (clicks.primary) outcome.confirmed_kind = DialogKind{Dialog::RedactApply, 0};
    outcome.close_requested = clicks.primary || clicks.cancel;
}

// The edits reach `current` in every frame, not only on OK, so Cancel can't simply drop them:
// close_redaction_properties is told whether OK was pressed. True is returned for OK alone.
bool redact_props_body(RedactPrefs& current, DialogFrame& frame, const ThemePalette& palette) {
    redact_heading("Redaction Tool Properties", palette);
    RedactPrefs working = current;
    redact_props_columns(working, palette);
    current = std::move(working);
    vertical_gap(12.0f);
    const FooterClicks clicks = right_aligned_button("OK");
    frame.close_requested = clicks.primary || clicks.cancel;
    return clicks.primary;
}

namespace {

void redact_props_dialog(RedactArea& area, const AreaScope&, DialogFrame& frame,
                         ShellContext& context) {
    // Keeps the answer between drawing and the follow-up, and is written anew in each frame drawn.
    area.props_confirmed =
        redact_props_body(area.current_props, frame, theme_palette(context.imgui()));
}

// OK or Cancel; Escape and a click beside the window keep the changes made
// so far, and the backup until the next opening replaces it.
void close_redact_props(RedactArea& area, const AreaScope&, DialogFrame& frame) {
    // Reset before the close is tested, so an old OK can't count for a later opening.
    const bool confirmed = std::exchange(area.props_confirmed, false);
    if (frame.close_requested) close_redaction_properties(area, confirmed);
}

void mark_pages_dialog(RedactArea& area, const AreaScope& scope, DialogFrame& frame,
                       ShellContext& context) {
    mark_pages_body(area.dialogs, active_page_count(scope.documents), frame,
                    theme_palette(context.imgui()));
}

bool confirmed_as(const DialogFrame& frame, Dialog kind) {
    // The optional is empty as long as nothing was confirmed, so it is tested before its kind is
    // read.
    return frame.confirmed_kind && frame.confirmed_kind->kind == kind;
}

void mark_confirmed_pages(RedactArea& area, const AreaScope& scope, DialogFrame& frame) {
    if (confirmed_as(frame, Dialog::RedactPages)) mark_pages_dialog_ui(area, scope);
}

void redact_search_dialog(RedactArea& area, const AreaScope&, DialogFrame& frame,
                          ShellContext& context) {
    redact_search_body(area.dialogs, frame, theme_palette(context.imgui()));
}

// The word list's file dialog, asked for by "Import…".
void import_word_list(RedactDialogs& state, const AreaScope& scope) {
    // Clearing the flag while reading it opens the file dialog once for each click on the import
    // button.
    if (!std::exchange(state.word_list_import, false)) return;
    pick_files_for_purpose(scope.transfers, scope.notice, scope.shell, scope.documents,
                           static_cast<std::uint8_t>(FilePickPurpose::LoadWordList), false);
}

void redact_apply_dialog(RedactDialogs&, const AreaScope& scope, DialogFrame& frame,
                         ShellContext& context) {
    const engine::Session* session = active_session(scope.documents);
    // The marks are counted again in each frame, so the sentence follows the document; without a
    // session it speaks of 0.
    redact_apply_body(session ? engine::count_redaction_marks(*session) : 0, frame,
                      theme_palette(context.imgui()));
}

void apply_confirmed_redactions(RedactDialogs&, const AreaScope& scope, DialogFrame& frame) {
    if (!frame.confirmed_kind || frame.confirmed_kind->kind != Dialog::RedactApply) return;
    const DocumentTab* tab = active_document_tab(scope.documents);
    // Without a tab there is no session, and without a session the count is 0. The early return
    // for 0 therefore also ensures that `tab` is set where its document_id is taken below.
    const engine::Session* session = tab ? session_of(scope.documents, tab->document_id) : nullptr;
    // Counted before the edit, because the notice that follows it has to name the marks that were
    // applied.
    const std::uint64_t marks = session ? engine::count_redaction_marks(*session) : 0;
    // Nothing to apply: an empty edit would still be an undo step and a
    // claim that something was redacted.
    if (marks == 0) {
        set_status_message(scope.notice, "There are no redaction marks to apply", {});
        return;
    }
    // Said once the edit has landed: only then is it known what went whole.
    apply_edit(scope.edit_scope(), engine::edits::ApplyRedactions{},
               [document = tab->document_id, marks](const EditScope& landed) {
                   // Only the document's id was captured, and the session is looked up again: the
                   // document may have been closed by the time the edit lands, and then there is
                   // nothing to report.
                   const engine::Session* applied = session_of(landed.documents, document);
                   if (applied == nullptr) return;
                   set_notice_text(landed.notice,
                                   redactions_applied_notice(marks, applied->removed_whole));
               });
}

// A search, or the marking of its hits, confirmed; then the word list's
// file dialog.
void redact_search_outcome(RedactArea& area, const AreaScope& scope, DialogFrame& frame) {
    if (confirmed_as(frame, Dialog::RedactSearch)) redaction_search_dialog_ui(area, scope);
    // Runs whether or not a search was confirmed, as importing a word list sets its own flag and
    // no confirmed kind.
    import_word_list(area.dialogs, scope);
}

// These dialogs need the whole RedactArea, for the tool's properties or for the steps that mark
// and search.
constexpr DialogEntry<RedactArea> kRedactionToolDialogs[] = {
    {.kind = Dialog::RedactPages, .draw = mark_pages_dialog, .before_close = mark_confirmed_pages},
    {.kind = Dialog::RedactSearch,
     .width = 420.0f,
     .draw = redact_search_dialog,
     .before_close = redact_search_outcome},
    {.kind = Dialog::RedactProps,
     .width = 780.0f,
     .draw = redact_props_dialog,
     .before_close = close_redact_props},
};

// A table of its own, because an entry is typed by the state it works on and this dialog takes
// RedactDialogs.
constexpr DialogEntry<RedactDialogs> kRedactionDialogs[] = {
    {.kind = Dialog::RedactApply, .width = 420.0f, .draw = redact_apply_dialog,
     .before_close = apply_confirmed_redactions},
};

}  // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it.
std::span<const DialogEntry<RedactDialogs>> redaction_dialogs() { return kRedactionDialogs; }

std::span<const DialogEntry<RedactArea>> redaction_tool_dialogs() {
    return kRedactionToolDialogs;
}

}  // namespace ts::ui
