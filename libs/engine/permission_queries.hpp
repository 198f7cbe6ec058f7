#pragma once
// What a session's protection lets the user do, asked by the interface every
// frame. A session without an editable document may do none of it.
#include <cstdint>
#include <expected>

#include "engine/engine.hpp"
#include "engine/engine_error.hpp"

namespace ts::engine {

// The eight user permissions (print, modify, copy, annotate, fill in, extract,
// assemble, high-quality print).
inline constexpr std::int32_t kAllUserPermissions = 0xF3C;

// The protection as the queries see it.
struct PermissionState {
    bool editable = false;
    bool has_handler = false;
    bool full_access = true;
    std::int32_t bits = -1;

    // No handler or full access, else any of `bits_wanted`.
    bool allows_any(std::int32_t bits_wanted) const {
        return !has_handler || full_access || (bits & bits_wanted) != 0;
    }
    // A handler without full access that leaves some user permission clear.
    bool restricted() const {
        return editable && has_handler && !full_access &&
               (bits & kAllUserPermissions) != kAllUserPermissions;
    }
};

PermissionState permission_state(const Session& session);

// permission_bits of the handler, remembered for the last handler asked
// about: the interface asks for every command row of every frame, and
// revisions 5 and 6 decrypt a block for it.
crypt::Permissions handler_permissions(const cos::SharedSecurityHandler& handler);

bool has_permission_restrictions(const Session& session);
bool has_full_permissions(const Session& session);
bool can_organize_pages(const Session& session);
bool can_add_comments(const Session& session);
bool can_modify_document(const Session& session);
// NotPermitted for "copying text and images" when the protection forbids it.
std::expected<void, EngineError> check_copy_permission(const Session& session);

}  // namespace ts::engine
