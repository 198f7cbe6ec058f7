#include "ui/app/documents.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/render_settings.hpp"
#include "engine/save_session.hpp"
#include "ui/app/app.hpp"
#include "ui/app/opening.hpp"
#include "ui/open_worker/opening.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The snapshot tab of the kind showing the first `length` saved bytes of
// `source`: first one cut from a file of the same name, else any.
std::optional<std::size_t> snapshot_tab_showing(const Documents& documents,
                                                const engine::Session& source, std::uint64_t length,
                                                bool revision) {
    const cos::Bytes& saved = *source.saved_bytes;
    const auto cut = static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(length, saved.size()));
    std::optional<std::size_t> same_bytes;
    for (std::size_t i = 0; i < documents.tabs.size(); ++i) {
        const std::optional<TabSnapshot>& snapshot = documents.tabs[i].snapshot;
        const engine::Session* session = tab_session(documents, i);
        if (!snapshot || snapshot->revision != revision || !session) continue;
        const cos::Bytes& shown = *session->file_bytes;
        if (!std::ranges::equal(shown, std::ranges::subrange(saved.begin(), saved.begin() + cut)))
            continue;
        if (snapshot->source_name == source.file_name) return i;
        if (!same_bytes) same_bytes = i;
    }
    return same_bytes;
}

// With a window the snapshot opens on an open worker, so a large file does
// not hold the frame; a second press while it opens adds nothing.
void submit_snapshot_open(App& app, const engine::Session& source, std::uint64_t end,
                          std::string name, TabSnapshot snapshot) {
    for (const PendingOpen& pending : app.opening.pending_opens)
        if (pending.snapshot == snapshot) return;
    engine::SavedPrefix prefix = engine::saved_prefix(source, end);
    OpenRequest request;
    request.name = std::move(name);
    request.password = std::move(prefix.password);
    request.source = open_source::Bytes{std::move(prefix.bytes)};
    request.snapshot = snapshot;
    if (auto refusal = submit_open_job(app.opening, app.documents.engine, app.gui_context.get(),
                                       std::move(request)))
        show_snapshot_open_failure(app, snapshot, *refusal);
}

void add_snapshot_tab(App& app, DocumentId id, TabSnapshot snapshot) {
    engine::set_reading_params(app.documents.engine, id, app.user_settings.reading_params);
    const engine::Session* session = session_of(app.documents, id);
    if (!session) return;
    DocumentTab tab = new_tab(id, session_pages(*session), app.documents.default_view);
    tab.snapshot = std::move(snapshot);
    app.documents.tabs.push_back(std::move(tab));
    app.documents.active_tab = app.documents.tabs.size() - 1;
}

}  // namespace

void open_revision(App& app, std::uint64_t revision) {
    const DocumentTab* tab = active_document_tab(app.documents);
    const engine::Session* source = tab ? session_of(app.documents, tab->document_id) : nullptr;
    if (!source) return;
    const std::vector<std::uint64_t> ends = engine::saved_revision_ends(*source);
    if (revision >= 1 && revision <= ends.size()) {
        if (const auto shown =
                snapshot_tab_showing(app.documents, *source, ends[revision - 1], true)) {
            app.documents.active_tab = *shown;
            return;
        }
    }
    TabSnapshot snapshot{true, revision, source->file_name};
    if (can_use_worker(app) && revision >= 1 && revision <= ends.size()) {
        submit_snapshot_open(app, *source, ends[revision - 1],
                             engine::revision_document_name(source->file_name, revision),
                             std::move(snapshot));
        return;
    }
    const auto opened =
        engine::open_revision_document(app.documents.engine, tab->document_id, revision);
    if (!opened) return show_snapshot_open_failure(app, snapshot, opened.error());
    add_snapshot_tab(app, *opened, std::move(snapshot));
}

void open_signed_version(App& app, std::uint64_t end, std::uint64_t revision) {
    const DocumentTab* tab = active_document_tab(app.documents);
    const engine::Session* source = tab ? session_of(app.documents, tab->document_id) : nullptr;
    if (!source) return;
    if (const auto shown = snapshot_tab_showing(app.documents, *source, end, false)) {
        app.documents.active_tab = *shown;
        return;
    }
    TabSnapshot snapshot{false, revision, source->file_name};
    const std::string name =
        fmt::format("{} (signed version).pdf", engine::snapshot_stem(source->file_name));
    if (can_use_worker(app)) {
        submit_snapshot_open(app, *source, end, name, std::move(snapshot));
        return;
    }
    const auto opened =
        engine::open_saved_prefix(app.documents.engine, tab->document_id, end, name);
    if (!opened)
        return show_snapshot_open_failure(app, snapshot,
                                          render::pdf_open_error_text(opened.error()));
    add_snapshot_tab(app, *opened, std::move(snapshot));
}

void show_snapshot_open_failure(App& app, const TabSnapshot& snapshot, const std::string& error) {
    if (snapshot.revision) {
        set_status_message(app.notice, "Couldn't open revision {n}: {e}",
                           {{"n", std::to_string(snapshot.number)}, {"e", error}});
    } else {
        set_status_message(app.notice, "Couldn't open the signed version: {e}", {{"e", error}});
    }
}

}  // namespace ts::ui
