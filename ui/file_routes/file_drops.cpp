/*
 * Turns dropped files, queued opens and creation picks into page insertions, opened documents,
 * Combine entries or new PDFs. A drop is offered to signature capture first, then becomes a page
 * insertion if the pointer or the page grid calls for one, and otherwise is opened path by path.
 * An insertion is parked in the transfers until a drop position is known or its wait ends, and
 * take_pending_page_insertion completes or discards it. The other steps take entries from the
 * shared file lists and report failures as notices.
 */
#include "ui/file_routes/file_drops.hpp"

#include <imgui.h>

#include <filesystem>

#include "crypt/security_handler.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/combine_ui/combine_tool.hpp"
#include "ui/file_routes/chosen_file_actions.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/files/file_transfers.hpp"
#include "ui/files/open_file.hpp"
#include "ui/files/open_scope.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/open_worker/opening.hpp"
#include "ui/organize/page_insertion.hpp"
#include "ui/requests/requests.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/sign_ui/signature_capture_area.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/run_guarded.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kDroppedName = "dropped.pdf";

// The active tab shows its page grid, however organizing began.
bool organizes_pages(const Documents& documents) {
    const DocumentTab* tab = active_document_tab(documents);
    return tab && tab->page_grid;
}

void notice(NoticeState& notice, std::string_view english, std::string_view name,
            std::string_view e) {
    set_status_message(notice, english, {{"name", name}, {"e", e}});
}

// A path that ends in a slash, such as "folder/", has an empty filename and gets the fixed name
// instead.
std::string dropped_name(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    return name.empty() ? std::string(kDroppedName) : display_name(path);
}

// Separates drops that travel on by path from those whose bytes are read at once. A leading slash
// decides, so "a.pdf" and "C:/a.pdf" both count as not absolute.
bool is_absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// The dropped item's bytes, or a notice.
std::optional<cos::SharedBytes> read_dropped(NoticeState& notices, const std::string& path,
                                             const std::string& name) {
    auto read = read_local_file(path);
    if (!read) {
        notice(notices, "Couldn't read {name}: {e}", name, read.error());
        return std::nullopt;
    }
    return std::make_shared<const cos::Bytes>(std::move(*read));
}

struct InsertionTarget {
    engine::DocumentId document;
    // Index into the tab's drop_positions: 1 for a drop inside page_drop_zone, 0 for one on the
    // page grid.
    std::uint8_t source;
};

// Decides whether a drop becomes pages of the active document. An open dialog, a missing session
// or missing rights give nullopt, and the drop then goes on to open_dropped.
std::optional<InsertionTarget> insertion_target(const AreaScope& scope) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab || scope.requests.dialog) return std::nullopt;
    const engine::Session* session = session_of(scope.documents, tab->document_id);
    if (!session || !can_organize_pages(*session)) return std::nullopt;
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    // The zone is tested before the grid, so a drop inside it gets source 1 even while the grid
    // shows. The edges belong to the zone: with max_x at 200, a pointer at 200 is still inside.
    if (const auto& zone = tab->page_drop_zone;
        zone && pointer.x >= zone->min_x && pointer.x <= zone->max_x && pointer.y >= zone->min_y &&
        pointer.y <= zone->max_y)
        return InsertionTarget{tab->document_id, 1};
    if (organizes_pages(scope.documents)) return InsertionTarget{tab->document_id, 0};
    return std::nullopt;
}

void insert_dropped_pages(const AreaScope& scope, const std::vector<std::string>& dropped,
                          InsertionTarget target, double input_time) {
    std::vector<ChosenFile> files;
    for (const std::string& path : dropped) {
        const std::string name = dropped_name(path);
        // An absolute path is kept unread with null bytes, so its read errors can't show before
        // the insertion. Other items are read now, and one that fails is skipped with a notice
        // while the rest go on.
        if (is_absolute(path)) {
            files.push_back({name, path, nullptr});
        } else if (auto bytes = read_dropped(scope.notice, path, name)) {
            files.push_back({name, std::nullopt, std::move(*bytes)});
        }
    }
    // With nothing readable, an insertion parked earlier stays as it is; otherwise the assignment
    // below replaces it.
    if (files.empty()) return;
    // The deadline is later compared with the input_time given to take_pending_page_insertion, so
    // both times must come from the same clock.
    scope.transfers.pending_page_insertion = PendingPageInsertion{
        std::move(files), target.document, input_time + kInsertionWait, target.source};
}

