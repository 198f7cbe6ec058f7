/*
 * Both commands act on the active tab and do nothing without its session; one fills a dialog's
 * state and requests the dialog, the other sends an edit through `apply_edit`.
 */
#include "ui/a11y_ui/tag_commands.hpp"

#include "a11y/figures.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/editing/apply_edit.hpp"

namespace ts::ui {

void add_alternate_text(const Documents& documents, PropertyDialogStates& dialogs,
                        Requests& requests) {
    const DocumentTab* tab = active_document_tab(documents);
    const engine::Session* session = tab ? session_of(documents, tab->document_id) : nullptr;
    if (!session) return;
    AltTextState state;
    state.active = true;
    state.document = tab->document_id;
    state.edit_counter = session->edit_count;
    if (session->document) state.figures = a11y::collect_figure_tags(*session->document);
    // `alt_texts` and `decorative` run parallel to `figures`, one entry each at the same index; a
    // figure without alternate text starts as an empty string.
    state.alt_texts.reserve(state.figures.size());
    for (const a11y::FigureTag& figure : state.figures)
        state.alt_texts.push_back(figure.alt.value_or(""));
    state.decorative.assign(state.figures.size(), false);
    // Replaced whole, so texts typed but not saved don't survive a second opening.
    dialogs.alt_text = std::move(state);
    requests.dialog = DialogKind{Dialog::AltText, 0};
}

void tag_form_fields_command(const EditScope& scope) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab || !session_of(scope.documents, tab->document_id)) return;
    apply_edit(scope, engine::edits::TagFormFields{});
    // Shown whether or not the edit applied: the notice says why not.
    show_side_panel(scope.workspace, kTagsPanel);
}

}  // namespace ts::ui
