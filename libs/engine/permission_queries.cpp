/*
 * Turns a session's security handler into answers on what the user may do. permission_state
 * gathers the facts, and the queries below read their answers from it. The edit queries also
 * demand an editable state, which needs a document, while copying has its own rule for a session
 * without one.
 */
#include "engine/permission_queries.hpp"

#include <memory>

namespace ts::engine {

// A handler never changes, and the weak pointer keeps its control block
// alive, so an equal owner is the very same handler.
crypt::Permissions handler_permissions(const cos::SharedSecurityHandler& handler) {
    struct Memo {
        std::weak_ptr<const crypt::SecurityHandler> handler;
        crypt::Permissions permissions;
    };
    // Each thread has its own memo, so no lock is needed. It holds one handler, so switching
    // between two documents works the bits out again at each switch.
    thread_local Memo memo;
    const bool same = !memo.handler.owner_before(handler) && !handler.owner_before(memo.handler) &&
                      !memo.handler.expired();
    if (!same) memo = {handler, crypt::permission_bits(*handler)};
    return memo.permissions;
}

PermissionState permission_state(const Session& session) {
    PermissionState state;
    // Each early return leaves the remaining fields at their defaults, so the bits are read only
    // from a restricted handler.
    if (!session.document) return state;
    state.editable = true;
    const cos::SharedSecurityHandler& handler = session.document->security;
    if (!handler) return state;
    state.has_handler = true;
    if (!handler->restricted) return state;
    const crypt::Permissions permissions = handler_permissions(handler);
    state.full_access = permissions.full_access;
    state.bits = permissions.bits;
    return state;
}

bool has_permission_restrictions(const Session& session) {
    return permission_state(session).restricted();
}

bool has_full_permissions(const Session& session) {
    const PermissionState state = permission_state(session);
    return state.editable && !state.restricted();
}

bool can_organize_pages(const Session& session) {
    const PermissionState state = permission_state(session);
    // Either bit is enough: a file that allows assembly but not modification can still have its
    // pages organised.
    return state.editable && state.allows_any(crypt::kPermAssemble | crypt::kPermModify);
}

bool can_add_comments(const Session& session) {
    const PermissionState state = permission_state(session);
    return state.editable && state.allows_any(crypt::kPermAnnotate);
}

bool can_modify_document(const Session& session) {
    const PermissionState state = permission_state(session);
    return state.editable && state.allows_any(crypt::kPermModify);
}

std::expected<void, EngineError> check_copy_permission(const Session& session) {
    // A view-only session has no handler to ask: an encrypted file shown
    // that way may forbid copying, so it is refused.
    const bool readable = session.document || !session.structure.inspected.encrypted;
    if (readable && permission_state(session).allows_any(crypt::kPermCopy)) return {};
    return std::unexpected(
        EngineError::with_text(EngineError::Kind::NotPermitted, "copying text and images"));
}

}  // namespace ts::engine