constexpr auto kCombine = static_cast<std::uint8_t>(FilePickPurpose::CombineFiles);

// symlink_status does not follow links, so a link to a folder is not taken for a folder. A missing
// path gives false instead of throwing.
bool is_directory(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::symlink_status(path, error));
}

void open_dropped(const ChosenFileTargets& targets, const AreaScope& scope,
                  const std::string& path) {
    const std::string name = dropped_name(path);
    // An active document tab outranks the Combine tab, even if combine_tab_selected is still set.
    const bool combine_selected = !active_document_tab(scope.documents) &&
                                  scope.documents.combine_tab_open &&
                                  scope.documents.combine_tab_selected;
    if (combine_selected) {
        // The folder test must come before the plain path case, which would otherwise take the
        // folder as a file.
        if (is_absolute(path) && is_directory(path)) {
            add_combine_folder(targets.combine, scope, path, true);
        } else if (is_absolute(path)) {
            apply_chosen_files(targets, scope, kCombine, 0, {path});
        } else if (auto bytes = read_dropped(scope.notice, path, name)) {
            // The shared buffer is const, so the ReadFile gets a copy of the bytes.
            apply_read_files(targets, scope, kCombine, 0, {{name, **bytes}});
        }
        return;
    }
    if (is_absolute(path)) {
        open_paths(scope, path);
        return;
    }
    auto bytes = read_dropped(scope.notice, path, name);
    if (!bytes) return;
    // take_open_requests reads this flag to decide whether idle opens may take focus.
    if (!can_use_worker(scope)) scope.open_scope().content_shown = true;
    // The callback receives a scope when it runs and captures just the name, so it does not depend
    // on this call's references.
    open_file_bytes(scope, name, *bytes, [name](const AreaScope& into, const std::string& e) {
        set_status_message(into.notice, "Couldn't open {name}: {e}", {{"name", name}, {"e", e}});
    });
}

// Idle opens wait while another open is pending or a prompt, dialog, close or link is unresolved.
// They stay in their list until a later call finds all of these clear.
bool idle_opens_may_run(const AreaScope& scope, const Opening& opening) {
    const Requests& requests = scope.requests;
    return opening.pending_opens.empty() && !requests.password_request && !requests.dialog &&
           !requests.pending_close && !requests.pending_external_link &&
           !requests.pending_linked_pdf;
}

// A local file is read here; other sources open through the open worker.
std::optional<std::string> open_queued_source(const AreaScope& scope, const QueuedOpen& entry,
                                              bool take_focus) {
    // The result is the error text, and nullopt means no error. An unreadable file returns before
    // open_file_path is reached.
    if (const auto* file = std::get_if<open_source::LocalFile>(&entry.source)) {
        auto read = read_local_file(file->path);
        if (!read) return read.error();
        return open_file_path(scope, entry.name, file->path, std::nullopt,
                              std::make_shared<const cos::Bytes>(std::move(*read)), take_focus);
    }
    if (const auto* bytes = std::get_if<open_source::Bytes>(&entry.source))
        return open_file_path(scope, entry.name, std::nullopt, std::nullopt, bytes->bytes,
                              take_focus);
    return std::string("linked PDFs open through the document-open worker");
}

void open_queued(const AreaScope& scope, QueuedOpen& entry, bool take_focus) {
    if (auto error = open_queued_source(scope, entry, take_focus))
        notice(scope.notice, "Couldn't open {name}: {e}", entry.name, *error);
}

}  // namespace

// A document without security may be organized, and one with it needs full access or either of the
// two bits: kPermAssemble alone is enough. A session without a document is refused.
bool can_organize_pages(const engine::Session& session) {
    if (!session.document) return false;
    const auto& security = session.document->security;
    if (!security) return true;
    const crypt::Permissions permissions = crypt::permission_bits(*security);
    return permissions.full_access ||
           (permissions.bits & (crypt::kPermAssemble | crypt::kPermModify)) != 0;
}

