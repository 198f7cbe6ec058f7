/*
 * Carries out what the redaction dialogs confirm: marking whole pages, searching and marking
 * matches, and ending the properties dialog. A search takes two confirmations: the first starts it
 * and finish_redaction_search lists what it found, the second marks the matches still ticked. In
 * between, the list, the last result and the request to mark live in the dialogs' record. With a
 * shell and no synchronous work, finish_redaction_search has to be called again until the answer
 * is there.
 */
#include "ui/dialogs/redaction_steps.hpp"

#include "base/log.hpp"
#include "engine/session_queries.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/redact_ui/redaction_geometry.hpp"
#include "ui/redact_ui/redaction_search_worker.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void mark_pages_dialog_ui(RedactArea& area, const AreaScope& scope) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    const engine::Session* session = tab ? session_of(scope.documents, tab->document_id) : nullptr;
    if (!session) return;
    const RedactDialogs& state = area.dialogs;
    // The ends of the range count from one, while the selected indices count from zero and index
    // `boxes` directly: 2 to 3 marks boxes[1] and boxes[2].
    PageChoice choice{PageChoice::Kind::Range, state.redact_pages_from, state.redact_pages_to};
    if (state.redact_pages_current_only) choice.kind = PageChoice::Kind::Current;
    // The media box, not the shown crop box: text outside the crop box is
    // still in the file and must go with the page.
    const std::vector<organize::PageBoxes> boxes = engine::page_boxes(*session);
    std::vector<engine::DocumentEdit> edits;
    for (const std::uint64_t page :
         selected_page_indices(choice, tab->view.current_page, boxes.size()))
        edits.push_back(redaction_overlay_text(area.current_props, page,
                                               {whole_box_quad(boxes[page].media)}, scope.author));
    if (edits.empty()) return;
    // A single page is applied as a plain edit; several go into one batch, so that they form one
    // step under one name.
    if (edits.size() == 1) {
        apply_edit(scope.edit_scope(), edits.front());
        return;
    }
    apply_edit(scope.edit_scope(),
               engine::edits::Batch{"Mark pages for redaction", std::move(edits)});
}

namespace {

// The chosen matches of the last search as one "Mark for redaction" step.
void mark_chosen_hits(RedactArea& area, const AreaScope& scope) {
    RedactDialogs& state = area.dialogs;
    if (!state.hits) return;
    // Taken out of the record before any check, so the list is gone whichever way this function
    // ends.
    RedactSearchHits hits = std::move(*std::exchange(state.hits, std::nullopt));
    RedactSearchResult result{0, hits.unsearched_pages};
    const DocumentTab* tab = active_document_tab(scope.documents);
    // The marks belong to the document that was searched; another one
    // brought forward meanwhile gets none.
    if (!tab || tab->document_id != hits.document) return;
    engine::edits::Batch batch{"Mark for redaction", {}};
    for (std::size_t i = 0; i < hits.marks.size(); ++i) {
        if (!hits.chosen[i]) continue;
        // The look and author are those handed over when the search started, not the current ones.
        // Only the quads are moved out, so hits.marks keeps its size for the log line below.
        batch.edits.push_back(redaction_overlay_text(hits.props, hits.marks[i].page,
                                                     std::move(hits.marks[i].quads), hits.author));
    }
    // Counted before the batch is moved away. With three matches and one unticked it is 2, and the
    // log reads 2 of 3. If the edit isn't applied, the result keeps zero marks.
    const std::uint64_t count = batch.edits.size();
    if (count > 0 && apply_edit(scope.edit_scope(), std::move(batch))) {
        result.marks = count;
        state.marked_any = true;
    }
    state.redact_search_result = result;
    base::logf(base::LogLevel::info, "tessolan::redact",
               "text marked for redaction: {} of {} match(es), {} page(s) not searched",
               result.marks, hits.marks.size(), result.unsearched_pages);
}

}  // namespace

void redaction_search_dialog_ui(RedactArea& area, const AreaScope& scope) {
    RedactDialogs& state = area.dialogs;
    // The flag is cleared as it is read, so the next confirmation searches again unless marking is
    // requested anew.
    if (std::exchange(state.mark_requested, false)) return mark_chosen_hits(area, scope);
    // The old list goes before the new search starts, so matches of an earlier query can't be
    // marked in its place.
    state.hits.reset();
    const DocumentTab* tab = active_document_tab(scope.documents);
    const engine::Session* session = tab ? session_of(scope.documents, tab->document_id) : nullptr;
    const std::optional<RedactSearchQuery> query = redact_search_query(state);
    if (!session || !query) {
        // Without a document or a usable query the dialog gets an empty result at once and no
        // search is started.
        state.redact_search_result = RedactSearchResult{};
        return;
    }
    if (!start_redaction_search(state, tab->document_id, *session, tab->pages, *query,
                                area.current_props, scope.author, scope.shell)) {
        set_status_message(scope.notice, "Couldn't start the search", {});
        return;
    }
    // Without a shell, or when work must be synchronous, the answer is waited for here, so the
    // matches are listed before this returns.
    if (!scope.shell || scope.synchronous_work) finish_redaction_search(area, scope);
}

void finish_redaction_search(RedactArea& area, const AreaScope& scope) {
    const bool wait = !scope.shell || scope.synchronous_work;
    std::optional<FinishedRedactSearch> finished = poll_redaction_search(area.dialogs, wait);
    // No answer yet, or a cancelled search, leaves the list and the result as they are, so polling
    // again and again does no harm.
    if (!finished || finished->findings.cancelled) return;
    RedactDialogs& state = area.dialogs;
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
    // Read before the marks are moved in the initialiser below, where their size would no longer
    // be the number found. mark_chosen_hits indexes `chosen` by the mark's position, so both must
    // have the same length.
    const std::size_t found = finished->findings.marks.size();
    state.hits = RedactSearchHits{finished->document,          std::move(finished->props),
                                  std::move(finished->author), std::move(finished->findings.marks),
                                  std::vector<char>(found, 1), unsearched};
}

// OK keeps the live look and drops the backup; the defaults take the whole look, tick included,
// only if it is ticked. Cancel puts the backup back and empties it, so a second Cancel, or one
// without a backup, changes nothing.
void close_redaction_properties(RedactArea& area, bool confirmed) {
    if (confirmed) {
        if (area.current_props.make_default) area.defaults = area.current_props;
        area.props_backup.reset();
        return;
    }
    if (area.props_backup) area.current_props = *std::exchange(area.props_backup, std::nullopt);
}

}  // namespace ts::ui
