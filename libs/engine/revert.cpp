#include "engine/revert.hpp"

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
    if (!session->document) {
        return std::unexpected(
            EngineError::with_text(Kind::NotEditable, session->edit_error.value_or("")));
    }
    return session;
}

bool restricted(const cos::Document& document) {
    return document.security && !crypt::permission_bits(*document.security).full_access;
}

// Lifts the document's restrictions; true when the password fit.
bool unlock_step(HistoryStep& step, std::string_view password) {
    if (!restricted(step.previous_document)) return false;
    if (!cos::apply_password(step.previous_document, password)) return false;
    return !step.previous_document.security_changed;
}

}  // namespace

std::expected<void, EngineError> reload_saved_version(Engine& engine, DocumentId id,
                                                      SignatureRecheck recheck) {
    std::expected<Session*, EngineError> found = editable_session(engine, id);
    if (!found) return std::unexpected(found.error());
    Session& session = **found;
    std::vector<ProtectionPasswords> candidates{session.saved_protection_passwords,
                                                session.protection_passwords};
    for (auto step = session.undo.rbegin(); step != session.undo.rend(); ++step) {
        candidates.push_back(step->previous_protection);
    }
    candidates.push_back(ProtectionPasswords{});

    for (const ProtectionPasswords& candidate : candidates) {
        cos::PdfResult<cos::Document> loaded = cos::load_document(
            session.saved_bytes, cos::OpenCredentials::password(candidate.permissions),
            kRevertDecodeLimit);
        if (!loaded) continue;
        session.document = std::move(*loaded);
        session.protection_passwords = candidate;
        session.undo.clear();
        session.redo.clear();
        sync_render_password(session);
        session.dirty = document_differs_from_saved(session);
        session.edit_count += 1;
        if (auto rebuilt = rebuild_session_views(session, true, refresh_for(recheck)); !rebuilt) {
            restart_render_pool(session);
            return rebuilt;
        }
        return {};
    }
    return std::unexpected(
        EngineError::with_text(Kind::ReopenFailed, "the saved file can't be opened"));
}

std::expected<void, EngineError> unlock_with_password(Engine& engine, DocumentId id,
                                                      std::string_view password) {
    std::expected<Session*, EngineError> found = editable_session(engine, id);
    if (!found) return std::unexpected(found.error());
    Session& session = **found;
    cos::Document& document = *session.document;
    if (!restricted(document)) return {};
    if (cos::PdfResult<void> applied = cos::apply_password(document, password); !applied) {
        if (applied.error().kind == cos::PdfError::Kind::WrongPassword) {
            return std::unexpected(EngineError::of(Kind::WrongPassword));
        }
        return std::unexpected(EngineError::with_text(Kind::Invalid, applied.error().message()));
    }
    if (!document.security_changed)
        session.protection_passwords.permissions = std::string(password);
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
        session.recovery_count = session.edit_count;
        const bool encrypted = session.structure.inspected.encrypted ||
                               (session.document && session.document->security != nullptr);
        candidates.push_back(RecoveryCandidate{session.file_name, session.file_path,
                                               session.file_bytes, session.id, encrypted});
    }
    return candidates;
}

}  // namespace ts::engine
