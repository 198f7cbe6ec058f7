/*
 * Checks the passwords chosen for protecting a document, turns the chosen rights into permission
 * bits, and works out which passwords hold after an edit. The password check looks first at the
 * text as typed and then at the form crypt::prepare_password makes of it, since different texts
 * can end up as the same password. The functions share no state and can be called in any order.
 */
#include "engine/protection_passwords.hpp"

#include <algorithm>

#include "crypt/password_forms.hpp"

namespace ts::engine {
namespace {

EngineError invalid(std::string text) {
    return EngineError::with_text(EngineError::Kind::Invalid, std::move(text));
}

// Accepts space to tilde. Bytes of non-ASCII UTF-8 text fail whether char is signed or not: they
// are either negative or above 0x7E.
bool plain_ascii(const std::string& text) {
    return std::ranges::all_of(text, [](char c) { return c >= 0x20 && c <= 0x7E; });
}

}  // namespace

std::expected<void, EngineError> check_protection_passwords(const PasswordProtection& protection) {
    const auto& open = protection.open_password;
    const auto& owner = protection.permissions_password;
    if (!open && !owner) {
        return std::unexpected(
            invalid("enter a password to open the document, a permissions password, or both"));
    }
    if (open && owner && *open == *owner) {
        return std::unexpected(
            invalid("the open password and the permissions password must be different"));
    }
    if ((open && open->empty()) || (owner && owner->empty())) {
        return std::unexpected(invalid("passwords can't be empty"));
    }
    // A compatibility number above that of Aes256 is treated as Aes256.
    const auto level = static_cast<crypt::ProtectionLevel>(std::min<std::uint8_t>(
        protection.compatibility, static_cast<std::uint8_t>(crypt::ProtectionLevel::Aes256)));
    if (level != crypt::ProtectionLevel::Aes256 &&
        ((open && !plain_ascii(*open)) || (owner && !plain_ascii(*owner)))) {
        return std::unexpected(
            invalid("this compatibility level supports only plain ASCII passwords; use AES-256 "
                    "(PDF 2.0 and later)"));
    }
    // A password of soft hyphens alone is not empty as typed but can prepare to this same value.
    // An unset password never equals it, so the comparison below needs no extra test.
    const std::string empty = crypt::prepare_password(level, "");
    std::optional<std::string> prepared_open;
    std::optional<std::string> prepared_owner;
    if (open) prepared_open = crypt::prepare_password(level, *open);
    if (owner) prepared_owner = crypt::prepare_password(level, *owner);
    if (prepared_open == empty || prepared_owner == empty) {
        return std::unexpected(
            invalid("passwords can't be empty or made only of characters that passwords ignore, "
                    "such as soft hyphens"));
    }
    if (prepared_open && prepared_owner && *prepared_open == *prepared_owner) {
        return std::unexpected(
            invalid("the open password and the permissions password must be different (PDF "
                    "readers treat these two as the same password)"));
    }
    return {};
}

std::int32_t permission_value(const PasswordProtection& protection) {
    // Without a permissions password nothing is restricted: -1 has all bits set.
    if (!protection.permissions_password) return -1;
    // Copying and screen-reader access share the accessibility bit, so the
    // parts are combined bit by bit, never added.
    std::int32_t value = 0;
    switch (protection.printing) {
        case 1:
            value |= 4;
            break;
        case 2:
            value |= 2052;
            break;
        default:
            break;
    }
    // Choices 2 to 4 build on each other: 256, then 256 + 32, then 256 + 32 + 8. Choice 1 is a
    // separate bit that they don't include.
    switch (protection.changes) {
        case 1:
            value |= 1024;
            break;
        case 2:
            value |= 256;
            break;
        case 3:
            value |= 288;
            break;
        case 4:
            value |= 296;
            break;
        default:
            break;
    }
    // 528 is 512 + 16. Adding 512 once more would give 1040, that is 1024 + 16: the shared bit
    // lost and a right to make changes gained.
    if (protection.allow_copy) value |= 528;
    if (protection.allow_screen_readers) value |= 512;
    return value;
}

// The high half of each byte comes first and leading zeros stay, so 0x0A gives "0a".
std::string lower_hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0F];
    }
    return out;
}

// No value means that the edit leaves the passwords alone; an empty ProtectionPasswords means that
// they are removed.
std::optional<ProtectionPasswords> passwords_after_edit(const DocumentEdit& edit) {
    if (const auto* protect = edit.as<edits::ProtectWithPassword>()) {
        const PasswordProtection& p = protect->protection;
        return ProtectionPasswords{
            p.open_password, p.permissions_password ? p.permissions_password : p.open_password};
    }
    if (edit.as<edits::RemoveSecurity>()) return ProtectionPasswords{};
    if (const auto* batch = edit.as<edits::Batch>()) {
        // Read from the end, because the last edit that touches protection decides: protecting and
        // then removing security gives empty passwords. Batches inside batches are followed the
        // same way.
        for (auto it = batch->edits.rbegin(); it != batch->edits.rend(); ++it) {
            if (auto passwords = passwords_after_edit(*it)) return passwords;
        }
    }
    return std::nullopt;
}

}  // namespace ts::engine
