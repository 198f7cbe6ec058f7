/*
 * Derives file keys by hashing the padded user password with MD5, and tests a password by
 * computing the /U its key should give and comparing it with the stored one. An owner password
 * makes a separate key that decrypts /O back into the user password, which then goes through the
 * user test. Because /O enters the file key hash, new protection has to store it in the params
 * before deriving that key.
 */
#include "crypt/rc4_family.hpp"

#include <algorithm>
#include <cstdint>

#include "crypt/digest.hpp"
#include "crypt/password_forms.hpp"
#include "crypt/rc4.hpp"

namespace ts::crypt {
namespace {

// /P of -4 is FFFFFFFC and enters the hash as FC FF FF FF.
std::string rc4_little_endian_32(std::uint32_t value) {
    std::string out(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::string xored(std::string_view key, int value) {
    std::string out(key);
    for (char& c : out) c = static_cast<char>(static_cast<std::uint8_t>(c) ^ value);
    return out;
}

// RC4 passes with the key XORed with each value from `first` to `last`
// (counting down when `last` < `first`).
std::string rc4_passes(std::string_view key, std::string data, int first, int last) {
    const int step = last >= first ? 1 : -1;
    // The test comes after the pass, so `last` is included in both directions: 19 to 0 makes 20
    // passes.
    for (int i = first;; i += step) {
        data = rc4(xored(key, i), data);
        if (i == last) break;
    }
    return data;
}

// Steps a to d of the owner key derivation.
std::string owner_key(std::string_view owner_password, const EncryptParams& params) {
    const std::size_t n = rc4_key_bytes(params);
    std::string hash = md5({pad_password(owner_password)});
    if (params.r >= 3) {
        // Rehashes all 16 bytes and cuts only at the end, unlike rc4_file_key, which feeds just
        // the first n bytes into each round.
        for (int i = 0; i < 50; ++i) hash = md5({hash});
    }
    return hash.substr(0, n);
}

}  // namespace

std::size_t rc4_key_bytes(const EncryptParams& params) {
    if (params.r == 2) return 5;
    // A length of 0 gives 5 bytes and 256 gives 16, so the key never asks for more than an MD5
    // hash holds.
    return static_cast<std::size_t>(std::clamp<std::int64_t>(params.length, 40, 128) / 8);
}

std::string rc4_file_key(std::string_view user_password, const EncryptParams& params,
                         bool encrypt_metadata) {
    const std::size_t n = rc4_key_bytes(params);
    const bool marker = params.r >= 4 && !encrypt_metadata;
    std::string hash = md5({pad_password(user_password), std::string_view(params.o).substr(0, 32),
                            rc4_little_endian_32(static_cast<std::uint32_t>(params.p)),
                            params.file_id, marker ? "\xFF\xFF\xFF\xFF" : ""});
    if (params.r >= 3) {
        for (int i = 0; i < 50; ++i) hash = md5({std::string_view(hash).substr(0, n)});
    }
    return hash.substr(0, n);
}

std::string rc4_expected_u(std::string_view file_key, const EncryptParams& params) {
    if (params.r == 2) return rc4(file_key, kPasswordPadding);
    std::string x = rc4(file_key, md5({kPasswordPadding, params.file_id}));
    x = rc4_passes(file_key, std::move(x), 1, 19);
    // Only the first 16 bytes carry meaning from revision 3 on; the zeros fill up to 32, and
    // rc4_user_test does not compare them.
    x.append(16, '\0');
    return x;
}

std::optional<std::string> rc4_user_test(std::string_view user_password,
                                         const EncryptParams& params) {
    const std::size_t compared = params.r == 2 ? 32 : 16;
    const auto passes = [&](const std::string& key) {
        return params.u.size() >= compared &&
               params.u.compare(0, compared, rc4_expected_u(key, params), 0, compared) == 0;
    };
    std::string key = rc4_file_key(user_password, params, params.encrypt_metadata);
    if (passes(key)) return key;
    // Some writers leave the metadata marker out of the key although
    // /EncryptMetadata is false.
    if (params.r >= 4 && !params.encrypt_metadata) {
        key = rc4_file_key(user_password, params, true);
        if (passes(key)) return key;
    }
    return std::nullopt;
}

std::optional<std::string> rc4_owner_test(std::string_view owner_password,
                                          const EncryptParams& params) {
    const std::string key = owner_key(owner_password, params);
    std::string s = params.o.substr(0, 32);
    // Pass 0 uses the key unchanged and so undoes the plain rc4 call with which rc4_compute_o
    // starts.
    s = params.r == 2 ? rc4(key, s) : rc4_passes(key, std::move(s), 19, 0);
    // A wrong owner password leaves noise in `s`, which then fails against /U.
    return rc4_user_test(s, params);
}

std::string rc4_compute_o(std::string_view owner_password, std::string_view user_password,
                          const EncryptParams& params) {
    const std::string key = owner_key(owner_password, params);
    std::string o = rc4(key, pad_password(user_password));
    if (params.r >= 3) o = rc4_passes(key, std::move(o), 1, 19);
    return o;
}

}  // namespace ts::crypt
