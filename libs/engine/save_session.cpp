#include "engine/save_session.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

#include "cos/full_save.hpp"
#include "cos/incremental_save.hpp"
#include "cos/open.hpp"
#include "cos/snapshot.hpp"
#include "cos/writer.hpp"
#include "cos/xref.hpp"
#include "engine/clock.hpp"
#include "engine/deferred_views.hpp"
#include "engine/open_session.hpp"
#include "engine/page_list.hpp"
#include "engine/pdfa_save_date.hpp"
#include "engine/render_drawing.hpp"
#include "engine/session_as_read.hpp"
#include "engine/session_refresh.hpp"
#include "inspect/structure_inspection.hpp"
#include "render/page_renderer.hpp"

namespace ts::engine {
namespace {

using Kind = EngineError::Kind;
using render::PdfOpenError;

constexpr std::uint64_t kSaveDecodeLimit = 1'073'741'824;

std::unexpected<EngineError> no_such_document() {
    return std::unexpected(EngineError::of(Kind::NoSuchDocument));
}

std::unexpected<PdfOpenError> not_open() {
    return std::unexpected(PdfOpenError::not_readable("the document is not open"));
}

EngineError reopen_failed(std::string text) {
    return EngineError::with_text(Kind::ReopenFailed, std::move(text));
}

cos::PdfResult<cos::Document> load_with(const cos::SharedBytes& bytes,
                                        const std::optional<std::string>& password) {
    return cos::load_document(bytes, cos::OpenCredentials::password(password), kSaveDecodeLimit);
}

bool any_signed(const Deferred<std::vector<sign::SignatureInfo>>& signatures) {
    return std::ranges::any_of(*signatures,
                               [](const sign::SignatureInfo& info) { return info.is_signed; });
}

// Runs a save; failures and escaping exceptions become WriteFailed.
template <class Save>
std::expected<cos::SharedBytes, EngineError> guarded_save(Save&& save) {
    try {
        cos::PdfResult<cos::Bytes> written = save();
        if (!written) return std::unexpected(write_failed_error(written.error()));
        return cos::share_bytes(std::move(*written));
    } catch (...) {
        std::string message = "unknown error";
        try {
            throw;
        } catch (const std::exception& caught) {
            message = caught.what();
        } catch (...) {
        }
        return std::unexpected(EngineError::with_text(Kind::WriteFailed, std::move(message)));
    }
}

// An update on top of the saved bytes holding every difference of the
// document, which was read from other bytes.
cos::PdfResult<cos::Bytes> update_of_saved(const PreparedSave& save, const cos::Document& document) {
    cos::PdfResult<cos::Document> saved = load_with(save.saved_bytes, save.saved_permissions);
    if (!saved) return std::unexpected(saved.error());
    if (auto recorded = cos::record_changes_from(*saved, document); !recorded) {
        return std::unexpected(recorded.error());
    }
    return cos::save_update(*saved, save.options);
}

std::string open_error_text(const PdfOpenError& error) { return error.message(); }

// Whether a save wrote the file as read.
bool wrote_file_as_read(const cos::SharedBytes& as_read, const cos::SharedBytes& bytes) {
    return as_read && bytes && (as_read == bytes || *as_read == *bytes);
}

// The file as read, for an unedited signed form that the open laid out.
cos::SharedBytes signed_file_as_read(const Session& session) {
    const FileAsRead* as_read = unedited_file_as_read(session);
    const std::vector<sign::SignatureInfo>* checked = session.signatures.if_ready();
    if (!as_read || !checked || std::ranges::none_of(*checked, [](const sign::SignatureInfo& info) {
            return info.is_signed;
        }))
        return nullptr;
    return as_read->bytes;
}

// Whether `bytes` are `base` with an update appended: the objects keep their
// numbers.
bool extends(const cos::SharedBytes& bytes, const cos::SharedBytes& base) {
    return base && bytes->size() >= base->size() &&
           std::equal(base->begin(), base->end(), bytes->begin());
}

}  // namespace

cos::SaveOptions save_options_at(const std::function<std::int64_t()>& now_hook) {
    cos::SaveOptions options = refresh_save_options();
    const std::optional<std::int64_t> now =
        now_hook ? std::optional<std::int64_t>(now_hook()) : system_clock().seconds();
    if (now && *now >= 0) options.mod_date = cos::pdf_date(*now);
    return options;
}

cos::SaveOptions engine_save_options(const Engine& engine) {
    return save_options_at(engine.now_hook);
}

std::expected<cos::SharedBytes, EngineError> rewrite_to_bytes(
    const std::function<std::int64_t()>& now_hook, const cos::Document& document) {
    const cos::SaveOptions options = save_options_at(now_hook);
    return guarded_save(
        [&] { return cos::save_document(with_save_date(document, options), options); });
}

std::expected<PreparedSave, EngineError> prepare_save(Engine& engine, DocumentId id,
                                                      bool rewrite) {
    Session* session = find_session(engine, id);
    if (!session) return no_such_document();
    if (rewrite && any_signed(session->signatures))
        return std::unexpected(EngineError::of(Kind::SignedRewrite));
    if (rewrite && !session->document) {
        return std::unexpected(
            EngineError::with_text(Kind::NotEditable, session->edit_error.value_or("")));
    }
    PreparedSave save;
    save.rewrite = rewrite;
    if (session->document) save.document = cos::copy_document(*session->document);
    save.file_bytes = session->file_bytes;
    save.saved_bytes = session->saved_bytes;
    save.signatures = session->signatures;
    save.saved_permissions = session->saved_protection_passwords.permissions;
    save.permissions = session->protection_passwords.permissions;
    save.password = session->password;
    save.page_count = session->structure.inspected.pages.size();
    save.options = engine_save_options(engine);
    save.edit_count = session->edit_count;
    if (session->document && !session->structure.inspected.xfa_needs_rendering) {
        save.views_inputs = views_inputs(*session, session->password);
        save.views_inputs->draw_anew = true;
    }
    save.trusted = session->trusted_certificates;
    save.signature_cache = session->signature_cache;
    save.as_read_bytes = signed_file_as_read(*session);
    return save;
}

std::expected<cos::SharedBytes, EngineError> write_prepared_save(const PreparedSave& save) {
    if (!save.document) return save.file_bytes;
    if (save.as_read_bytes && !save.rewrite) return save.as_read_bytes;
    const cos::Document& document = *save.document;
    const cos::SaveOptions& options = save.options;
    if (save.rewrite)
        return guarded_save(
            [&] { return cos::save_document(with_save_date(document, options), options); });
    const bool from_saved = document.file_bytes == save.saved_bytes;
    const bool has_index = cos::xref_index_has_entries(*document.xref_index);
    const bool unchanged =
        document.changed_objects.empty() && from_saved && !document.security_changed;
    if (unchanged && (has_index || any_signed(save.signatures))) return save.saved_bytes;
    return guarded_save([&]() -> cos::PdfResult<cos::Bytes> {
        const cos::Document dated = with_save_date(document, options);
        // Other readers may read an update to a file that needed repair
        // without it (an old object stream wins); a rewrite reads alike
        // everywhere. Signatures need the update.
        if (document.repaired_on_load && !any_signed(save.signatures)) {
            return cos::save_document(dated, options);
        }
        if (document.rewrite_required || document.security_changed || from_saved || !has_index) {
            return cos::save_update(dated, options);
        }
        return update_of_saved(save, dated);
    });
}

std::expected<void, EngineError> verify_prepared_save(const PreparedSave& save,
                                                      const cos::SharedBytes& bytes) {
    if (!save.document) return {};
    // The file as read opened before; it is not the layout the session shows.
    if (wrote_file_as_read(save.as_read_bytes, bytes)) return {};
    cos::PdfResult<cos::Document> loaded = load_with(bytes, save.permissions);
    if (!loaded) return std::unexpected(reopen_failed(loaded.error().message()));
    if (auto opened = inspect::open_pdf_guarded(bytes, save.password, save.page_count); !opened) {
        return std::unexpected(reopen_failed(open_error_text(opened.error())));
    }
    const cos::Document& document = *save.document;
    const bool same_numbers =
        extends(bytes, document.file_bytes) || extends(bytes, save.saved_bytes);
    if (auto checked = check_saved_document(as_read_back(document, *loaded), *loaded, same_numbers);
        !checked) {
        return std::unexpected(reopen_failed(std::move(checked.error())));
    }
    // The rendering parser must draw the saved pages as our reader reads
    // them: a file it reads otherwise (an update after damage that it
    // repairs its own way) would show the user other pages on reopening.
    auto rendered = inspect::rendered_pages(bytes, save.password);
    if (!rendered) return std::unexpected(reopen_failed(open_error_text(rendered.error())));
    if (auto differs = page_list_mismatch(*loaded, *rendered))
        return std::unexpected(reopen_failed(std::move(*differs)));
    return {};
}

std::expected<std::optional<cos::Document>, EngineError> reopen_prepared_save(
    const PreparedSave& save, const cos::SharedBytes& bytes) {
    if (!save.document) return std::nullopt;
    // The session goes on showing its own layout of the file it wrote back.
    if (wrote_file_as_read(save.as_read_bytes, bytes)) return cos::copy_document(*save.document);
    cos::PdfResult<cos::Document> loaded = load_with(bytes, save.permissions);
    if (!loaded) return std::unexpected(reopen_failed(loaded.error().message()));
    return std::move(*loaded);
}

std::optional<SavedViews> read_saved_views(const PreparedSave& save,
                                           const cos::Document& document) {
    if (!save.views_inputs) return std::nullopt;
    SavedViews saved{save.edit_count, save.trusted, cos::copy_document(document), {}};
    // The rebuild reads the document's own current bytes, which its load
    // may have changed from those written. A reading that fails leaves the
    // rebuild to meet the failure itself. The signatures are checked here
    // while the session's earlier check is done: one still pending is not
    // waited for, and the landing leaves the new one for later.
    std::expected<EditedBytes, EngineError> read =
        save.signatures.ready()
            ? check_edited_signatures(saved.document, save.trusted, *save.signature_cache)
            : write_edited_bytes(saved.document);
    if (!read) return std::nullopt;
    std::expected<ReadViews, PdfOpenError> views =
        read_views(saved.document, read->bytes, *save.views_inputs);
    if (!views) return std::nullopt;
    read->views = std::move(*views);
    saved.read = std::move(*read);
    return saved;
}

std::expected<void, EngineError> adopt_saved_document(
    Engine& engine, DocumentId id, cos::SharedBytes bytes, std::optional<cos::Document> document,
    std::optional<std::string> path, SignatureRecheck recheck, std::optional<SavedViews> views) {
    Session* session = find_session(engine, id);
    if (!session) return no_such_document();
    SignatureRefresh how = refresh_for(recheck);
    // What was read ahead is the rebuild's own reading while nothing
    // changed the session since the save was prepared.
    if (views && document && session->document && views->edit_count == session->edit_count) {
        document = std::move(views->document);
        // Verdicts for another list than the session's are checked again.
        if (views->trusted != session->trusted_certificates) views->read.signatures.reset();
        how.written = &views->read;
    }
    if (session->document && document) {
        // Over the file as read, the session's layout stays what later
        // saves update.
        if (!session->as_read || !wrote_file_as_read(session->as_read->bytes, bytes))
            session->saved_bytes = std::move(bytes);
        session->document = std::move(*document);
        session->saved_protection_passwords = session->protection_passwords;
    }
    if (path) {
        const std::string name = std::filesystem::path(*path).filename().string();
        session->file_name = name.empty() ? *path : name;
        session->file_path = std::move(path);
    }
    session->dirty = false;
    session->edit_count += 1;
    if (auto rebuilt = rebuild_session_views(*session, true, how); !rebuilt) {
        restart_render_pool(*session);
        return rebuilt;
    }
    return {};
}

std::expected<cos::SharedBytes, EngineError> save_incremental(Engine& engine, DocumentId id) {
    auto save = prepare_save(engine, id, false);
    if (!save) return std::unexpected(save.error());
    return write_prepared_save(*save);
}

std::expected<cos::SharedBytes, EngineError> save_rewritten(Engine& engine, DocumentId id) {
    auto save = prepare_save(engine, id, true);
    if (!save) return std::unexpected(save.error());
    return write_prepared_save(*save);
}

std::expected<void, EngineError> verify_reopen(Engine& engine, DocumentId id,
                                               const cos::SharedBytes& bytes) {
    auto save = prepare_save(engine, id, false);
    if (!save) return std::unexpected(save.error());
    return verify_prepared_save(*save, bytes);
}

std::expected<void, EngineError> reload_from_bytes(Engine& engine, DocumentId id,
                                                   cos::SharedBytes bytes,
                                                   std::optional<std::string> path,
                                                   SignatureRecheck recheck) {
    auto save = prepare_save(engine, id, false);
    if (!save) return std::unexpected(save.error());
    auto reopened = reopen_prepared_save(*save, bytes);
    if (!reopened) return std::unexpected(reopened.error());
    return adopt_saved_document(engine, id, std::move(bytes), std::move(*reopened),
                                std::move(path), recheck);
}

std::expected<void, EngineError> reload_after_signing(Engine& engine, DocumentId id,
                                                      cos::SharedBytes bytes,
                                                      std::optional<std::string> path,
                                                      SignatureRecheck recheck) {
    if (auto reloaded = reload_from_bytes(engine, id, std::move(bytes), std::move(path), recheck);
        !reloaded) {
        return reloaded;
    }
    Session* session = find_session(engine, id);
    if (session && session->document) {
        session->undo.clear();
        session->redo.clear();
    }
    return {};
}

namespace {

// The password the saved bytes were opened with: after a protection change
// the working bytes carry other passwords than the file on disk.
std::optional<std::string> saved_open_password(const Session& session) {
    const ProtectionPasswords& saved = session.saved_protection_passwords;
    return saved.permissions ? saved.permissions : saved.open;
}

}  // namespace

std::vector<std::uint64_t> saved_revision_ends(const Session& session) {
    if (!session.document) return {};
    // The working bytes are a rewrite after a protection change, applied
    // redactions or a repaired open; the revisions are those of the file.
    if (session.file_bytes == session.saved_bytes) return cos::revision_ends(*session.document);
    cos::PdfResult<cos::Document> saved =
        load_with(session.saved_bytes, saved_open_password(session));
    return saved ? cos::revision_ends(*saved) : std::vector<std::uint64_t>();
}

std::expected<DocumentId, PdfOpenError> open_saved_prefix(Engine& engine, DocumentId id,
                                                          std::uint64_t length, std::string name) {
    Session* session = find_session(engine, id);
    if (!session) return std::unexpected(PdfOpenError::other("no such document"));
    SavedPrefix prefix = saved_prefix(*session, length);
    return open_session_guarded(engine, std::move(name), std::nullopt, std::move(prefix.bytes),
                                prefix.password);
}

SavedPrefix saved_prefix(const Session& session, std::uint64_t length) {
    const cos::Bytes& saved = *session.saved_bytes;
    const auto cut = static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(length, saved.size()));
    return {cos::share_bytes(cos::Bytes(saved.begin(), saved.begin() + cut)),
            saved_open_password(session)};
}

