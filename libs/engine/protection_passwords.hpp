#pragma once
// Checks and values for "Protect with password", and the passwords a session
// keeps after an edit.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include "engine/document_edit.hpp"
#include "engine/engine_error.hpp"
#include "engine/password_protection.hpp"
#include "engine/session_records.hpp"

namespace ts::engine {

// Invalid with the first rule the two passwords break.
std::expected<void, EngineError> check_protection_passwords(const PasswordProtection& protection);

// The /P value for the choices: -1 without a permissions password.
std::int32_t permission_value(const PasswordProtection& protection);

std::string lower_hex(std::span<const std::uint8_t> bytes);

// The (open, owner) pair an edit leaves the session with; nothing when the
// edit leaves the passwords alone.
std::optional<ProtectionPasswords> passwords_after_edit(const DocumentEdit& edit);

}  // namespace ts::engine
