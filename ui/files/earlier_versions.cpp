/*
 * Both openers take the session behind the active tab and work out how many of its saved bytes the
 * wanted version covers. They first look for a snapshot tab already showing those bytes and
 * activate it. Otherwise the bytes go to an open worker as a request, or, when no worker can be
 * used, the engine opens the version at once and the new tab is added here. Failures met on either
 * path go to one shared notice. The state they share is the Documents of the scope: its tabs and
 * the index of the active one.
 */
#include "ui/files/earlier_versions.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/render_settings.hpp"
#include "engine/save_session.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/open_scope.hpp"
#include "ui/open_worker/opening.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The snapshot tab of the kind showing the first `length` saved bytes of
// `source`: first one cut from a file of the same name, else any.
std::optional<std::size_t> snapshot_tab_showing(const Documents& documents,
                                                const engine::Session& source, std::uint64_t length,
                                                bool revision) {
    const cos::Bytes& saved = *source.saved_bytes;
    // The length is capped at the saved size, so no iterator past the end is formed: a length of
    // 900 over 500 saved bytes compares all 500.
    const auto cut = static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(length, saved.size()));
    std::optional<std::size_t> same_bytes;
    for (std::size_t i = 0; i < documents.tabs.size(); ++i) {
        const std::optional<TabSnapshot>& snapshot = documents.tabs[i].snapshot;
        const engine::Session* session = tab_session(documents, i);
        // Ordinary tabs carry no snapshot and a tab may have no session; both are passed over, as
        // is a snapshot of the other kind, even with equal bytes.
        if (!snapshot || snapshot->revision != revision || !session) continue;
        const cos::Bytes& shown = *session->file_bytes;
        if (!std::ranges::equal(shown, std::ranges::subrange(saved.begin(), saved.begin() + cut)))
            continue;
        if (snapshot->source_name == source.file_name) return i;
        // Keeps the first match under another name and goes on, since a later tab may match by
        // name as well.
        if (!same_bytes) same_bytes = i;
    }
    return same_bytes;
}

// With a window the snapshot opens on an open worker, so a large file does
// not hold the frame; a second press while it opens adds nothing.
void submit_snapshot_open(const AreaScope& scope, const engine::Session& source, std::uint64_t end,
                          std::string name, TabSnapshot snapshot) {
    Opening& opening = scope.open_scope().opening;
    // A version still opening may have no tab yet for snapshot_tab_showing to find, so the pending
    // opens are checked too, before saved_prefix is called.
    for (const PendingOpen& pending : opening.pending_opens)
        if (pending.snapshot == snapshot) return;
    engine::SavedPrefix prefix = engine::saved_prefix(source, end);
    OpenRequest request;
    request.name = std::move(name);
    request.password = std::move(prefix.password);
    request.source = open_source::Bytes{std::move(prefix.bytes)};
    // Copied, not moved, because the failure notice below still reads it.
    request.snapshot = snapshot;
    if (auto refusal =
            submit_open_job(opening, scope.documents.engine, scope.shell.get(), std::move(request)))
        show_snapshot_open_failure(scope.notice, snapshot, *refusal);
}

// Callers end with this: adding a tab can move the others in memory, so a tab pointer taken
// earlier must not be read afterwards.
void add_snapshot_tab(const AreaScope& scope, DocumentId id, TabSnapshot snapshot) {
    Documents& documents = scope.documents;
    engine::set_reading_params(documents.engine, id, scope.user_settings.reading_params);
    const engine::Session* session = session_of(documents, id);
    if (!session) return;
    DocumentTab tab = new_tab(id, session_pages(*session), documents.default_view);
    tab.snapshot = std::move(snapshot);
    documents.tabs.push_back(std::move(tab));
    // Taken after the push, so it is the index of the new tab: 2 when there were two tabs before.
    documents.active_tab = documents.tabs.size() - 1;
}

}  // namespace

void open_revision(const AreaScope& scope, std::uint64_t revision) {
    Documents& documents = scope.documents;
    const DocumentTab* tab = active_document_tab(documents);
    const engine::Session* source = tab ? session_of(documents, tab->document_id) : nullptr;
    if (!source) return;
    const std::vector<std::uint64_t> ends = engine::saved_revision_ends(*source);
    // Revisions count from 1 and the ends from 0: of three ends, revision 3 reads ends[2].
    // Revision 0 would wrap round in the subtraction, so it and 4 skip both the lookup and the
    // worker and go to open_revision_document, whose error, if it gives one, is shown.
    if (revision >= 1 && revision <= ends.size()) {
        if (const auto shown = snapshot_tab_showing(documents, *source, ends[revision - 1], true)) {
            documents.active_tab = *shown;
            return;
        }
    }
    TabSnapshot snapshot{true, revision, source->file_name};
    if (can_use_worker(scope) && revision >= 1 && revision <= ends.size()) {
        submit_snapshot_open(scope, *source, ends[revision - 1],
                             engine::revision_document_name(source->file_name, revision),
                             std::move(snapshot));
        return;
    }
    const auto opened =
        engine::open_revision_document(documents.engine, tab->document_id, revision);
    // The snapshot is still whole here, as the branch that moves it away has returned.
    if (!opened) return show_snapshot_open_failure(scope.notice, snapshot, opened.error());
    add_snapshot_tab(scope, *opened, std::move(snapshot));
}

void open_signed_version(const AreaScope& scope, std::uint64_t end, std::uint64_t revision) {
    Documents& documents = scope.documents;
    const DocumentTab* tab = active_document_tab(documents);
    const engine::Session* source = tab ? session_of(documents, tab->document_id) : nullptr;
    if (!source) return;
    // The end needs no range check, as snapshot_tab_showing caps it. The false keeps a revision
    // tab with the same bytes from being taken for the signed version.
    if (const auto shown = snapshot_tab_showing(documents, *source, end, false)) {
        documents.active_tab = *shown;
        return;
    }
    TabSnapshot snapshot{false, revision, source->file_name};
    const std::string name =
        fmt::format("{} (signed version).pdf", engine::snapshot_stem(source->file_name));
    if (can_use_worker(scope)) {
        submit_snapshot_open(scope, *source, end, name, std::move(snapshot));
        return;
    }
    const auto opened = engine::open_saved_prefix(documents.engine, tab->document_id, end, name);
    if (!opened)
        return show_snapshot_open_failure(scope.notice, snapshot,
                                          render::pdf_open_error_text(opened.error()));
    add_snapshot_tab(scope, *opened, std::move(snapshot));
}

void show_snapshot_open_failure(NoticeState& notice, const TabSnapshot& snapshot,
                                const std::string& error) {
    // Here revision is the flag that tells the two kinds apart; the revision's number is in
    // number.
    if (snapshot.revision) {
        set_status_message(notice, "Couldn't open revision {n}: {e}",
                           {{"n", std::to_string(snapshot.number)}, {"e", error}});
    } else {
        set_status_message(notice, "Couldn't open the signed version: {e}", {{"e", error}});
    }
}

}  // namespace ts::ui
