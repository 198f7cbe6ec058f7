#pragma once
// The standard security handler: opening an encrypted document with a
// password, and the permissions it grants.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "crypt/crypt_error.hpp"
#include "crypt/encrypt_params.hpp"

namespace ts::crypt {

// What an opened (or newly made) protection holds. Immutable once made; the
// object layer shares one instance between documents, copies and threads
// (std::shared_ptr<const SecurityHandler>).
struct SecurityHandler {
    EncryptParams params;
    // 5 to 16 bytes for revisions 2-4, 32 bytes for revisions 5-6.
    std::string file_key;
    // True when opened with the user password; false with the owner password
    // and for handlers made by encrypt_for_save.
    bool restricted = false;
    // The password bytes the handler was opened with, in the form the key
    // derivation took them; empty for handlers made for saving.
    std::string accepted_password;
};

// Tests `password` (UTF-8 text; absent means the empty password) against the
// parameters, the owner password first, and derives the file key.
// Errors: UnsupportedHandler ("/Filter /X", "revision N"), MalformedDictionary
// for short /O, /U, /OE, /UE at revisions 5-6, IncorrectPassword.
std::expected<SecurityHandler, CryptError> open_security_handler(
    const EncryptParams& params, std::optional<std::string_view> password);

// Standard permission bits (print 4, modify 8, copy 16, annotate 32, fill in
// forms 256, extract for accessibility 512, assemble 1024, high-quality
// print 2048).
inline constexpr std::int32_t kPermPrint = 4;
inline constexpr std::int32_t kPermModify = 8;
inline constexpr std::int32_t kPermCopy = 16;
inline constexpr std::int32_t kPermAnnotate = 32;
inline constexpr std::int32_t kPermFillForms = 256;
inline constexpr std::int32_t kPermExtractForAccessibility = 512;
inline constexpr std::int32_t kPermAssemble = 1024;
inline constexpr std::int32_t kPermPrintHighQuality = 2048;

struct Permissions {
    std::int32_t bits = -1;   // ignore when full_access is true
    bool full_access = true;  // opened with the owner password
};

// /P, narrowed at revisions 5-6 by the value sealed in /Perms when that
// decrypts to a valid block (a block that does not is no error).
Permissions permission_bits(const SecurityHandler& handler);

// Unlocks a document opened with the user password: passes only when
// `password` opens the same parameters as owner with the same file key.
// Otherwise IncorrectPassword; other errors pass through.
std::expected<SecurityHandler, CryptError> verify_password(const SecurityHandler& handler,
                                                           std::string_view password);

}  // namespace ts::crypt
