#include "ui/editing/apply_edit.hpp"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "annot/comment_list.hpp"
#include "base/log.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/line_breaking.hpp"
#include "engine/edit_history.hpp"
#include "engine/history_label.hpp"
#include "ui/canvas/comment_kind.hpp"
#include "ui/canvas/comment_threads.hpp"
#include "ui/canvas/document_view.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/field_draft.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/editing/added_text.hpp"
#include "ui/editing/edit_copies.hpp"
#include "ui/editing/edit_follow_up_record.hpp"
#include "ui/editing/edit_redraw.hpp"
#include "ui/editing/editing_state.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/fill_sign_items.hpp"
#include "ui/editing/region_editor.hpp"
#include "ui/editing/text_box_commit.hpp"
#include "ui/editing/undrawable_text.hpp"
#include "ui/i18n/composed_labels.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/open_worker/signature_checks.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// An edit that did not happen (refused, cancelled, or dropped with the
// cancelled one it was asked for after): the comment tools follow, and the
// tool's one use did not happen: it stays, and a later edit of another kind
// does not give it up.
void settle_unapplied_edit(const EditScope& scope, DocumentTab& tab) {
    if (scope.comment_follow_ups.edit_not_applied) scope.comment_follow_ups.edit_not_applied(tab);
    tool_record<EditFollowUpRecord>(tab).one_shot_tool = false;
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
        select_new_pages(tab, pages);
    } else if (const auto* blank = edit.as<engine::edits::InsertBlankPage>()) {
        if (count == 0) return;
        const std::uint64_t page = std::min(blank->at, count - 1);
        select_new_pages(tab, std::span(&page, 1));
    } else if (const auto* copy = edit.as<engine::edits::DuplicatePages>()) {
        if (!copy->insert_at) return;
        const std::uint64_t n = std::min(distinct_count(copy->pages), count);
        const std::vector<std::uint64_t> pages =
            consecutive(std::min(*copy->insert_at, count - n), n);
        select_new_pages(tab, pages);
    } else if (edit.as<engine::edits::DeleteComment>()) {
        tab.comment_selection.selected.reset();
    }
}

// The newest comment of the page that replies to no other (the one an add
// appended to the page's list), found in the tab's comment records, which
// the panel reads next.
std::optional<CommentKey> newest_top_comment(DocumentTab& tab, const engine::Session& session,
                                             std::uint64_t page) {
    std::optional<CommentKey> newest;
    for (const annot::CommentRecord& c : refresh_comment_records(tab.comment_reading, &session)) {
        if (c.page != page || c.in_reply_to) continue;
        if (!newest || c.index > newest->second) newest = CommentKey{c.page, c.index};
    }
    return newest;
}

// A comment just added becomes the selected one; a drawing made while the
// drawing tool stays in use selects nothing, so the next stroke can follow.
void select_added_comment(const EditScope& scope, DocumentTab& tab,
                          const engine::edits::AddComment& add, const engine::Session& session) {
    CommentSelection& selection = tab.comment_selection;
    const bool drawing = std::holds_alternative<annot::kinds::Drawing>(add.comment.kind);
    const PageTool drawing_tool{PageToolKind::Comment,
                                static_cast<std::uint8_t>(CommentKind::Drawing)};
    if (drawing && scope.workspace.page_tool == drawing_tool) {
        selection.selected.reset();
        return;
    }
    selection.selected = newest_top_comment(tab, session, add.comment.page);
    selection.reveal_selected = true;
    // A highlight made without a note opens its card's note field, empty,
    // unless a note is being typed there already.
    const auto* markup = std::get_if<annot::kinds::TextMarkup>(&add.comment.kind);
    const bool bare_highlight =
        markup && markup->style == annot::MarkupStyle::Highlight && add.comment.contents.empty();
    const bool typing = selection.edit_target && selection.edit_target->text &&
                        !selection.edit_target->text->empty();
    if (selection.selected && bare_highlight && !typing)
        selection.edit_target =
            CommentEditTarget{selection.selected->first, selection.selected->second, "", false};
}

