#include "ui/editing/apply_edit.hpp"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/edit_history.hpp"
#include "engine/history_label.hpp"
#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"
#include "ui/app/notice.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/editing/text_box_commit.hpp"
#include "ui/forms/field_draft.hpp"
#include "ui/i18n/labels.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

// Shapes just drawn stay painted while their comment is added; any other
// edit (or a refusal, for the shapes not yet added) makes them stale.
void settle_drawn_shapes(DocumentTab& tab, const engine::DocumentEdit& edit, bool applied) {
    std::vector<DrawnShape>& shapes = tab.comment_layer.recent_shapes;
    if (!applied) {
        std::erase_if(shapes, [](const DrawnShape& s) { return !s.applied; });
    } else if (edit.as<engine::edits::AddComment>()) {
        for (DrawnShape& s : shapes) s.applied = true;
    } else {
        shapes.clear();
    }
}

std::vector<std::uint64_t> consecutive(std::uint64_t first, std::uint64_t count) {
    std::vector<std::uint64_t> pages(count);
    for (std::uint64_t i = 0; i < count; ++i) pages[i] = first + i;
    return pages;
}

std::uint64_t distinct_count(const engine::Pages& pages) {
    return std::set<std::uint64_t>(pages.begin(), pages.end()).size();
}

// The selection follows pages that moved, were inserted or copied.
void select_after_page_edit(DocumentTab& tab, const engine::DocumentEdit& edit) {
    const std::uint64_t count = tab.view.page_count;
    if (edit.as<engine::edits::DeletePages>()) {
        tab.selected_pages.clear();
    } else if (const auto* move = edit.as<engine::edits::MovePages>()) {
        const std::uint64_t n = std::min(distinct_count(move->pages), count);
        const std::vector<std::uint64_t> pages = consecutive(std::min(move->to, count - n), n);
        set_page_selection(tab, pages);
    } else if (const auto* blank = edit.as<engine::edits::InsertBlankPage>()) {
        if (count == 0) return;
        const std::uint64_t page = std::min(blank->at, count - 1);
        set_page_selection(tab, std::span(&page, 1));
    } else if (const auto* copy = edit.as<engine::edits::DuplicatePages>()) {
        if (!copy->insert_at) return;
        const std::uint64_t n = std::min(distinct_count(copy->pages), count);
        const std::vector<std::uint64_t> pages =
            consecutive(std::min(*copy->insert_at, count - n), n);
        set_page_selection(tab, pages);
    } else if (edit.as<engine::edits::DeleteComment>()) {
        tab.comments_panel.selected.reset();
    }
}

}  // namespace

std::string tr_step_label(const engine::HistoryLabel& label) {
    return tr_history_label(label.template_text, label.value);
}

std::string refused_edit_text(const engine::DocumentEdit& edit, const std::string& engine_text) {
    if (!edit.as<engine::edits::MoveObjects>()) return engine_text;
    // The engine's reason may carry its context in front.
    if (engine_text.ends_with("text used as a clipping path cannot be moved in a group"))
        return std::string(tr("Text used as a clipping path cannot be moved with this selection."));
    if (engine_text.ends_with("vertical text cannot be moved in a group"))
        return std::string(tr("Vertical text cannot be moved with this selection."));
    return std::string(
        tr("These objects could not be moved. Select them again and try a smaller move."));
}

bool apply_edit(App& app, const engine::DocumentEdit& edit) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return false;
    const std::size_t index = *app.active_tab;
    const DocumentId id = app.tabs[index].document_id;
    const engine::HistoryLabel label = engine::history_label(edit);
    const auto applied = engine::apply_to_document(app.engine, id, edit);
    DocumentTab& tab = app.tabs[index];
    settle_drawn_shapes(tab, edit, applied.has_value());
    if (!applied) {
        set_status_message(app, "{label} failed: {e}",
                           {{"label", tr_step_label(label)},
                            {"e", refused_edit_text(edit, applied.error().message())}});
        return false;
    }
    const engine::Session* session = session_of(app, id);
    if (!session) return true;
    refresh_tab_after_edit(tab, session_pages(*session));
    select_after_page_edit(tab, edit);
    return true;
}

const forms::FormField* find_field_by_name(std::string_view name,
                                           std::span<const forms::FormField> fields) {
    const auto found = std::ranges::find(fields, name, &forms::FormField::name);
    return found == fields.end() ? nullptr : &*found;
}

bool apply_pending_edit(App& app, std::size_t tab_index) {
    if (tab_index >= app.tabs.size() || app.active_tab != tab_index) return true;
    DocumentTab& tab = app.tabs[tab_index];
    std::optional<engine::DocumentEdit> edit = std::exchange(tab.pending_edit, std::nullopt);
    std::optional<FieldDraft> staged = std::exchange(tab.last_committed_draft, std::nullopt);
    if (!edit) return true;
    const auto* fill = edit->as<engine::edits::FillField>();
    const bool same_field = fill && staged && staged->field_name == fill->name;
    const bool applied = apply_edit(app, *edit);
    DocumentTab& after = app.tabs[tab_index];
    if (applied && same_field && after.field_draft && after.field_draft->field_name == fill->name) {
        // The editor still open on the field now compares with the stored value.
        if (const engine::Session* session = session_of(app, after.document_id)) {
            if (const forms::FormField* field =
                    find_field_by_name(fill->name, *session->form_fields))
                after.field_draft->values_at_open = field->value;
        }
    }
    if (!applied && same_field) after.field_draft = std::move(staged);
    return applied;
}

bool commit_pending_text_edit(App& app) {
    if (!app.active_tab) return true;
    if (!apply_pending_edit(app, *app.active_tab)) return false;
    DocumentTab* tab = active_document_tab(app);
    if (!tab) return true;
    if (tab->added_text.draft) {
        if (!commit_text_box(app, *app.active_tab)) return false;
        tab = active_document_tab(app);
    }
    const engine::Session* session = session_of(app, tab->document_id);
    if (!tab->field_draft || !session) return true;
    auto edit = field_fill_edit(*tab->field_draft, *session->form_fields);
    if (!edit) return true;
    FieldDraft typed = *std::exchange(tab->field_draft, std::nullopt);
    if (apply_edit(app, *edit)) return true;
    // The typed text stays open for correction.
    active_document_tab(app)->field_draft = std::move(typed);
    return false;
}

bool commit_pending_edits(App& app, DocumentId document) {
    const std::optional<std::size_t> tab = tab_of_document(app, document);
    if (!tab) return true;
    const DocumentTab& shown = app.tabs[*tab];
    if (!shown.pending_edit && !shown.added_text.draft && !shown.field_draft) return true;
    app.active_tab = *tab;
    return commit_pending_text_edit(app);
}

}  // namespace ts::ui
