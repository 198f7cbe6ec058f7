/*
 * Turns a tab's open text box draft into one edit and reports whether the tab is free of a draft
 * afterwards. The characters are checked first, then a new box gets its height, and
 * take_text_run_edit builds the edit from the items the document holds now.
 */
#include "ui/editing/text_box_commit.hpp"

#include <algorithm>

#include "edit/added_items.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/editing/added_text.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/undrawable_text.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The box grows downward from its top edge to hold every line.
void fit_height(TextBoxSpec& spec) {
    // A final newline counts as one more line. With rect {10, 70, 190, 90}, size 12 and two lines,
    // the top is 90 and the new bottom 90 - 2 * 12 * 1.25 - 4 = 56.
    const auto lines = 1 + std::count(spec.text.begin(), spec.text.end(), '\n');
    const double top = std::max(spec.rect[1], spec.rect[3]);
    spec.rect[3] = top;
    spec.rect[1] = top - static_cast<double>(lines) * spec.size * 1.25 - 4.0;
}

}  // namespace

bool commit_text_box(const EditScope& scope, std::size_t tab_index) {
    if (tab_index >= scope.documents.tabs.size()) return true;
    AddedTextState& state =
        tool_record<EditingTabRecord>(scope.documents.tabs[tab_index]).added_text;
    if (!state.draft) return true;
    const engine::Session* session =
        session_of(scope.documents, scope.documents.tabs[tab_index].document_id);
    // Without a document nothing can be written, so the draft is dropped and counts as finished.
    if (!session || !session->document) {
        state.draft.reset();
        return true;
    }
    scope.documents.active_tab = tab_index;
    if (const auto c = first_undrawable_char(*state.draft, state.undrawable_cache)) {
        state.warning = undrawable_char_notice(*c);
        go_to_page(scope.documents.tabs[tab_index].view, state.draft->page);
        set_notice_text(scope.notice, *state.warning);
        return false;
    }
    if (!state.draft->existing) fit_height(state.draft->spec);
    // Copied after the height fit and before take_text_run_edit can empty the draft, so a refusal
    // below can bring it back.
    const TextBoxDraft open = *state.draft;
    const std::vector<edit::AddedItem> items = edit::added_items(*session->document);
    const auto edit = take_text_run_edit(state, items, session->edit_count);
    if (state.draft) {
        // The box changed under the draft: say so also where the box isn't seen.
        if (state.warning) set_notice_text(scope.notice, *state.warning);
        return false;
    }
    // Having no edit to make also counts as finished.
    if (!edit || apply_edit(scope, *edit)) return true;
    // The engine refused (its notice says why): the typed text stays.
    AddedTextState& after =
        tool_record<EditingTabRecord>(scope.documents.tabs[tab_index]).added_text;
    after.draft = open;
    after.item_to_select.reset();
    return false;
}

}  // namespace ts::ui
