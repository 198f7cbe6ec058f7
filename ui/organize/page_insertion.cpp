/*
 * Inserts the pages of files into the active tab's document and prepares the Replace Pages dialog.
 * Both list entry points lead to insert_files, which for each file gets the bytes, makes them a
 * PDF, opens and counts it, and applies one edit, moving the position on by the pages inserted. A
 * protected file can leave a PasswordRequest in scope.requests instead, and
 * insert_protected_source later inserts it at the position stored there. A file that fails is
 * skipped and the rest go on.
 */
#include "ui/organize/page_insertion.hpp"

#include <expected>
#include <limits>
#include <memory>
#include <string>

#include "engine/derived_documents.hpp"
#include "engine/source_documents.hpp"
#include "organize/page_refs.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/dialogs/dialog_records.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/chosen_files.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Compares before adding, because a + b could already have wrapped: the maximum less 2, plus 5,
// gives the maximum.
std::uint64_t saturating_sum(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

// The pages a file gives: its PDF bytes, their count and, for a protected
// file, the document its password opened.
struct InsertSource {
    cos::SharedBytes bytes;
    std::uint64_t pages = 0;
    // Null when no password was given.
    std::shared_ptr<const cos::Document> opened;
};

// Why a file gives no pages: a notice was shown, or it needs its password
// (asked for with these PDF bytes).
struct NoSource {
    // Null when a notice has told of the failure already; callers test it to decide whether to ask
    // for a password.
    cos::SharedBytes locked;
    bool wrong_password = false;
};

std::expected<InsertSource, NoSource> pdf_source(NoticeState& notice, const std::string& name,
                                                 const cos::SharedBytes& pdf,
                                                 const std::optional<std::string>& password) {
    using Kind = engine::SourceOpenError::Kind;
    auto source = engine::open_and_check_permissions(pdf, password);
    if (!source) {
        const Kind kind = source.error().kind();
        // Password failures get no notice here, as the caller may still ask; the other kinds are
        // shown at once.
        if (kind == Kind::NeedsPassword || kind == Kind::BadPassword) {
            // A refusal with a password in hand means it was wrong; without one, that it is
            // needed.
            return std::unexpected(NoSource{pdf, password.has_value()});
        }
        set_notice_display(notice, engine::source_error(name, source.error()));
        return std::unexpected(NoSource{});
    }
    auto count = organize::count_pages(*source);
    if (!count) {
        set_notice_text(notice, count.error().message());
        return std::unexpected(NoSource{});
    }
    InsertSource found{pdf, *count, nullptr};
    // The move empties source, so it has to follow count_pages.
    if (password) found.opened = std::make_shared<const cos::Document>(std::move(*source));
    return found;
}

// The file made a PDF by the engine (an image, a text file), then as above.
std::expected<InsertSource, NoSource> source_pdf(engine::Engine& engine, NoticeState& notice,
                                                 const std::string& name,
                                                 const cos::SharedBytes& bytes) {
    // A PDF comes as it is, so that a protected one can ask for its password.
    auto pdf = engine::load_combine_input(engine, name, bytes);
    if (!pdf) {
        set_notice_display(notice, pdf.error());
        return std::unexpected(NoSource{});
    }
    // The first try goes without a password, so a protected file comes back with its bytes in
    // locked.
    return pdf_source(notice, name, *pdf, std::nullopt);
}

// One "Insert pages from {name}" step; the pages it inserted, none if refused.
std::optional<std::uint64_t> insert_source(const AreaScope& scope, DocumentId document,
                                           const std::string& name, InsertSource source,
                                           std::uint64_t at, std::uint64_t select_from) {
    // One past the last inserted page: 4 pages put in at 5 end at 9.
    const std::uint64_t end = saturating_sum(at, source.pages);
    // Each file's pages, once in the document, are selected with those
    // inserted before them: after the last file, all of them.
    if (!apply_edit(scope.edit_scope(),
                    engine::edits::InsertPagesFrom{name, std::nullopt, std::move(source.bytes), at,
                                                   false, std::move(source.opened)},
                    select_inserted_pages(document, select_from, end)))
        return std::nullopt;
    // The file's page count, or less if the sum was capped, so a caller adding it to the position
    // cannot overflow.
    return end - at;
}

// Stores the bytes, document and position together, so the answer can be carried out without the
// file or the selection of this moment.
void ask_source_password(const AreaScope& scope, const std::string& name, const NoSource& why,
                         DocumentId document, std::uint64_t at) {
    PasswordRequest request;
    request.name = name;
    request.bytes = why.locked;
    request.insert = InsertTarget{document, at};
    if (why.wrong_password) request.message = "Incorrect password. Try again.";
    scope.requests.password_request = std::move(request);
}

// The file's bytes: read from its path, or those it came with.
std::optional<cos::SharedBytes> chosen_bytes(NoticeState& notice, const ChosenFile& file) {
    // A path wins over bytes. With neither, an empty buffer stands in, so nullopt is left to mean
    // a failed read.
    if (!file.path) return file.bytes ? file.bytes : std::make_shared<const cos::Bytes>();
    auto read = read_local_file(*file.path);
    if (!read) {
        set_status_message(notice, kCouldNotRead, {{"name", file.name}, {"e", read.error()}});
        return std::nullopt;
    }
    return std::make_shared<const cos::Bytes>(std::move(*read));
}

// The one insertion both routes take.
void insert_files(const AreaScope& scope, std::vector<ChosenFile> files) {
    DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return;
    // Taken and cleared in one step, so a remembered position serves one insertion, even if no
    // file goes in.
    const std::optional<std::uint64_t> remembered = std::exchange(tab->pending_insert_position, {});
    // Worked out before the loop, since the edits below change the selection it depends on.
    const std::uint64_t fallback = position_after_selection(*tab);
    const engine::Session* session = session_of(scope.documents, tab->document_id);
    const std::uint64_t page_count = session ? session->structure.inspected.pages.size() : 0;
    // A remembered position may lie past the end: 12 in a document of 10 pages becomes 10.
    const std::uint64_t start = std::min(remembered.value_or(fallback), page_count);
    const DocumentId document = tab->document_id;
    // With start 3, a file of 2 pages goes in at 3 and moves position to 5. A second one of 4
    // pages goes in at 5, moves it to 9, and the selection runs from 3 up to, but not including,
    // 9.
    std::uint64_t position = start;
    for (const ChosenFile& file : files) {
        const std::optional<cos::SharedBytes> bytes = chosen_bytes(scope.notice, file);
        if (!bytes) continue;
        auto source = source_pdf(scope.documents.engine, scope.notice, file.name, *bytes);
        if (!source) {
            // The first protected file asks for its password; its pages go
            // where they would have gone, before those of the files after it.
            if (source.error().locked && !scope.requests.password_request) {
                // position stays put: if this file waits at 5, the next one goes in at 5 and is
                // pushed back when the answer puts this one there.
                ask_source_password(scope, file.name, source.error(), document, position);
            } else if (source.error().locked) {
                // There is room for one waiting request, so a further protected file gets a
                // notice. A request left from before the loop counts as well.
                set_notice_display(
                    scope.notice,
                    engine::source_error(
                        file.name,
                        engine::SourceOpenError::of(engine::SourceOpenError::Kind::NeedsPassword)));
            }
            continue;
        }
        // A refused edit leaves position where it is, so the next file takes the same place.
        if (const auto inserted =
                insert_source(scope, document, file.name, std::move(*source), position, start))
            position += *inserted;
    }
}

}  // namespace

