#pragma once
// Key derivation and password tests of revisions 5 and 6 (AES-256).
// Passwords here are SASLprep forms (see password_forms.hpp).
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "crypt/crypt_error.hpp"
#include "crypt/encrypt_params.hpp"

namespace ts::crypt {

// The password hash of revisions 5 (one SHA-256) and 6 (the iterated hash
// with AES-128 and SHA-2 rounds); 32 bytes. `user_data` is /U's first 48
// bytes for owner hashes and empty for user hashes.
std::string hash_password_2b(std::int64_t revision, std::string_view password,
                             std::string_view salt, std::string_view user_data);

// Fails with MalformedDictionary unless /O and /U have at least 48 bytes.
std::expected<void, CryptError> check_aes256_lengths(const EncryptParams& params);

// Each test gives the file key when the password matches, nothing when it
// does not, and MalformedDictionary when it matches but /OE or /UE is short.
// Call check_aes256_lengths first.
std::expected<std::optional<std::string>, CryptError> aes256_owner_test(
    std::string_view password, const EncryptParams& params);
std::expected<std::optional<std::string>, CryptError> aes256_user_test(std::string_view password,
                                                                       const EncryptParams& params);

}  // namespace ts::crypt
