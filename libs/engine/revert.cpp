/*
 * Takes an open document back to its saved bytes, lifts its restrictions with a password, and
 * lists sessions for recovery. A revert runs in three stages: prepare_revert copies the needed
 * state and gathers candidate passwords, run_revert reopens the saved bytes and rebuilds the views
 * inside that copy, and finish_revert swaps the result into the session. The session's edit_count
 * ties the stages together, as a count that moved in between makes the last stage refuse. The same
 * count, held against recovery_count, decides which sessions are handed out for recovery.
 */
#include "engine/revert.hpp"

#include <utility>

#include "cos/document.hpp"
#include "cos/open.hpp"
#include "cos/security_setup.hpp"
#include "engine/edit_history.hpp"
#include "engine/session_refresh.hpp"

namespace ts::engine {
namespace {

using Kind = EngineError::Kind;

constexpr std::uint64_t kRevertDecodeLimit = 1'073'741'824;

std::expected<Session*, EngineError> editable_session(Engine& engine, DocumentId id) {
    Session* session = find_session(engine, id);
    if (!session) return std::unexpected(EngineError::of(Kind::NoSuchDocument));
    // A session can be open without an editable document; the reason stored in edit_error then
    // goes into the error. Callers may dereference both the returned pointer and its document.
    if (!session->document) {
        return std::unexpected(
            EngineError::with_text(Kind::NotEditable, session->edit_error.value_or("")));
    }
    return session;
}

// A document without security has nothing to lift and counts as unrestricted.
bool restricted(const cos::Document& document) {
    return document.security && !crypt::permission_bits(*document.security).full_access;
}

// Lifts the document's restrictions; true when the password fit.
bool unlock_step(HistoryStep& step, std::string_view password) {
    if (!restricted(step.previous_document)) return false;
    if (!cos::apply_password(step.previous_document, password)) return false;
    // When the password fits but security_changed is set, the step's document is unlocked and the
    // result is still false, so the caller leaves the step's recorded passwords as they are.
    return !step.previous_document.security_changed;
}

}  // namespace

namespace {

// What the revert and the rebuild of the views read of the session; the
// history stays behind, as the revert empties it.
Session revert_copy(const Session& session) {
    // The document is left out as well as the history: run_revert fills it by loading the saved
    // bytes. Undo and redo stay empty here, and swapping them in is what clears the session's
    // history.
    Session copy;
    copy.id = session.id;
    copy.file_name = session.file_name;
    copy.file_path = session.file_path;
    copy.file_bytes = session.file_bytes;
    copy.password = session.password;
    copy.protection_passwords = session.protection_passwords;
    copy.saved_protection_passwords = session.saved_protection_passwords;
    copy.saved_bytes = session.saved_bytes;
    copy.appearance_cache = session.appearance_cache;
    copy.structure = session.structure;
    copy.form_fields = session.form_fields;
    copy.signatures = session.signatures;
    if (session.fields_read_from)
        copy.fields_read_from = cos::copy_document(*session.fields_read_from);
    copy.trusted_certificates = session.trusted_certificates;
    copy.signature_cache = session.signature_cache;
    copy.xfa_layout = session.xfa_layout;
    copy.xfa_notes = session.xfa_notes;
    copy.as_read = session.as_read;
    copy.script_session = session.script_session;
    copy.scripts_off = session.scripts_off;
    copy.render_drawing = session.render_drawing;
    copy.render_options = session.render_options;
    return copy;
}

// What the revert and the rebuild changed, from the copy into the session;
// the copy takes what the session had, the emptied history too.
void take_reverted(Session& session, Session& copy) {
    // Swapping hands the old state to the copy instead of freeing it here. The passwords are
    // assigned before sync_render_password, which works from the session. The render options are
    // left out of the swaps on purpose, so the session keeps its own.
    std::swap(session.document, copy.document);
    session.protection_passwords = copy.protection_passwords;
    std::swap(session.undo, copy.undo);
    std::swap(session.redo, copy.redo);
    sync_render_password(session);
    session.dirty = document_differs_from_saved(session);
    // A finished revert counts as an edit, so finishing the same loaded revert a second time is
    // refused.
    session.edit_count += 1;
    std::swap(session.file_bytes, copy.file_bytes);
    std::swap(session.appearance_cache, copy.appearance_cache);
    std::swap(session.structure, copy.structure);
    std::swap(session.form_fields, copy.form_fields);
    std::swap(session.signatures, copy.signatures);
    std::swap(session.fields_read_from, copy.fields_read_from);
    std::swap(session.xfa_layout, copy.xfa_layout);
    std::swap(session.xfa_notes, copy.xfa_notes);
    std::swap(session.script_session, copy.script_session);
    std::swap(session.added_items_cache, copy.added_items_cache);
    std::swap(session.cached_links, copy.cached_links);
    std::swap(session.render_drawing, copy.render_drawing);
    std::swap(session.render_source, copy.render_source);
    // The pool follows the session's render options, which the reader may
    // have changed meanwhile.
    restart_render_pool(session);
}

}  // namespace

std::expected<SavedVersionRevert, EngineError> prepare_revert(Engine& engine, DocumentId id) {
    std::expected<Session*, EngineError> found = editable_session(engine, id);
    if (!found) return std::unexpected(found.error());
    const Session& session = **found;
    SavedVersionRevert revert{id, session.edit_count, {}, revert_copy(session), {}, false};
    // Candidates go from the likeliest to the last resort. With undo steps A then B, the order is
    // saved pair, current pair, B, A, and finally the empty pair, which tries the file without a
    // recorded password. The redo steps are not consulted.
    revert.candidates = {session.saved_protection_passwords, session.protection_passwords};
    for (auto step = session.undo.rbegin(); step != session.undo.rend(); ++step) {
        revert.candidates.push_back(step->previous_protection);
    }
    revert.candidates.push_back(ProtectionPasswords{});
    return revert;
}

void run_revert(SavedVersionRevert& revert, SignatureRecheck recheck) {
    Session& session = revert.copy;
    for (const ProtectionPasswords& candidate : revert.candidates) {
        cos::PdfResult<cos::Document> loaded = cos::load_document(
            session.saved_bytes, cos::OpenCredentials::password(candidate.permissions),
            kRevertDecodeLimit);
        // Whatever the reason for the failure, the next candidate is tried; only when all have
        // failed is ReopenFailed reported, and then loaded stays false.
        if (!loaded) continue;
        // Set before the views are rebuilt, so finish_revert puts the loaded document into the
        // session even if the rebuild reports an error.
        revert.loaded = true;
        session.document = std::move(*loaded);
        session.protection_passwords = candidate;
        sync_render_password(session);
        revert.outcome = rebuild_session_views(session, true, refresh_for(recheck));
        return;
    }
    revert.outcome = std::unexpected(
        EngineError::with_text(Kind::ReopenFailed, "the saved file can't be opened"));
}

std::expected<void, EngineError> finish_revert(Engine& engine, SavedVersionRevert& revert) {
    // The session is looked up again by id, since it may have been closed after the copy was
    // taken.
    Session* session = find_session(engine, revert.id);
    if (!session) return std::unexpected(EngineError::of(Kind::NoSuchDocument));
    // If the copy was taken at count 5 and the session now stands at 6, swapping would throw that
    // edit away, so the session is left untouched.
    if (session->edit_count != revert.edit_count) {
        return std::unexpected(EngineError::with_text(
            Kind::ReopenFailed, "the document changed while it was reverted"));
    }
    // A rebuild that failed leaves the revert done, with the pool restarted.
    if (revert.loaded) take_reverted(*session, revert.copy);
    return revert.outcome;
}

std::expected<void, EngineError> reload_saved_version(Engine& engine, DocumentId id,
                                                      SignatureRecheck recheck) {
    std::expected<SavedVersionRevert, EngineError> revert = prepare_revert(engine, id);
    if (!revert) return std::unexpected(revert.error());
    run_revert(*revert, recheck);
    return finish_revert(engine, *revert);
}

std::expected<void, EngineError> unlock_with_password(Engine& engine, DocumentId id,
                                                      std::string_view password) {
    std::expected<Session*, EngineError> found = editable_session(engine, id);
    if (!found) return std::unexpected(found.error());
    Session& session = **found;
    cos::Document& document = *session.document;
    // An unrestricted document succeeds at once, without the password being checked or recorded.
    if (!restricted(document)) return {};
    if (cos::PdfResult<void> applied = cos::apply_password(document, password); !applied) {
        if (applied.error().kind == cos::PdfError::Kind::WrongPassword) {
            return std::unexpected(EngineError::of(Kind::WrongPassword));
        }
        return std::unexpected(EngineError::with_text(Kind::Invalid, applied.error().message()));
    }
    // The password is recorded only while the document still has the security it was opened with;
    // after a change of security the stored pair is left alone.
    if (!document.security_changed)
        session.protection_passwords.permissions = std::string(password);
    // History steps hold documents of their own, so without this an undo or redo would bring the
    // restrictions back. A step that the password doesn't fit is passed over without an error.
    for (std::vector<HistoryStep>* steps : {&session.undo, &session.redo}) {
        for (HistoryStep& step : *steps) {
            if (unlock_step(step, password)) {
                step.previous_protection.permissions = std::string(password);
            }
        }
    }
    return {};
}

std::vector<RecoveryCandidate> take_recovery_candidates(Engine& engine) {
    std::vector<RecoveryCandidate> candidates;
    for (Session& session : engine.sessions) {
        if (!session.dirty || session.edit_count == session.recovery_count) continue;
        // The count is noted as soon as the candidate is taken, so a caller that fails to store it
        // doesn't get the session again until the next edit.
        session.recovery_count = session.edit_count;
        // Either sign is enough: the inspected structure also answers for a session that has no
        // editable document.
        const bool encrypted = session.structure.inspected.encrypted ||
                               (session.document && session.document->security != nullptr);
        candidates.push_back(RecoveryCandidate{session.file_name, session.file_path,
                                               session.file_bytes, session.id, encrypted});
    }
    return candidates;
}

}  // namespace ts::engine
