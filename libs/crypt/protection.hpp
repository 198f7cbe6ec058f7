#pragma once
// New password protection: the parameters, keys and file identifier a save
// writes when a document is protected anew.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "crypt/crypt_error.hpp"
#include "crypt/encrypt_params.hpp"
#include "crypt/security_handler.hpp"

namespace ts::crypt {

// Secret random bytes drawn once per protection change. Every random value
// of the new protection (the AES-256 file key, its salts, the filler of
// /Perms, a new file identifier) is derived from it, so equal seeds give
// equal output.
using ProtectionSeed = std::array<std::uint8_t, 32>;

// A seed from the system's cryptographically secure random source; nothing
// when that source fails.
std::optional<ProtectionSeed> draw_protection_seed();

struct ProtectionSettings {
    ProtectionSeed seed{};
    std::string user_password;      // opens the document; may be empty
    std::string owner_password;     // full access; empty: the user password serves
    std::int32_t permissions = -1;  // standard bits; only 0x0F3C counts
    ProtectionLevel level = ProtectionLevel::Aes256;
    bool encrypt_metadata = true;  // ignored (always true) at the RC4 levels
};

// The first min(n, 32) bytes of SHA-256(seed, label, 00 00 00 00).
std::string derive_bytes(const ProtectionSeed& seed, std::string_view label, std::size_t n);

// 16 bytes for a new /ID (both elements), derived one-way from the seed
// under its own label, so publishing it reveals nothing of the keys.
std::string new_file_identifier(const ProtectionSeed& seed);

// /P for a request: the asked-for bits of 0x0F3C, every reserved bit that
// must be one set (-4 for everything, -3904 for nothing).
std::int32_t permission_value(std::int32_t permissions);

// The handler (restricted false) a save encrypts with: /V /R /Length, /O /U
// (and /OE /UE /Perms at AES-256), /P, the crypt filters and the file key.
// `file_id` is the first /ID element the file will carry. The level's
// algorithms must be offered (`protection_unavailable`).
SecurityHandler encrypt_for_save(const ProtectionSettings& settings, std::string_view file_id);

// The error when the system's cryptography library lacks an algorithm that
// protection at `level` needs; none when all are there.
std::optional<CryptError> protection_unavailable(ProtectionLevel level);

}  // namespace ts::crypt