// Each filled-in field's value is shown over its widgets until the images of
// their pages are drawn again.
void mark_stale_field_values(PageCaches& caches, const std::set<std::string>& names,
                             std::span<const forms::FormField> fields) {
    for (const forms::FormField& field : fields) {
        if (!names.contains(field.name)) continue;
        for (const forms::FieldWidget& widget : field.widgets)
            if (widget.page) caches.stale_field_values.emplace(field.name, *widget.page);
    }
}

// Form-field edits redraw only the pages of the fields they changed, while
// the page list and the XFA layout (which redraws every page) stay as they
// were; every other edit that names no page redraws the whole tab.
void redraw_after_edit(DocumentTab& tab, const engine::DocumentEdit& edit, const EditBefore& before,
                       const engine::Session& session) {
    const std::uint64_t count = session_pages(session).size();
    const bool same_pages = count == before.page_count && count == tab.view.page_count;
    if (const std::optional<std::uint64_t> page = edited_page(edit);
        page && same_pages && *page < count) {
        invalidate_page(tab, *page);
        return;
    }
    if (is_field_edit(edit) && before.fields && same_pages && !before.xfa_layout &&
        !session.xfa_layout) {
        FieldChanges changes = changed_fields(*before.fields, *session.form_fields);
        for (const std::uint64_t page : changes.pages) {
            if (page < count) invalidate_page(tab, page);
        }
        mark_stale_field_values(tab.caches, changes.names, *session.form_fields);
        return;
    }
    refresh_tab_after_edit(tab, session_pages(session));
}

// A character the fonts the edit wrote with can't draw shows as "?"; the
// notice says so, in the field's words when a field's font lacks it.
void show_glyph_warning(const EditScope& scope, const engine::Session& session) {
    if (session.undrawn_widgets.empty()) return;
    const engine::UndrawnWidget& first = session.undrawn_widgets.front();
    std::string shown;
    base::append_utf8(shown, first.undrawn);
    const std::string code = code_point_text(first.undrawn);
    const std::vector<PlaceholderValue> values{{"c", shown}, {"code", code}};
    if (first.field_name) {
        set_status_message(scope.notice,
                           "This field's font can't draw \u201c{c}\u201d ({code}), so Tessolan "
                           "shows ? in its place. The value is saved, and other PDF viewers "
                           "redraw the field from it.",
                           values);
    } else {
        set_status_message(scope.notice,
                           "The fonts Tessolan writes with can't draw \u201c{c}\u201d ({code}), "
                           "so it shows as ? in every PDF viewer. The text is saved.",
                           values);
    }
}

// An import that set some values and not others says which fields refused
// theirs, so a partial import never reads as a whole one.
void show_refused_imports(const EditScope& scope, const engine::Session& session) {
    constexpr std::size_t kNamesShown = 5;
    const std::vector<std::string>& names = session.refused_imports;
    if (names.empty()) return;
    std::string shown;
    for (std::size_t i = 0; i < std::min(names.size(), kNamesShown); ++i) {
        if (i > 0) shown += ", ";
        shown += names[i];
    }
    if (names.size() <= kNamesShown) {
        set_status_message(scope.notice, "These fields refused their imported values: {names}",
                           {{"names", shown}});
    } else {
        set_status_message(scope.notice,
                           "These fields refused their imported values: {names} and {n} more",
                           {{"names", shown}, {"n", std::to_string(names.size() - kNamesShown)}});
    }
}

