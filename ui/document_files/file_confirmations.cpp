/*
 * Draws the Revert and save-over questions and carries out their answers. A body draws the text
 * and its footer, which writes the clicked button into the files area's answer and asks the frame
 * to close; the outcome step then takes that answer and starts the reload or save. The save in
 * question waits in requests.pending_save, which the two save functions empty before they go on.
 * The dialog table ties these steps together, and the bodies take plain arguments in place of the
 * whole scope.
 */
#include "ui/document_files/file_confirmations.hpp"

#include <string>
#include <utility>

#include "engine/session_as_read.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/document_files/files_area.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

// A null session gives an empty name, so a dialog whose document has gone can still be drawn.
std::string file_name_of(const engine::Session* session) {
    return session != nullptr ? session->file_name : std::string();
}

// Title and message are keys for tr, and the name is filled in after translation, so the {name}
// placeholder has to survive in the translated text.
void confirmation(std::string_view title, std::string_view message, std::string name,
                  const ThemePalette& palette) {
    card_text(tr(title), semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
    card_text(fill_placeholders(tr(message), {{"name", std::move(name)}}), FontId{},
              palette.text_primary);
    vertical_gap(12.0f);
}

void revert_dialog(FilesArea& files, const AreaScope& scope, DialogFrame& frame,
                   ShellContext& context) {
    revert_dialog_body(scope.documents, files.confirmation, frame, theme_palette(context.imgui()));
}

void overwrite_changed_dialog(FilesArea& files, const AreaScope& scope, DialogFrame& frame,
                              ShellContext& context) {
    overwrite_changed_body(scope.documents, scope.requests, files.confirmation, frame,
                           theme_palette(context.imgui()));
}

// The exchange clears the record while reading it, so a click is acted on once and cannot answer a
// later dialog.
void revert_outcome(FilesArea& files, const AreaScope& scope, DialogFrame&) {
    if (std::exchange(files.confirmation, {}).revert) revert_to_saved(files.reloads, scope);
}

// The answer is copied out and cleared before either save starts. The footer sets at most one of
// the two flags; with Cancel both are false and the pending save is left for the closing step.
void overwrite_changed_outcome(FilesArea& files, const AreaScope& scope, DialogFrame&) {
    const FileConfirmationAnswer answer = std::exchange(files.confirmation, {});
    if (answer.save_over) save_pending_anyway(files, scope);
    if (answer.save_as) save_pending_elsewhere(files, scope);
}

// Cancel, Escape or a click beside it: the save and what waited for it are
// dropped.
void overwrite_changed_closed(FilesArea&, const AreaScope& scope) {
    // A pending save is kept when the dialog now requested is this same question, because that
    // dialog still needs it. With no dialog, or another kind, it is dropped together with its
    // on_saved.
    if (!scope.requests.dialog || scope.requests.dialog->kind != Dialog::OverwriteChanged)
        scope.requests.pending_save.reset();
}

constexpr DialogEntry<FilesArea> kFileConfirmationDialogs[] = {
    {.kind = Dialog::Revert, .draw = revert_dialog, .before_close = revert_outcome},
    {.kind = Dialog::OverwriteChanged,
     .draw = overwrite_changed_dialog,
     .before_close = overwrite_changed_outcome,
     .after_close = overwrite_changed_closed},
};

}  // namespace

// Without a click the answer stays as it is. A click on either button closes the dialog, and index
// 0 in the button array means Revert, so the comparison depends on the array's order.
void revert_footer(FileConfirmationAnswer& answer, DialogFrame& frame) {
    const std::string revert(tr("Revert")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{revert, true}, {cancel, false}};
    if (const auto clicked = right_to_left_buttons(buttons)) {
        answer.revert = *clicked == 0;
        frame.close_requested = true;
    }
}

void overwrite_changed_footer(FileConfirmationAnswer& answer, DialogFrame& frame) {
    const std::string anyway(tr("Save anyway")), save_as(tr("Save as…")), cancel(tr("Cancel"));
    const RowButton buttons[] = {{anyway, true}, {save_as, false}, {cancel, false}};
    if (const auto clicked = right_to_left_buttons(buttons)) {
        // The indexes follow the button array: a click on 1 sets save_as and clears save_over, and
        // a click on 2, Cancel, clears both.
        answer.save_over = *clicked == 0;
        answer.save_as = *clicked == 1;
        frame.close_requested = true;
    }
}

void revert_dialog_body(const Documents& documents, FileConfirmationAnswer& answer,
                        DialogFrame& frame, const ThemePalette& palette) {
    // The name is that of the active tab's document at drawing time; without a tab or a session it
    // is empty.
    const DocumentTab* tab = active_document_tab(documents);
    confirmation("Revert",
                 "Revert to the previously saved version of “{name}”? Changes since then can't "
                 "be undone afterwards.",
                 file_name_of(tab ? session_of(documents, tab->document_id) : nullptr), palette);
    revert_footer(answer, frame);
}

void overwrite_changed_body(const Documents& documents, const Requests& requests,
                            FileConfirmationAnswer& answer, DialogFrame& frame,
                            const ThemePalette& palette) {
    // Looked up by the pending save's document, not the active tab, since the question concerns
    // the document being saved.
    const engine::Session* session =
        requests.pending_save ? session_of(documents, requests.pending_save->document) : nullptr;
    // The same dialog asks two questions. A pending save marked signed_layout gets the signed-form
    // text with the engine's note; other saves get the text about a file changed on disk. Both
    // share one footer, so the answers are handled alike.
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
        overwrite_changed_footer(answer, frame);
        return;
    }
    confirmation("Save over the changed file?",
                 "“{name}” changed on disk after it was opened or last saved. Saving now "
                 "replaces that newer version with this one.",
                 file_name_of(session), palette);
    overwrite_changed_footer(answer, frame);
}

// Emptying the request before calling save_tab matters: if that call stores a new pending save, it
// is not wiped afterwards. The path, the save_as flag and on_saved are passed on as they were when
// the question was raised.
void save_pending_anyway(FilesArea& files, const AreaScope& scope) {
    std::optional<PendingSave> pending = std::exchange(scope.requests.pending_save, std::nullopt);
    if (!pending) return;
    save_tab(files.saves, scope, pending->document, pending->path, pending->save_as,
             std::move(pending->on_saved), pending->signed_layout);
}

void save_pending_elsewhere(FilesArea& files, const AreaScope& scope) {
    std::optional<PendingSave> pending = std::exchange(scope.requests.pending_save, std::nullopt);
    // The pending save is already out of the requests, so returning here, or at the check below,
    // drops it and its on_saved does not run from here.
    if (!pending || !tab_of_document(scope.documents, pending->document)) return;
    // Edits still being typed are committed first so that they are part of the saved file. The
    // session is looked up after the commit, and the save is given up if either step fails.
    if (!commit_pending_edits(scope.edit_scope(), pending->document) ||
        !session_of(scope.documents, pending->document))
        return;
    save_to_chosen_path(files.saves, scope, pending->document, true,
                        std::move(pending->on_saved));
}

std::span<const DialogEntry<FilesArea>> file_confirmation_dialogs() {
    return kFileConfirmationDialogs;
}

}  // namespace ts::ui
