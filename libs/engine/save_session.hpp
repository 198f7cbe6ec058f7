#pragma once
// Turning a session's document into file bytes, and bringing a session up to
// date with bytes that were written or that changed on disk. Saving never
// touches the disk: the caller writes the bytes and hands them back.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/object.hpp"
#include "cos/save_trailer.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "engine/open_session.hpp"
#include "engine/read_views.hpp"
#include "engine/session_refresh.hpp"
#include "render/pdf_open_error.hpp"

namespace ts::engine {

// The options of the two saves: the modification date from the engine
// clock, the writer's identifier seed, compression on.
cos::SaveOptions engine_save_options(const Engine& engine);
cos::SaveOptions save_options_at(const std::function<std::int64_t()>& now_hook);

// A full rewrite of any document with those options (the modification date
// from `now_hook`, else the system clock).
std::expected<cos::SharedBytes, EngineError> rewrite_to_bytes(
    const std::function<std::int64_t()>& now_hook, const cos::Document& document);

std::expected<cos::SharedBytes, EngineError> save_incremental(Engine& engine, DocumentId id);
std::expected<cos::SharedBytes, EngineError> save_rewritten(Engine& engine, DocumentId id);
std::expected<void, EngineError> verify_reopen(Engine& engine, DocumentId id,
                                               const cos::SharedBytes& bytes);
// The session's signatures are checked over the new bytes as `recheck` says.
std::expected<void, EngineError> reload_from_bytes(
    Engine& engine, DocumentId id, cos::SharedBytes bytes, std::optional<std::string> path,
    SignatureRecheck recheck = SignatureRecheck::InCall);

// The same save in steps, so that its long part can leave the interface
// thread: prepare_save takes from the session what the save reads (a copy
// of its document, the bytes it was saved as, its passwords and verdicts);
// write_prepared_save, verify_prepared_save and reopen_prepared_save read
// only that, on any thread, while the session is used, and read_saved_views
// reads the views of the document read back there too; adopt_saved_document
// makes the session continue from the bytes and the document read back.
struct PreparedSave {
    bool rewrite = false;
    std::optional<cos::Document> document;  // none: view-only
    cos::SharedBytes file_bytes;
    cos::SharedBytes saved_bytes;
    // Read where the save needs them, waiting there while they are pending.
    Deferred<std::vector<sign::SignatureInfo>> signatures;
    std::optional<std::string> saved_permissions;  // what the saved bytes open with
    std::optional<std::string> permissions;        // what the new bytes open with
    std::optional<std::string> password;
    std::uint64_t page_count = 0;  // of the session's summary
    cos::SaveOptions options;
    std::uint64_t edit_count = 0;
    // None for a view-only session, and for an XFA form, whose rebuild reads
    // the session's form state first.
    std::optional<ViewsInputs> views_inputs;
    // What read_saved_views checks the signatures of the document read back
    // with, so that the landing only installs the verdicts.
    SharedCertificates trusted;
    std::shared_ptr<sign::SignatureValidationCache> signature_cache;
    // A signed form the user did not edit, shown in the program's own
    // layout: the save writes the file as read, unchanged.
    cos::SharedBytes as_read_bytes;
};
// A rewrite of a signed or a view-only document is refused here.
std::expected<PreparedSave, EngineError> prepare_save(Engine& engine, DocumentId id, bool rewrite);
std::expected<cos::SharedBytes, EngineError> write_prepared_save(const PreparedSave& save);
std::expected<void, EngineError> verify_prepared_save(const PreparedSave& save,
                                                      const cos::SharedBytes& bytes);
// The written bytes read as the session's next document (none for a
// view-only session).
std::expected<std::optional<cos::Document>, EngineError> reopen_prepared_save(
    const PreparedSave& save, const cos::SharedBytes& bytes);
// The views of the document read back, read for the session as it was
// prepared from a copy of it (which the reading may mark, as the rebuild
// marks the session's), with the copy's current bytes and, when the
// session's verdicts were known, its signatures' verdicts over them; none
// when the save reads none ahead or the reading failed.
struct SavedViews {
    std::uint64_t edit_count = 0;
    SharedCertificates trusted;  // what the verdicts were checked with
    cos::Document document;
    EditedBytes read;
};
std::optional<SavedViews> read_saved_views(const PreparedSave& save, const cos::Document& document);
// While the session is as it was prepared, `views` are installed with
// their copy of the document, and their verdicts while the session trusts
// the certificates they were checked with (else its signatures are checked
// as `recheck` says); otherwise the views are read here.
std::expected<void, EngineError> adopt_saved_document(Engine& engine, DocumentId id,
                                                      cos::SharedBytes bytes,
                                                      std::optional<cos::Document> document,
                                                      std::optional<std::string> path,
                                                      SignatureRecheck recheck,
                                                      std::optional<SavedViews> views = {});
// As reload_from_bytes; the history is emptied, since the signature covers
// the saved state.
std::expected<void, EngineError> reload_after_signing(
    Engine& engine, DocumentId id, cos::SharedBytes bytes, std::optional<std::string> path,
    SignatureRecheck recheck = SignatureRecheck::InCall);

// The ends of the revisions of the file as last saved (or opened); none for
// a view-only session or a file without readable revisions.
std::vector<std::uint64_t> saved_revision_ends(const Session& session);

// The first `length` bytes of the file as last saved (all of it when
// shorter), with the password those bytes were opened with: what a
// snapshot of the file opens from.
struct SavedPrefix {
    cos::SharedBytes bytes;
    std::optional<std::string> password;
};
SavedPrefix saved_prefix(const Session& session, std::uint64_t length);

// The saved prefix opened as a document of its own named `name`.
std::expected<DocumentId, render::PdfOpenError> open_saved_prefix(Engine& engine, DocumentId id,
                                                                  std::uint64_t length,
                                                                  std::string name);

// The file name without its trailing ".pdf" and then ".PDF" endings.
std::string snapshot_stem(std::string_view file_name);

// "{stem} (revision {n}).pdf": the name a revision opens under.
std::string revision_document_name(std::string_view file_name, std::uint64_t revision);

// Opens revision `revision` (from 1) of the file as a document of its own.
std::expected<DocumentId, std::string> open_revision_document(Engine& engine, DocumentId id,
                                                              std::uint64_t revision);

// Replaces the session by a fresh open of the new bytes under the same id;
// the open's check of the signatures is read in the call, or with Later left
// pending for the caller to hand to a worker.
std::expected<void, render::PdfOpenError> reload_changed_file(
    Engine& engine, DocumentId id, cos::SharedBytes bytes,
    SignatureRecheck recheck = SignatureRecheck::InCall);

// reload_changed_file in three steps, so that the open can leave the
// interface thread: what the open takes from the session, the open of the
// new bytes on any thread, and the new session put in the old one's place.
// The password that opens a new file of the session, such as the optimizer's
// copy: the permissions password an edit set, else the one it was opened with.
std::optional<std::string> reopening_password(const Session& session);

struct ChangedFileOpen {
    OpenContext context;
    std::string file_name;
    std::optional<std::string> file_path;
    std::optional<std::string> password;
};
std::expected<ChangedFileOpen, render::PdfOpenError> prepare_changed_file(Engine& engine,
                                                                          DocumentId id);
std::expected<Session, render::PdfOpenError> open_changed_file(const ChangedFileOpen& open,
                                                               cos::SharedBytes bytes,
                                                               SignatureRecheck recheck);
// Gives back the replaced session, for the caller to free where it likes;
// the old session stays as it was when this fails.
std::expected<Session, render::PdfOpenError> adopt_changed_file(Engine& engine, DocumentId id,
                                                                Session fresh);

// The list becomes the engine's trusted certificates. Every open document
// that has or may have signatures gets a check of them with the new list,
// left for later (deferred.hpp) and returned for a worker to run; until it
// ran, the session's signatures are pending.
std::vector<Deferred<std::vector<sign::SignatureInfo>>> change_trusted_certificates(
    Engine& engine, std::vector<sign::Certificate> certificates);
// The same, running the checks here.
void set_trusted_certificates(Engine& engine, std::vector<sign::Certificate> certificates);
// A document opened with a list the engine has replaced since gets the
// check of a change; none when it was opened with the engine's list.
std::optional<Deferred<std::vector<sign::SignatureInfo>>> follow_trusted_certificates(
    Engine& engine, DocumentId id);

}  // namespace ts::engine