std::string snapshot_stem(std::string_view file_name) {
    while (file_name.ends_with(".pdf")) file_name.remove_suffix(4);
    while (file_name.ends_with(".PDF")) file_name.remove_suffix(4);
    return std::string(file_name);
}

std::string revision_document_name(std::string_view file_name, std::uint64_t revision) {
    return fmt::format("{} (revision {}).pdf", snapshot_stem(file_name), revision);
}

std::expected<DocumentId, std::string> open_revision_document(Engine& engine, DocumentId id,
                                                              std::uint64_t revision) {
    Session* session = find_session(engine, id);
    if (!session) return std::unexpected(std::string("no such document"));
    const std::vector<std::uint64_t> ends = saved_revision_ends(*session);
    if (revision == 0 || revision > ends.size()) {
        return std::unexpected(fmt::format("the document has {} revision(s)", ends.size()));
    }
    std::expected<DocumentId, PdfOpenError> opened = open_saved_prefix(
        engine, id, ends[revision - 1], revision_document_name(session->file_name, revision));
    if (!opened) return std::unexpected(open_error_text(opened.error()));
    return *opened;
}

std::optional<std::string> reopening_password(const Session& session) {
    return session.document && session.protection_passwords.permissions
               ? session.protection_passwords.permissions
               : session.password;
}

