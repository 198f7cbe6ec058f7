/*
 * Builds the encryption parameters and the file key for a document that is being protected anew.
 * The level's constants, /P and the file identifier are settled first; one of two family functions
 * then adds the password entries and the key, reading those values as it goes. Randomness enters
 * only through the seed drawn beforehand, so the rest depends on nothing but the request and the
 * identifier.
 */
#include "crypt/protection.hpp"

#include <openssl/rand.h>

#include <algorithm>

#include "crypt/aes256_family.hpp"
#include "crypt/aes_cbc.hpp"
#include "crypt/algorithms.hpp"
#include "crypt/digest.hpp"
#include "crypt/password_forms.hpp"
#include "crypt/rc4_family.hpp"

namespace ts::crypt {
namespace {

EncryptParams level_params(ProtectionLevel level, bool encrypt_metadata) {
    EncryptParams params;
    params.filter = "Standard";
    params.stream_filter.clear();
    params.string_filter.clear();
    params.encrypt_metadata = true;
    // Only the AES levels call this. The RC4 levels keep empty filter names and encrypted
    // metadata, whatever was asked. /EFF is not set, so embedded files follow the stream filter.
    const auto aes = [&](CryptMethod method) {
        params.crypt_filters = {CryptFilterEntry{"StdCF", method}};
        params.stream_filter = params.string_filter = "StdCF";
        params.encrypt_metadata = encrypt_metadata;
    };
    switch (level) {
        case ProtectionLevel::Rc4_40:
            params.v = 1, params.r = 2, params.length = 40;
            break;
        case ProtectionLevel::Rc4_128:
            params.v = 2, params.r = 3, params.length = 128;
            break;
        case ProtectionLevel::Aes128:
            params.v = 4, params.r = 4, params.length = 128;
            aes(CryptMethod::AESV2);
            break;
        case ProtectionLevel::Aes256:
            params.v = 5, params.r = 6, params.length = 256;
            aes(CryptMethod::AESV3);
            break;
    }
    return params;
}

std::string little_endian_32(std::int32_t value) {
    // Shifting an unsigned copy avoids sign trouble with negative values: -4 comes out as FC FF FF
    // FF.
    const auto bits = static_cast<std::uint32_t>(value);
    std::string out(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return out;
}

SecurityHandler protect_rc4_family(const ProtectionSettings& settings, EncryptParams params) {
    const std::string u = pdfdoc_password(settings.user_password).bytes;
    // The test for emptiness looks at the encoded form, so an owner password made up only of
    // characters without a code counts as empty too.
    std::string o = pdfdoc_password(settings.owner_password).bytes;
    // An empty owner form would let the empty password open with full access.
    if (o.empty()) o = u;
    // The order is fixed: the file key depends on /O, and /U depends on the file key. The seed
    // plays no part here, as the key comes from the password and the parameters.
    params.o = rc4_compute_o(o, u, params);
    std::string file_key = rc4_file_key(u, params, params.encrypt_metadata);
    params.u = rc4_expected_u(file_key, params);
    return SecurityHandler{std::move(params), std::move(file_key), false, {}};
}

SecurityHandler protect_aes256(const ProtectionSettings& settings, EncryptParams params) {
    const std::string u = saslprep_password(settings.user_password);
    std::string o = saslprep_password(settings.owner_password);
    if (o.empty()) o = u;  // as at the RC4 levels: no full access under the empty password

    std::string file_key = derive_bytes(settings.seed, "file key", 32);
    // One derived string is split into four salts of 8 bytes. The views point into `salts`, which
    // must therefore outlive them.
    const std::string salts = derive_bytes(settings.seed, "salts", 32);
    const std::string_view user_validation = std::string_view(salts).substr(0, 8);
    const std::string_view user_key = std::string_view(salts).substr(8, 8);
    const std::string_view owner_validation = std::string_view(salts).substr(16, 8);
    const std::string_view owner_key = std::string_view(salts).substr(24, 8);

    // /U is a 32-byte hash followed by its two salts, 48 bytes in all. It has to be complete
    // before /O and /OE, whose hashes take it in.
    params.u = hash_password_2b(6, u, user_validation, {});
    params.u.append(user_validation).append(user_key);
    // The file key is wrapped under a hash of the password and the key salt. /OE wraps the same
    // key for the owner, so either password recovers it.
    params.ue =
        aes_cbc_encrypt_data(hash_password_2b(6, u, user_key, {}), kZeroIv, file_key, false);
    params.o = hash_password_2b(6, o, owner_validation, params.u);
    params.o.append(owner_validation).append(owner_key);
    params.oe =
        aes_cbc_encrypt_data(hash_password_2b(6, o, owner_key, params.u), kZeroIv, file_key, false);

    // The 16-byte block holds /P in bytes 0-3, FF in 4-7, the metadata flag in 8, "adb" in 9-11
    // and filler in 12-15. With a single block and a zero IV, CBC amounts to encrypting the block
    // directly.
    std::string perms = little_endian_32(params.p);
    perms.append("\xFF\xFF\xFF\xFF");
    perms.push_back(params.encrypt_metadata ? 'T' : 'F');
    perms.append("adb");
    perms.append(derive_bytes(settings.seed, "perms", 4));
    params.perms = aes_cbc_encrypt_data(file_key, kZeroIv, perms, false);
    return SecurityHandler{std::move(params), std::move(file_key), false, {}};
}

}  // namespace

std::optional<ProtectionSeed> draw_protection_seed() {
    ProtectionSeed seed;
    if (RAND_priv_bytes(seed.data(), static_cast<int>(seed.size())) != 1) return std::nullopt;
    return seed;
}

std::string derive_bytes(const ProtectionSeed& seed, std::string_view label, std::size_t n) {
    const std::string_view seed_bytes(reinterpret_cast<const char*>(seed.data()), seed.size());
    // The length is given because a literal of NUL bytes would otherwise read as empty.
    return sha256({seed_bytes, label, std::string_view("\0\0\0\0", 4)})
        .substr(0, std::min<std::size_t>(n, 32));
}

std::string new_file_identifier(const ProtectionSeed& seed) { return derive_bytes(seed, "id", 16); }

std::int32_t permission_value(std::int32_t permissions) {
    // -1 gives 0x0F3C | 0xFFFFF0C0 = 0xFFFFFFFC, which is -4; 0 gives 0xFFFFF0C0, which is -3904.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(permissions) & 0x0F3Cu) |
                                     0xFFFFF0C0u);
}

SecurityHandler encrypt_for_save(const ProtectionSettings& settings, std::string_view file_id) {
    EncryptParams params = level_params(settings.level, settings.encrypt_metadata);
    params.p = permission_value(settings.permissions);
    params.file_id = std::string(file_id);
    if (settings.level == ProtectionLevel::Aes256)
        return protect_aes256(settings, std::move(params));
    return protect_rc4_family(settings, std::move(params));
}

std::optional<CryptError> protection_unavailable(ProtectionLevel level) {
    // Only the revision is used, and the metadata flag has no influence on it.
    return missing_algorithm(level_params(level, true).r);
}

}  // namespace ts::crypt
