#pragma once
// Key derivation and password tests of revisions 2 to 4 (the RC4-era
// algorithms, also used by AES-128 at revision 4). Passwords here are byte
// forms (see password_forms.hpp), not text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "crypt/encrypt_params.hpp"

namespace ts::crypt {

// The file key length in bytes: 5 at revision 2, otherwise /Length clamped
// to 40..128 bits, divided by 8.
std::size_t rc4_key_bytes(const EncryptParams& params);

// The file key made from a user password. The bytes FF FF FF FF enter the
// hash when the revision is 4 or more and `encrypt_metadata` is false.
std::string rc4_file_key(std::string_view user_password, const EncryptParams& params,
                         bool encrypt_metadata);

// The value /U must start with for `file_key` (32 bytes).
std::string rc4_expected_u(std::string_view file_key, const EncryptParams& params);

// The file key when `user_password` passes the user password test.
std::optional<std::string> rc4_user_test(std::string_view user_password,
                                         const EncryptParams& params);

// The file key when `owner_password` passes the owner password test.
std::optional<std::string> rc4_owner_test(std::string_view owner_password,
                                          const EncryptParams& params);

// The /O value (32 bytes) for new protection.
std::string rc4_compute_o(std::string_view owner_password, std::string_view user_password,
                          const EncryptParams& params);

}  // namespace ts::crypt
