/*
 * Connects the open documents to the assistant window. In a frame, show_local_ai_panel works out
 * the active document's key, takes what the menus left in the requests record, draws the window
 * and, if that asks for content, turns the scope into a ContentJob for a worker. The documents are
 * read while the job is built, so the worker gets snapshots and page numbers and not the tab
 * itself. Menu requests go first, so a window they open is drawn in the same frame.
 */
#include "ui/local_ai/assistant_host.hpp"

#include <algorithm>

#include "ui/canvas/tab_state.hpp"
#include "ui/comments/document_text_key.hpp"
#include "ui/local_ai/assistant_actions.hpp"
#include "ui/local_ai/assistant_panel.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

struct ActiveDocument {
    const DocumentTab* tab = nullptr;
    const engine::Session* session = nullptr;
};

// Both pointers refer into the documents and hold until the tabs or sessions change. The tab can
// be set while the session is null, which callers tell apart for their messages.
ActiveDocument active_document(const Documents& documents) {
    ActiveDocument active;
    // With 3 tabs an index of 3 or more gives an empty result, as does no active tab.
    if (!documents.active_tab || *documents.active_tab >= documents.tabs.size()) return active;
    active.tab = &documents.tabs[*documents.active_tab];
    active.session = session_of(documents, active.tab->document_id);
    return active;
}

PageTextJob page_job(const ActiveDocument& active, std::uint64_t scope) {
    if (!active.tab) return std::unexpected(std::string("Open a PDF first."));
    if (!active.session) return std::unexpected(std::string("The PDF is no longer open."));
    if (!copying_permitted(*active.session)) return std::unexpected(copy_refusal_text());
    PageTextPages job{engine::render_snapshot(*active.session), {}, false, scope};
    if (scope == 2) {
        // The set yields its pages in ascending order and without duplicates, so the job needs no
        // sorting.
        const std::set<std::uint64_t>& selected = active.tab->selected_pages;
        if (selected.empty() || selected.size() > kMaxScopePages)
            return std::unexpected(std::string("Select 1–128 pages in the Pages panel first."));
        job.pages.assign(selected.begin(), selected.end());
    } else if (scope == 1) {
        job.pages.push_back(active.tab->view.current_page);
    } else {
        // A document of 300 pages gives pages 0 to 127 and sets truncated; one of exactly 128
        // gives the same pages with truncated false.
        const std::uint64_t count = job.document.page_count;
        for (std::uint64_t page = 0; page < std::min(count, kMaxScopePages); ++page)
            job.pages.push_back(page);
        job.truncated = count > kMaxScopePages;
    }
    return job;
}

void take_menu_requests(const Documents& documents, AssistantState& state,
                        AssistantRequests& requests, const std::optional<std::string>& key,
                        const local_ai::RepaintRequest& repaint) {
    const auto open_for_content = [&](const std::optional<std::string>& source) {
        // The reset runs before the fields are set, so that it cannot undo them.
        reset_assistant(state);
        state.source_key = source;
        state.open = true;
        state.scope = 0;
        state.show_answer = false;
        state.keep_snapshot = true;
        state.prepared.reset();
        state.answer.reset();
        state.status.reset();
    };
    // The key was stored when the menu was used. A mismatch, for example after an edit or a tab
    // switch, drops the snapshot, as it would describe other content than the window shows.
    if (auto selection = take_once(requests.selection);
        selection && key && selection->key == *key) {
        open_for_content(selection->key);
        start_content_worker(state, std::move(selection->snapshot), repaint);
    }
    const auto image = take_once(requests.image);
    const ActiveDocument active = active_document(documents);
    // The image request is already taken at this point, so one for a document that is not active
    // is dropped and does not wait for its tab.
    if (!image || !active.tab || active.tab->document_id != *image) return;
    ImageJob job;
    if (!active.session)
        job.refusal = "PDF closed.";
    else if (!copying_permitted(*active.session))
        job.refusal = "Copying is restricted.";
    open_for_content(key);
    start_content_worker(state, std::move(job), repaint);
}

}  // namespace

std::optional<std::string> active_document_key(const Documents& documents) {
    const ActiveDocument active = active_document(documents);
    if (!active.tab || !active.session) return std::nullopt;
    return document_cache_key(*active.session, *active.tab);
}

void ask_local_ai_about_selection(const Documents& documents, AssistantRequests& requests,
                                  std::size_t tab_index) {
    if (tab_index >= documents.tabs.size()) return;
    const DocumentTab& tab = documents.tabs[tab_index];
    const engine::Session* session = session_of(documents, tab.document_id);
    if (!session) return;
    requests.selection = PendingSelection{document_cache_key(*session, tab),
                                          local_ai_selection_snapshot(*session, tab)};
}

ContentJob content_job(const Documents& documents, std::uint64_t scope) {
    const ActiveDocument active = active_document(documents);
    if (scope != 0) return page_job(active, scope);
    if (!active.tab) return SnapshotResult(std::unexpected(std::string("Open a PDF first.")));
    if (!active.session) return SnapshotResult(std::unexpected(std::string("PDF closed.")));
    return local_ai_selection_snapshot(*active.session, *active.tab);
}

void start_content_worker(AssistantState& state, ContentJob job, local_ai::RepaintRequest repaint) {
    start_assistant_worker(
        state,
        [job = std::move(job)](local_ai::WorkerSender sender, local_ai::CancelFlag cancel) mutable {
            std::visit(
                [&](auto& content) {
                    using Job = std::decay_t<decltype(content)>;
                    // The branches must be resolved at compile time, as a runner accepts just its
                    // own kind of content.
                    if constexpr (std::is_same_v<Job, SnapshotResult>)
                        run_selection_worker(std::move(sender), std::move(content));
                    else if constexpr (std::is_same_v<Job, ImageJob>)
                        run_image_worker(std::move(sender), std::move(content.refusal));
                    else
                        run_page_text_worker(std::move(sender), std::move(content), *cancel);
                },
                job);
        },
        std::move(repaint));
}

void show_local_ai_panel(Documents& documents, AssistantState& state, AssistantRequests& requests,
                         ShellContext& context) {
    const std::optional<std::string> key = active_document_key(documents);
    const local_ai::RepaintRequest repaint = repaint_from_worker(context.weak_from_this());
    take_menu_requests(documents, state, requests, key, repaint);
    const auto request = show_assistant_window(state, context, key, content_scopes);
    if (!request) return;
    ContentJob job = content_job(documents, *request);
    state.prepared.reset();
    state.answer.reset();
    state.status.reset();
    // The old preview, answer and notice are gone even when a running request stops a new worker
    // from starting.
    if (state.pending) return;
    start_content_worker(state, std::move(job), repaint);
}

}  // namespace ts::ui
