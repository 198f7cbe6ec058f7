/*
 * Draws the text and buttons of the revert and save-over cards, frame by frame. A body looks up
 * the session, writes its message and ends with its footer, which touches the DialogOutcome only
 * in the frame of a click. The save-over body serves two cases, a signed form and a file changed
 * on disk, and both share one footer and so the same answers.
 */
#include "ui/dialogs/file_confirmations.hpp"

#include <string>

#include "engine/session_as_read.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

// A null session gives an empty name, so a card whose document has gone can still be drawn.
std::string file_name_of(const engine::Session* session) {
    return session != nullptr ? session->file_name : std::string();
}

// title and message are translation keys. The message is translated before the name is filled in,
// so the lookup sees the "{name}" placeholder and never a real file name.
void confirmation(std::string_view title, std::string_view message, std::string name,
                  const ThemePalette& palette) {
    card_text(tr(title), semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
    card_text(fill_placeholders(tr(message), {{"name", std::move(name)}}), FontId{},
              palette.text_primary);
    vertical_gap(12.0f);
}

}  // namespace

void revert_footer(DialogOutcome& outcome) {
    const std::string revert(tr("Revert")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{revert, true}, {cancel, false}};
    if (const auto clicked = right_to_left_buttons(buttons)) {
        // The index counts positions in the buttons array, not places on screen. Cancel, index 1,
        // therefore closes with revert_confirmed false; reordering the array would change what a
        // click means.
        outcome.revert_confirmed = *clicked == 0;
        outcome.close_requested = true;
    }
}

void overwrite_changed_footer(DialogOutcome& outcome) {
    const std::string anyway(tr("Save anyway")), save_as(tr("Save as…")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{anyway, true}, {save_as, false}, {cancel, false}};
    if (const auto clicked = right_to_left_buttons(buttons)) {
        // Index 0 sets save_over_confirmed and index 1 save_as_confirmed. Cancel, index 2, leaves
        // both false and only closes.
        outcome.save_over_confirmed = *clicked == 0;
        outcome.save_as_confirmed = *clicked == 1;
        outcome.close_requested = true;
    }
}

void revert_dialog_body(const Documents& documents, DialogOutcome& outcome,
                        const ThemePalette& palette) {
    const DocumentTab* tab = active_document_tab(documents);
    confirmation("Revert",
                 "Revert to the previously saved version of “{name}”? Changes since then can't "
                 "be undone afterwards.",
                 file_name_of(tab ? session_of(documents, tab->document_id) : nullptr), palette);
    revert_footer(outcome);
}

void overwrite_changed_body(const Documents& documents, const Requests& requests,
                            DialogOutcome& outcome, const ThemePalette& palette) {
    // Without a pending save there is no session either; the card then falls through to the
    // changed-file text with an empty name.
    const engine::Session* session =
        requests.pending_save ? session_of(documents, requests.pending_save->document) : nullptr;
    // The signed case comes first and returns, so a save marked signed_layout shows this question
    // even if the file also changed on disk.
    if (requests.pending_save && requests.pending_save->signed_layout) {
        const std::optional<std::string> note =
            session ? engine::signed_layout_save_note(*session) : std::nullopt;
        card_text(tr("Save this signed form?"), semibold_font(18.0f), palette.text_primary);
        vertical_gap(8.0f);
        card_text(
            fill_placeholders(tr("“{name}” is signed. {note}."),
                              {{"name", file_name_of(session)}, {"note", tr(note.value_or(""))}}),
            FontId{}, palette.text_primary);
        vertical_gap(12.0f);
        overwrite_changed_footer(outcome);
        return;
    }
    confirmation("Save over the changed file?",
                 "“{name}” changed on disk after it was opened or last saved. Saving now "
                 "replaces that newer version with this one.",
                 file_name_of(session), palette);
    overwrite_changed_footer(outcome);
}

}  // namespace ts::ui