// What a detection that has ended found.
void show_detected_fields_notice(NoticeState& notice, std::size_t count) {
    if (count == 0) {
        set_notice_text(notice, std::string(tr("No form fields were detected")));
    } else if (count == 1) {
        set_notice_text(notice, std::string(tr("Detected 1 form field")));
    } else {
        set_status_message(notice, "Detected {n} form fields", {{"n", std::to_string(count)}});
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

namespace {

bool refuse_edit(const EditScope& scope, DocumentTab& tab, const engine::DocumentEdit& edit,
                 const engine::HistoryLabel& label, const engine::EngineError& error) {
    settle_unapplied_edit(scope, tab);
    const engine::Session* session = session_of(scope.documents, tab.document_id);
    base::logf(base::LogLevel::info, "tessolan::edit", "{} refused in {}: {}", label.text,
               session ? session->file_name : std::string("an unknown document"), error.message());
    // Field detection is a command of its own, not a step the user took:
    // its failure is the engine's text alone.
    if (edit.as<engine::edits::DetectFormFields>()) {
        set_notice_display(scope.notice, error);
        return false;
    }
    set_status_message(
        scope.notice, "{label} failed: {e}",
        {{"label", tr_step_label(label)}, {"e", refused_edit_text(edit, error.message())}});
    return false;
}

// The steps after an edit that has ended on its worker: the engine makes it
// the document's step, and the tab follows what it changed.
bool land_edit(const EditScope& scope, RunningEdit& running) {
    const engine::DocumentId id = running.document;
    const std::size_t detected = running.work->prepared->context.detected_fields.size();
    const auto applied =
        engine::finish_prepared_edit(scope.documents.engine, std::move(*running.work->prepared),
                                     engine::SignatureRecheck::Later);
    // The check the finish left (an XFA form's, one the run left while the
    // earlier check was pending, one after a trust change, a rolled back
    // step's) runs on the check thread.
    hand_over_signature_check(scope, id);
    const std::optional<std::size_t> index = tab_of_document(scope.documents, id);
    if (!index) return applied.has_value();
    DocumentTab& tab = scope.documents.tabs[*index];
    const engine::DocumentEdit& edit = *running.edit;
    if (!applied) return refuse_edit(scope, tab, edit, running.label, applied.error());
    if (scope.comment_follow_ups.edit_applied) scope.comment_follow_ups.edit_applied(tab, edit);
    const engine::Session* session = session_of(scope.documents, id);
    if (!session) return true;
    std::optional<AddedItemEdit>& item_edit = tool_record<EditingTabRecord>(tab).added_item_edit;
    if (scope.shell) {
        ShellTextures textures(*scope.shell);
        settle_added_item_edit(item_edit, edit, session->edit_count, &textures);
    } else {
        settle_added_item_edit(item_edit, edit, session->edit_count, nullptr);
    }
    redraw_after_edit(tab, edit, running.before, *session);
    select_after_page_edit(tab, edit);
    if (const auto* add = edit.as<engine::edits::AddComment>())
        select_added_comment(scope, tab, *add, *session);
    if (std::exchange(tool_record<EditFollowUpRecord>(tab).one_shot_tool, false) &&
        !scope.keep_tool_selected)
        scope.workspace.page_tool = PageTool::Select;
    show_glyph_warning(scope, *session);
    show_refused_imports(scope, *session);
    if (edit.as<engine::edits::DetectFormFields>())
        show_detected_fields_notice(scope.notice, detected);
    // What the document's scripts asked for while the edit ran.
    if (scope.script_effects)
        scope.script_effects(id, engine::take_script_requests(scope.documents.engine, id));
    return true;
}

// What waited for an edit, in order; once a step or a queued edit starts
// another edit, the rest wait for that one.
void run_waiting_steps(const EditScope& scope, std::vector<WaitingStep> steps) {
    for (auto step = steps.begin(); step != steps.end(); ++step) {
        if (scope.editing.running_edit) {
            std::vector<WaitingStep>& next = scope.editing.running_edit->waiting;
            next.insert(next.begin(), std::make_move_iterator(step),
                        std::make_move_iterator(steps.end()));
            return;
        }
        step->run(scope);
    }
}

bool finish_edit(const EditScope& scope, RunningEdit& running) {
    const bool applied =
        running.work->step ? land_step(scope, *running.work->step) : land_edit(scope, running);
    if (applied && running.landed) running.landed(scope);
    run_waiting_steps(scope, std::move(running.waiting));
    return applied;
}

std::function<void()> repaint_from_worker(const EditScope& scope) {
    if (!scope.shell) return {};
    return repaint_from_worker(scope.shell);
}

// Finishes the edit if it ends within `wait`; else the frame goes on, and
// the frame that finds it ended finishes it.
bool finish_within(const EditScope& scope, RunningEdit running,
                   std::optional<std::chrono::milliseconds> wait) {
    if (wait_for_edit(running, wait)) return finish_edit(scope, running);
    scope.editing.running_edit = std::move(running);
    return true;
}

// Prepares the edit on the document as it is now and starts it. A document
// closed meanwhile takes nothing.
bool start_edit(const EditScope& scope, DocumentId id, const engine::DocumentEdit& edit,
                EditStep landed, std::optional<std::chrono::milliseconds> wait) {
    const std::optional<std::size_t> index = tab_of_document(scope.documents, id);
    if (!index) return false;
    if (refused_while_replaced(scope, id)) {
        settle_unapplied_edit(scope, scope.documents.tabs[*index]);
        return false;
    }
    EditBefore before;
    if (const engine::Session* session = session_of(scope.documents, id)) {
        before = {session->form_fields, session_pages(*session).size(),
                  session->xfa_layout.has_value()};
    }
    auto prepared = engine::prepare_edit(scope.documents.engine, id, clone_document_edit(edit));
    if (!prepared) {
        return refuse_edit(scope, scope.documents.tabs[*index], edit, engine::history_label(edit),
                           prepared.error());
    }
    RunningEdit running = start_running_edit(id, clone_document_edit(edit), std::move(*prepared),
                                             repaint_from_worker(scope));
    running.before = std::move(before);
    running.landed = std::move(landed);
    return finish_within(scope, std::move(running), wait);
}

// The progress box's Cancel, or Escape: what was asked for after the edit
// was asked for on top of it, so the edits queued behind it go with it.
void cancel_edit(const EditScope& scope) {
    RunningEdit& running = *scope.editing.running_edit;
    const auto forget = [&scope](DocumentId document) {
        if (const auto index = tab_of_document(scope.documents, document))
            settle_unapplied_edit(scope, scope.documents.tabs[*index]);
    };
    forget(running.document);
    std::uint64_t dropped = 0;
    for (const WaitingStep& waiting : running.waiting) {
        if (!waiting.queued_edit) continue;
        forget(*waiting.queued_edit);
        ++dropped;
    }
    const std::string label = tr_step_label(running.label);
    cancel_running_edit(scope.editing.cancelled_edits, std::move(running));
    scope.editing.running_edit.reset();
    if (dropped == 0) {
        set_status_message(scope.notice, "{label} was cancelled; the document is unchanged",
                           {{"label", label}});
        return;
    }
    const std::string text =
        plural(dropped,
               "{label} was cancelled, with the {n} change asked for after it; the document is "
               "unchanged",
               "{label} was cancelled, with the {n} changes asked for after it; the document is "
               "unchanged");
    set_notice_text(scope.notice, fill_placeholders(text, {{"label", label}}));
}

}  // namespace

bool refused_while_replaced(const EditScope& scope, engine::DocumentId document) {
    const auto listed = [document](const std::vector<engine::DocumentId>& documents) {
        return std::ranges::find(documents, document) != documents.end();
    };
    std::string_view refusal;
    if (document == scope.document_being_signed)
        refusal = "This document can't be changed while it is being signed.";
    else if (listed(scope.documents_being_saved))
        refusal = "This document can't be changed while it is being saved.";
    else if (listed(scope.documents_being_reloaded))
        refusal = "This document can't be changed while it is being reloaded.";
    else
        return false;
    set_notice_text(scope.notice, std::string(tr(refusal)));
    return true;
}

bool apply_edit(const EditScope& scope, const engine::DocumentEdit& edit, EditStep landed) {
    if (!scope.documents.active_tab || *scope.documents.active_tab >= scope.documents.tabs.size())
        return false;
    return apply_document_edit(scope, scope.documents.tabs[*scope.documents.active_tab].document_id,
                               edit, std::move(landed));
}

bool apply_document_edit(const EditScope& scope, DocumentId document,
                         const engine::DocumentEdit& edit, EditStep landed) {
    const std::optional<std::size_t> index = tab_of_document(scope.documents, document);
    if (!index) return false;
    if (refused_while_replaced(scope, document)) {
        settle_unapplied_edit(scope, scope.documents.tabs[*index]);
        return false;
    }
    if (!waits_behind_running_edit(scope))
        return start_edit(scope, document, edit, std::move(landed), scope.editing.edit_frame_wait);
    queue_behind_running_edit(
        scope, document,
        [document, edit = clone_document_edit(edit), landed = std::move(landed)](
            const EditScope& turn) { start_edit(turn, document, edit, landed, kQueuedEditWait); });
    return true;
}

bool waits_behind_running_edit(const EditScope& scope) {
    if (!scope.editing.running_edit) return false;
    if (scope.editing.edit_frame_wait) return true;
    settle_running_edit(scope);
    return false;
}

void queue_behind_running_edit(const EditScope& scope, DocumentId document, EditStep start) {
    scope.editing.running_edit->waiting.push_back({std::move(start), document});
}

void run_step(const EditScope& scope, engine::PreparedStep prepared,
              std::optional<std::chrono::milliseconds> wait) {
    finish_within(scope, start_running_step(std::move(prepared), repaint_from_worker(scope)), wait);
}

void poll_running_edit(const EditScope& scope) {
    reap_cancelled_edits(scope.editing.cancelled_edits);
    if (!scope.editing.running_edit) return;
    RunningEdit& running = *scope.editing.running_edit;
    const bool cancel =
        !running.work->step && (running.work->cancel_button.cancel_requested ||
                                (running_edit_notice(running, std::chrono::steady_clock::now()) &&
                                 named_key_pressed(ImGuiKey_Escape)));
    if (cancel) return cancel_edit(scope);
    if (wait_for_edit(running, std::chrono::milliseconds(0))) {
        RunningEdit ended = std::move(running);
        scope.editing.running_edit.reset();
        finish_edit(scope, ended);
        return;
    }
    if (scope.shell) {
        const auto shown_at = running.started + kEditProgressDelay;
        const auto now = std::chrono::steady_clock::now();
        scope.shell->request_repaint_after(
            now < shown_at ? std::chrono::duration<double>(shown_at - now).count() : 0.1);
    }
}

void settle_running_edit(const EditScope& scope) {
    // A queued edit, or a step run at an edit's end, may start the next
    // edit: that one is waited for too.
    while (scope.editing.running_edit) {
        RunningEdit running = std::move(*scope.editing.running_edit);
        scope.editing.running_edit.reset();
        wait_for_edit(running, std::nullopt);
        finish_edit(scope, running);
    }
}

EditStep select_inserted_pages(DocumentId document, std::uint64_t first, std::uint64_t end) {
    return [=](const EditScope& scope) {
        const std::optional<std::size_t> index = tab_of_document(scope.documents, document);
        if (!index) return;
        DocumentTab& tab = scope.documents.tabs[*index];
        const std::uint64_t last = std::min(end, tab.view.page_count);
        select_new_pages(tab, consecutive(first, last > first ? last - first : 0));
    };
}

void after_running_edit(const EditScope& scope, EditStep step) {
    if (scope.editing.running_edit) {
        scope.editing.running_edit->waiting.push_back({std::move(step), std::nullopt});
        return;
    }
    step(scope);
}

namespace {

// The commit path, and a typed value that a refusal hands back for
// correction, act on the document as their edits leave it: while one of
// these lives, apply_edit waits for each edit to end.
class EditsWaitedFor {
  public:
    explicit EditsWaitedFor(const EditScope& scope)
        : editing_(scope.editing),
          saved_(std::exchange(scope.editing.edit_frame_wait, std::nullopt)) {
        settle_running_edit(scope);
    }
    ~EditsWaitedFor() { editing_.edit_frame_wait = saved_; }
    EditsWaitedFor(const EditsWaitedFor&) = delete;
    EditsWaitedFor& operator=(const EditsWaitedFor&) = delete;

  private:
    Editing& editing_;
    std::optional<std::chrono::milliseconds> saved_;
};

}  // namespace

const forms::FormField* find_field_by_name(std::string_view name,
                                           std::span<const forms::FormField> fields) {
    const auto found = std::ranges::find(fields, name, &forms::FormField::name);
    return found == fields.end() ? nullptr : &*found;
}

bool apply_pending_edit(const EditScope& scope, std::size_t tab_index) {
    if (tab_index >= scope.documents.tabs.size() || scope.documents.active_tab != tab_index)
        return true;
    if (!scope.documents.tabs[tab_index].pending_edit) return true;
    const EditsWaitedFor waited(scope);
    DocumentTab& tab = scope.documents.tabs[tab_index];
    std::optional<engine::DocumentEdit> edit = std::exchange(tab.pending_edit, std::nullopt);
    if (!edit) return true;
    std::optional<FieldDraft> staged = std::exchange(tab.last_committed_draft, std::nullopt);
    const auto* fill = edit->as<engine::edits::FillField>();
    const bool same_field = fill && staged && staged->field_name == fill->name;
    const bool applied = apply_edit(scope, *edit);
    DocumentTab& after = scope.documents.tabs[tab_index];
    const engine::Session* session = session_of(scope.documents, after.document_id);
    if (applied && same_field && after.field_draft && after.field_draft->keep_open &&
        after.field_draft->field_name == fill->name && session) {
        // The editor still open on the field now compares with the stored value.
        if (const forms::FormField* field = find_field_by_name(fill->name, *session->form_fields))
            after.field_draft->values_at_open = field->value;
    }
    if (!applied && same_field) {
        after.field_draft = std::move(staged);
        after.field_draft->keep_open = true;
    }
    return applied;
}

bool commit_pending_text_edit(const EditScope& scope) {
    const EditsWaitedFor waited(scope);
    if (!scope.documents.active_tab) return true;
    if (!apply_pending_edit(scope, *scope.documents.active_tab)) return false;
    DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return true;
    if (tool_record<EditingTabRecord>(*tab).added_text.draft) {
        if (!commit_text_box(scope, *scope.documents.active_tab)) return false;
        tab = active_document_tab(scope.documents);
    }
    if (!commit_region_edit(scope, *scope.documents.active_tab)) return false;
    tab = active_document_tab(scope.documents);
    const engine::Session* session = session_of(scope.documents, tab->document_id);
    if (!tab->field_draft || !session) return true;
    FieldDraft typed = clone_text_edit_draft(*tab->field_draft);
    auto edit = field_fill_edit(typed, *session->form_fields);
    if (!edit) return true;
    tab->field_draft.reset();
    if (apply_edit(scope, *edit)) return true;
    // The typed text stays open for correction.
    typed.keep_open = true;
    active_document_tab(scope.documents)->field_draft = std::move(typed);
    return false;
}

bool text_box_draft_unsaved(const DocumentTab& tab) {
    const std::optional<TextBoxDraft>& draft = tool_record<EditingTabRecord>(tab).added_text.draft;
    if (!draft) return false;
    if (edit::first_undrawable_added_text_char(draft->spec.text)) return true;
    // A box typed into but not yet finished would be lost by a silent close.
    if (draft->existing) return !draft->opened_spec || !(draft->spec == *draft->opened_spec);
    return !trimmed_box_text(draft->spec.text).empty();
}

std::string trimmed_fill_sign_text(const FillSignInput& input) {
    return std::string(base::trim_white_space(input.text));
}

bool commit_pending_edits(const EditScope& scope, DocumentId document) {
    const EditsWaitedFor waited(scope);
    const std::optional<std::size_t> index = tab_of_document(scope.documents, document);
    if (!index) return true;
    const DocumentTab& tab = scope.documents.tabs[*index];
    const bool active = scope.documents.active_tab == *index;
    const EditingTabRecord& editing = tool_record<EditingTabRecord>(tab);
    const bool typed_paragraph = editing.text_edit && paragraph_changed(*editing.text_edit);
    if (!tab.pending_edit && !editing.added_text.draft && !tab.field_draft && !typed_paragraph) {
        if (!tab.fill_sign_input) return true;
        if (!active && trimmed_fill_sign_text(*tab.fill_sign_input).empty()) return true;
    }
    scope.documents.active_tab = *index;
    if (!commit_pending_text_edit(scope)) return false;
    DocumentTab& shown = scope.documents.tabs[*index];
    if (!shown.fill_sign_input) return true;
    const FillSignInput input = *shown.fill_sign_input;
    if (trimmed_fill_sign_text(input).empty()) {
        shown.fill_sign_input.reset();
        return true;
    }
    if (!apply_edit(scope, fill_item_for_page(shown.pages, scope.author, input))) return false;
    scope.documents.tabs[*index].fill_sign_input.reset();
    return true;
}

void hand_over_signature_check(const EditScope& scope, engine::DocumentId document) {
    if (const engine::Session* session = session_of(scope.documents, document))
        hand_over_signature_check(scope.signature_checks, *session, scope.shell);
}

}  // namespace ts::ui
