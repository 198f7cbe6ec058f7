#pragma once
// Session operations on a whole open document that record no undo step:
// going back to the saved version, lifting restrictions with the owner
// password, and telling the recovery autosave what changed.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "engine/session_refresh.hpp"

namespace ts::engine {

struct RecoveryCandidate {
    std::string file_name;
    std::optional<std::string> file_path;
    cos::SharedBytes bytes;  // the session's current bytes, shared
    DocumentId id = 0;
    bool encrypted = false;
};

// Reloads the saved bytes with the first password pair that opens them; the
// history starts afresh, and the signatures are checked as `recheck` says.
std::expected<void, EngineError> reload_saved_version(
    Engine& engine, DocumentId id, SignatureRecheck recheck = SignatureRecheck::InCall);

// reload_saved_version in three steps, so that rebuilding the views can
// leave the interface thread: a copy of what the revert reads of the session,
// the revert of that copy on any thread, and the copy's new state put into
// the session, unless the session was edited since the copy was taken.
struct SavedVersionRevert {
    DocumentId id = 0;
    std::uint64_t edit_count = 0;  // the session's when the copy was taken
    std::vector<ProtectionPasswords> candidates;
    Session copy;
    std::expected<void, EngineError> outcome;  // the run's
    bool loaded = false;                       // a candidate opened the saved bytes
};
std::expected<SavedVersionRevert, EngineError> prepare_revert(Engine& engine, DocumentId id);
void run_revert(SavedVersionRevert& revert, SignatureRecheck recheck);
// Refuses with ReopenFailed "the document changed while it was reverted"
// when the session's edit count moved since the copy was taken. The copy
// is left holding what the session had, for the caller to free where it
// likes.
std::expected<void, EngineError> finish_revert(Engine& engine, SavedVersionRevert& revert);

// Lifts the restrictions of a document opened with its open password, and
// of the history's documents where the password fits them too.
std::expected<void, EngineError> unlock_with_password(Engine& engine, DocumentId id,
                                                      std::string_view password);

// The sessions changed since they were last returned; each is returned once
// per change.
std::vector<RecoveryCandidate> take_recovery_candidates(Engine& engine);

}  // namespace ts::engine