std::expected<ChangedFileOpen, PdfOpenError> prepare_changed_file(Engine& engine, DocumentId id) {
    const Session* old = find_session(engine, id);
    if (!old) return not_open();
    ChangedFileOpen open{engine_open_context(engine), old->file_name, old->file_path,
                         reopening_password(*old)};
    // The reading colours are the reader's choice, not the file's: the new
    // session's pool starts with them, once.
    open.context.reading_params = old->render_options.reading_params;
    open.context.last_drawing = old->render_drawing;
    return open;
}

std::expected<Session, PdfOpenError> open_changed_file(const ChangedFileOpen& open,
                                                       cos::SharedBytes bytes,
                                                       SignatureRecheck recheck) {
    // A file that reads as the one the render source was drawn from is read
    // from that same buffer, so the new document renders from that drawing
    // where it matches it.
    OpenContext context = open.context;
    if (context.last_drawing && *context.last_drawing->drawn_from.file_bytes == *bytes) {
        bytes = context.last_drawing->drawn_from.file_bytes;
    } else {
        context.last_drawing.reset();
    }
    std::expected<Session, PdfOpenError> fresh = open_session_under_guard(
        context, open.file_name, open.file_path, std::move(bytes), open.password);
    if (!fresh) return fresh;
    // Read here, as no worker reads them later for a reload; with Later the
    // signatures' check is left for the caller to hand to one.
    if (recheck == SignatureRecheck::Later) {
        (void)fresh->added_items_cache.get();
    } else {
        read_opening_views(opening_views(*fresh));
    }
    return fresh;
}

