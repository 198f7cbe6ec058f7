/*
 * Checks a password against the first 48 bytes of /O or /U and, on a match, decrypts the file key
 * held in /OE or /UE. Those 48 bytes are read as a 32-byte hash, an 8-byte validation salt and an
 * 8-byte key salt. Both tests go through unwrap_if_valid, which runs hash_password_2b once per
 * salt, so the value that proves the password is not the one that unwraps the key.
 */
#include "crypt/aes256_family.hpp"

#include <cstdint>
#include <numeric>

#include "crypt/aes_cbc.hpp"
#include "crypt/digest.hpp"

namespace ts::crypt {
namespace {

// The half-open range [from, to) as a view into `bytes`, which must outlive it. A `from` beyond
// the end throws std::out_of_range; a `to` beyond it just gives fewer bytes.
std::string_view slice(const std::string& bytes, std::size_t from, std::size_t to) {
    return std::string_view(bytes).substr(from, to - from);
}

// Common shape of both tests: compare the validation hash, then unwrap the
// file key from /OE or /UE with the key hash.
std::expected<std::optional<std::string>, CryptError> unwrap_if_valid(const EncryptParams& params,
                                                                      std::string_view password,
                                                                      const std::string& hashed,
                                                                      std::string_view user_data,
                                                                      const std::string& wrapped) {
    const std::string_view stored = slice(hashed, 0, 32);
    if (hash_password_2b(params.r, password, slice(hashed, 32, 40), user_data) != stored) {
        return std::nullopt;
    }
    // Without this check a short value would give a short slice, and decryption would return a
    // truncated key instead of an error.
    if (wrapped.size() < 32) {
        return std::unexpected(CryptError::malformed_dictionary("/OE or /UE must be 32 bytes"));
    }
    const std::string key = hash_password_2b(params.r, password, slice(hashed, 40, 48), user_data);
    // The unwrapped 32 bytes are the key itself, so unpadding stays off: a key that happened to
    // end in 01 would otherwise lose a byte.
    return aes_cbc_decrypt_data(key, kZeroIv, slice(wrapped, 0, 32), false);
}

}  // namespace

std::string hash_password_2b(std::int64_t revision, std::string_view password,
                             std::string_view salt, std::string_view user_data) {
    std::string k = sha256({password, salt, user_data});
    if (revision == 5) return k;

    std::string k1;
    // Each round encrypts 64 copies of password, k and user data. That length is a multiple of 64,
    // so no zero fill is added. k may be 32, 48 or 64 bytes long, but only its first 32 serve as
    // AES key and IV.
    for (int m = 1;; ++m) {
        k1.clear();
        for (int i = 0; i < 64; ++i) {
            k1.append(password);
            k1.append(k);
            k1.append(user_data);
        }
        const std::string e = aes_cbc_encrypt_data(slice(k, 0, 16), slice(k, 16, 32), k1, false);
        // Since 256 leaves remainder 1 when divided by 3, the byte sum has the same remainder as
        // the 16 bytes read as one big number: 01 02 is 258, and both 258 and 1 + 2 give 0.
        const unsigned sum = std::accumulate(e.begin(), e.begin() + 16, 0u, [](unsigned s, char c) {
            return s + static_cast<std::uint8_t>(c);
        });
        switch (sum % 3) {
            case 0:
                k = sha256({e});
                break;
            case 1:
                k = sha384({e});
                break;
            default:
                k = sha512({e});
                break;
        }
        // Ends by round 288 at the latest, as the last byte is at most 255.
        if (m >= 64 && static_cast<std::uint8_t>(e.back()) <= m - 32) break;
    }
    // The last round may have left 48 or 64 bytes.
    return k.substr(0, 32);
}

std::expected<void, CryptError> check_aes256_lengths(const EncryptParams& params) {
    if (params.o.size() < 48 || params.u.size() < 48) {
        return std::unexpected(
            CryptError::malformed_dictionary("/O and /U must be 48 bytes for R5/R6"));
    }
    return {};
}

std::expected<std::optional<std::string>, CryptError> aes256_owner_test(
    std::string_view password, const EncryptParams& params) {
    return unwrap_if_valid(params, password, params.o, slice(params.u, 0, 48), params.oe);
}

std::expected<std::optional<std::string>, CryptError> aes256_user_test(
    std::string_view password, const EncryptParams& params) {
    return unwrap_if_valid(params, password, params.u, {}, params.ue);
}

}  // namespace ts::crypt