void insert_files_at_position(const AreaScope& scope, std::vector<ReadFile> files) {
    std::vector<ChosenFile> chosen;
    chosen.reserve(files.size());
    // The path is left unset, which makes chosen_bytes use the buffer instead of reading a file.
    for (ReadFile& file : files)
        chosen.push_back({std::move(file.name), std::nullopt,
                          std::make_shared<const cos::Bytes>(std::move(file.bytes))});
    insert_files(scope, std::move(chosen));
}

void insert_pages_from_chosen_file(const AreaScope& scope, std::vector<ChosenFile> files) {
    insert_files(scope, std::move(files));
}

void insert_protected_source(const AreaScope& scope, PasswordRequest request,
                             std::string password) {
    // The request must carry an insert target, as ask_source_password gives it.
    const InsertTarget target = *request.insert;
    const DocumentTab* tab = active_document_tab(scope.documents);
    // An answer that comes once another document is active is dropped, since the position belongs
    // to the document it was asked for.
    if (!tab || tab->document_id != target.document) return;
    auto source = pdf_source(scope.notice, request.name, request.bytes, std::move(password));
    if (!source) {
        // Asks again with the same target, as the first request was used up; other failures have
        // had their notice.
        if (source.error().locked) {
            ask_source_password(scope, request.name, source.error(), target.document, target.at);
        }
        return;
    }
    // The selection starts at the target itself, so it covers this file's pages and not those
    // inserted before it.
    insert_source(scope, target.document, request.name, std::move(*source), target.at, target.at);
}

void use_as_replacement_source(const AreaScope& scope, ReadFile file) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return;
    auto bytes = std::make_shared<const cos::Bytes>(std::move(file.bytes));
    std::string reason;
    std::uint64_t count = 0;
    // No password is asked for on this route: a file that does not open ends in the message below,
    // and the dialog stays closed.
    if (auto source = engine::open_source_bytes(file.name, bytes, std::nullopt); !source) {
        reason = engine::engine_error_text(source.error());
    } else if (auto counted = organize::count_pages(*source); !counted) {
        reason = counted.error().message();
    } else {
        count = *counted;
    }
    if (!reason.empty()) {
        set_status_message(scope.notice, "Couldn't use {name}: {e}",
                           {{"name", file.name}, {"e", reason}});
        return;
    }
    const std::vector<std::uint64_t> targets = selected_or_current_pages(*tab);
    ReplacePagesState state;
    state.replacement_name = std::move(file.name);
    state.target_pages = targets;
    state.replacement_page_count = count;
    // The dialog's fields count from 1: indexes 2 and 5 give 3 to 6, while target_pages keeps just
    // 2 and 5. The list must hold at least one page for front and back.
    state.replace_from = targets.front() + 1;
    state.replace_to = targets.back() + 1;
    state.replace_start = 1;
    state.replace_range_edited = false;
    state.replacement = std::move(bytes);
    state.binding = binding_for_active_document(scope.documents);
    scope.dialogs.tool_dialogs.replace_pages = std::move(state);
    // Requested last, when the state the dialog works on is in place.
    scope.requests.dialog = DialogKind{Dialog::ReplacePages, 0};
}

}  // namespace ts::ui