void take_pending_page_insertion(const AreaScope& scope, double input_time) {
    Documents& documents = scope.documents;
    FileTransfers& transfers = scope.transfers;
    if (transfers.pending_page_insertion) {
        const PendingPageInsertion& pending = *transfers.pending_page_insertion;
        const DocumentTab* tab = active_document_tab(documents);
        const engine::Session* session = tab ? session_of(documents, tab->document_id) : nullptr;
        // The conditions checked at the drop are checked again, since the tab, dialog or rights
        // may have changed while the insertion waited. Source 1 is excused from the grid check
        // because a drop on the zone never required the grid.
        const bool proceeds = !scope.requests.dialog && tab && tab->document_id == pending.target &&
                              session && can_organize_pages(*session) &&
                              (pending.source == 1 || organizes_pages(documents));
        if (!proceeds) {
            // The insertion is discarded rather than sent to whichever document is active now.
            transfers.pending_page_insertion.reset();
            set_status_message(scope.notice, kDocumentChangedNotice, {});
        } else {
            DocumentTab& target = documents.tabs[*documents.active_tab];
            std::optional<std::uint64_t> position = target.drop_positions[pending.source];
            // With not_before at 10.5 and no position, a call at 10.25 keeps waiting and one at
            // 10.5 goes ahead. The repaint asks for another frame, without which the wait might
            // not end until the next input.
            if (!position && input_time < pending.not_before) {
                if (scope.shell) scope.shell->request_repaint();
            } else {
                // Without a position the pages go to the end: a document of 3 pages gets position
                // 3.
                target.pending_insert_position = position.value_or(target.view.page_count);
                // The files are moved out before the reset destroys their holder, and the
                // reference pending must not be used after it. Clearing before the insertion runs
                // means a failed one is not tried again on the next call.
                std::vector<ChosenFile> files = std::move(transfers.pending_page_insertion->files);
                transfers.pending_page_insertion.reset();
                run_guarded(scope.notice,
                            [&] { insert_pages_from_chosen_file(scope, std::move(files)); });
            }
        }
    }
    // Runs on each call, with or without a parked insertion, so an active document tab and a
    // selected Combine tab don't last side by side.
    if (active_document_tab(documents)) documents.combine_tab_selected = false;
}

void take_dropped_files(const FileDropTargets& targets, const AreaScope& scope,
                        ShellContext& context) {
    // The exchange empties the frame's list, so the same drop is not handled twice. Signature
    // capture gets first refusal, and if it accepts, the whole drop ends there.
    const std::vector<std::string> dropped = std::exchange(context.frame_input().dropped_files, {});
    if (dropped.empty() || take_signature_drop(targets.fill_sign, scope, dropped)) return;
    if (const auto target = insertion_target(scope)) {
        insert_dropped_pages(scope, dropped, *target, context.input_time());
        return;
    }
    for (const std::string& path : dropped) open_dropped(targets.chosen, scope, path);
}

void take_open_requests(const AreaScope& scope) {
    const OpenScope opening = scope.open_scope();
    FileLists& lists = *scope.transfers.file_lists;
    for (QueuedOpen& entry : lists.open_requests.take()) {
        // Set before the open is tried, so the idle opens below leave focus alone even if this one
        // fails.
        opening.content_shown = true;
        open_queued(scope, entry, true);
    }
    if (idle_opens_may_run(scope, opening.opening))
        for (QueuedOpen& entry : lists.idle_open_requests.take())
            open_queued(scope, entry, !opening.content_shown);
    // Failures are told even while idle opens are held back.
    for (const OpenFailure& failure : lists.open_failures.take())
        notice(scope.notice, "Couldn't open {name}: {e}", failure.name, failure.error);
}

void take_creation_picks(const ChosenFileTargets& targets, const AreaScope& scope) {
    for (CreationPick& pick : scope.transfers.file_lists->creation_picks.take()) {
        // A stale binding costs just this pick; the loop goes on with the next.
        if (!binding_passes(scope.documents, pick.binding)) {
            set_status_message(scope.notice, kDocumentChangedNotice, {});
            continue;
        }
        std::vector<ReadFile> files;
        // A file with null bytes goes on as an empty one, so the chosen order and count are kept.
        // A pick with no files ends at the empty check in apply_read_files.
        for (ChosenFile& file : pick.files)
            files.push_back({std::move(file.name), file.bytes ? *file.bytes : cos::Bytes{}});
        run_guarded(scope.notice, [&] {
            apply_read_files(targets, scope,
                             static_cast<std::uint8_t>(FilePickPurpose::CreateCombined), 0,
                             std::move(files));
        });
    }
}

}  // namespace ts::ui