std::expected<Session, PdfOpenError> adopt_changed_file(Engine& engine, DocumentId id,
                                                        Session fresh) {
    Session* old = find_session(engine, id);
    if (!old) return not_open();
    fresh.id = id;
    fresh.edit_count = old->edit_count + 1;
    fresh.recovery_count = old->edit_count + 1;
    std::swap(*old, fresh);
    return fresh;
}

std::expected<void, PdfOpenError> reload_changed_file(Engine& engine, DocumentId id,
                                                      cos::SharedBytes bytes,
                                                      SignatureRecheck recheck) {
    std::expected<ChangedFileOpen, PdfOpenError> open = prepare_changed_file(engine, id);
    if (!open) return std::unexpected(open.error());
    std::expected<Session, PdfOpenError> fresh =
        open_changed_file(*open, std::move(bytes), recheck);
    if (!fresh) return std::unexpected(fresh.error());
    std::expected<Session, PdfOpenError> replaced =
        adopt_changed_file(engine, id, std::move(*fresh));
    if (!replaced) return std::unexpected(replaced.error());
    return {};
}

namespace {

// Leaves the session a check of its signatures with `trusted` unless its
// document is known to have none; a check still running from the open used
// an older list.
std::optional<Deferred<std::vector<sign::SignatureInfo>>> check_with(
    Session& session, const SharedCertificates& trusted) {
    session.trusted_certificates = trusted;
    if (!session.document || !may_have_signatures(session)) return std::nullopt;
    leave_signature_check(session, session.file_bytes);
    return session.signatures;
}

}  // namespace

std::vector<Deferred<std::vector<sign::SignatureInfo>>> change_trusted_certificates(
    Engine& engine, std::vector<sign::Certificate> certificates) {
    engine.trusted_certificates =
        std::make_shared<const std::vector<sign::Certificate>>(std::move(certificates));
    std::vector<Deferred<std::vector<sign::SignatureInfo>>> checks;
    for (Session& session : engine.sessions) {
        if (auto check = check_with(session, engine.trusted_certificates))
            checks.push_back(std::move(*check));
        if (!session.document) continue;
        session.render_source = session_render_source(session, session.file_bytes);
        restart_render_pool(session);
    }
    return checks;
}

std::optional<Deferred<std::vector<sign::SignatureInfo>>> follow_trusted_certificates(
    Engine& engine, DocumentId id) {
    Session* session = find_session(engine, id);
    if (!session || session->trusted_certificates == engine.trusted_certificates)
        return std::nullopt;
    return check_with(*session, engine.trusted_certificates);
}

void set_trusted_certificates(Engine& engine, std::vector<sign::Certificate> certificates) {
    for (const auto& check : change_trusted_certificates(engine, std::move(certificates)))
        check.shared();
}

}  // namespace ts::engine
