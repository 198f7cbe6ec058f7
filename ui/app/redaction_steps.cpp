/*
 * Carries out what the redaction dialogs ask for, working on the active document. A text search
 * takes several calls: redaction_search_dialog_ui starts it, finish_redaction_search turns the
 * finished run into a list of hits in app.redact, and a later call with mark_requested set marks
 * the chosen ones. Marks reach the document through apply_edit, grouped so that one undo takes
 * back the whole step.
 */
#include "ui/app/redaction_steps.hpp"

#include "base/log.hpp"
#include "engine/session_queries.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/redact_ui/page_geometry.hpp"
#include "ui/redact_ui/redaction_search_worker.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void mark_pages_dialog_ui(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    const engine::Session* session = tab ? session_of(app.documents, tab->document_id) : nullptr;
    if (!session) return;
    const RedactDialogs& state = app.redact;
    PageChoice choice{PageChoice::Kind::Range, state.redact_pages_from, state.redact_pages_to};
    if (state.redact_pages_current_only) choice.kind = PageChoice::Kind::Current;
    // The media box, not the shown crop box: text outside the crop box is
    // still in the file and must go with the page.
    const std::vector<organize::PageBoxes> boxes = engine::page_boxes(*session);
    std::vector<engine::DocumentEdit> edits;
    for (const std::uint64_t page :
         selected_page_indices(choice, tab->view.current_page, boxes.size()))
        edits.push_back(redaction_overlay_text(app.current_redact_props, page,
                                               {whole_box_quad(boxes[page].media)},
                                               app.comment_tools.author));
    if (edits.empty()) return;
    // A single mark goes in as a plain edit; the batch is for two or more.
    if (edits.size() == 1) {
        apply_edit(edit_scope(app), edits.front());
        return;
    }
    apply_edit(edit_scope(app), engine::edits::Batch{"Mark pages for redaction", std::move(edits)});
}

namespace {

// The chosen matches of the last search as one "Mark for redaction" step.
void mark_chosen_hits(App& app) {
    RedactDialogs& state = app.redact;
    if (!state.hits) return;
    // Takes the list out of the state, so the same hits cannot be marked twice, even when the tab
    // check below refuses them.
    RedactSearchHits hits = std::move(*std::exchange(state.hits, std::nullopt));
    RedactSearchResult result{0, hits.unsearched_pages};
    const DocumentTab* tab = active_document_tab(app.documents);
    // The marks belong to the document that was searched; another one
    // brought forward meanwhile gets none.
    if (!tab || tab->document_id != hits.document) return;
    engine::edits::Batch batch{"Mark for redaction", {}};
    for (std::size_t i = 0; i < hits.marks.size(); ++i) {
        // chosen runs parallel to marks: entry i tells whether match i is ticked.
        if (!hits.chosen[i]) continue;
        batch.edits.push_back(redaction_overlay_text(hits.props, hits.marks[i].page,
                                                     std::move(hits.marks[i].quads), hits.author));
    }
    const std::uint64_t count = batch.edits.size();
    // The count is taken before the batch is moved away. If the edit is refused, the result keeps
    // 0 marks and marked_any stays as it was.
    if (count > 0 && apply_edit(edit_scope(app), std::move(batch))) {
        result.marks = count;
        state.marked_any = true;
    }
    state.redact_search_result = result;
    base::logf(base::LogLevel::info, "tessolan::redact",
               "text marked for redaction: {} of {} match(es), {} page(s) not searched",
               result.marks, hits.marks.size(), result.unsearched_pages);
}

}  // namespace

void redaction_search_dialog_ui(App& app) {
    RedactDialogs& state = app.redact;
    // The request is cleared as it is read, so the next call without a new one starts a search.
    if (std::exchange(state.mark_requested, false)) return mark_chosen_hits(app);
    // Hits of an earlier search go before anything else can return, so they never stand beside a
    // new query.
    state.hits.reset();
    const DocumentTab* tab = active_document_tab(app.documents);
    const engine::Session* session = tab ? session_of(app.documents, tab->document_id) : nullptr;
    const std::optional<RedactSearchQuery> query = redact_search_query(state);
    if (!session || !query) {
        // An empty result is set at once, with no run started.
        state.redact_search_result = RedactSearchResult{};
        return;
    }
    if (!start_redaction_search(state, tab->document_id, *session, tab->pages, *query,
                                app.current_redact_props, app.comment_tools.author,
                                app.gui_context)) {
        set_status_message(app.notice, "Couldn't start the search", {});
        return;
    }
    // With no interface running, or when work is to be synchronous, no later frame can be counted
    // on, so the run is finished here.
    if (!app.gui_context || app.synchronous_work) finish_redaction_search(app);
}

void finish_redaction_search(App& app) {
    const bool wait = !app.gui_context || app.synchronous_work;
    std::optional<FinishedRedactSearch> finished = poll_redaction_search(app.redact, wait);
    // Still running or cancelled: the dialog's state stays as it is.
    if (!finished || finished->findings.cancelled) return;
    RedactDialogs& state = app.redact;
    const std::uint64_t unsearched = finished->findings.unsearched_pages;
    base::logf(base::LogLevel::info, "tessolan::redact",
               "text to redact found: {} match(es), {} page(s) not searched",
               finished->findings.marks.size(), unsearched);
    if (finished->findings.marks.empty()) {
        state.redact_search_result = RedactSearchResult{0, unsearched};
        return;
    }
    // Listed, every one chosen, for the user to check before marking.
    state.redact_search_result.reset();
    // Counted before the marks are moved. Three matches give three entries of 1 in the chosen
    // list.
    const std::size_t found = finished->findings.marks.size();
    state.hits = RedactSearchHits{finished->document,          std::move(finished->props),
                                  std::move(finished->author), std::move(finished->findings.marks),
                                  std::vector<char>(found, 1), unsearched};
}

void close_redaction_properties(App& app, bool confirmed) {
    if (confirmed) {
        if (app.current_redact_props.make_default) app.redact_prefs = app.current_redact_props;
        // The backup goes on OK, so a later Cancel cannot bring back values from before this
        // confirmation.
        app.redact_props_backup.reset();
        return;
    }
    // Without a backup, Cancel leaves the current properties alone.
    if (app.redact_props_backup)
        app.current_redact_props = *std::exchange(app.redact_props_backup, std::nullopt);
}

}  // namespace ts::ui
