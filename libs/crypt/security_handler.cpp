/*
 * Turns encryption parameters and a password into a handler with the file key, and later reads
 * permissions from that handler or checks a password against it. Revisions 2 to 4 take the RC4
 * path, 5 and 6 the AES-256 path. Both try a password as owner before user, so one that fits both
 * gives unrestricted access. The handler keeps the parameters as read, which lets verify_password
 * open them a second time and compare keys.
 */
#include "crypt/security_handler.hpp"

#include <cstdint>
#include <optional>
#include <utility>

#include "base/utf8.hpp"
#include "crypt/aes256_family.hpp"
#include "crypt/aes_cbc.hpp"
#include "crypt/algorithms.hpp"
#include "crypt/password_forms.hpp"
#include "crypt/rc4_family.hpp"

namespace ts::crypt {
namespace {

SecurityHandler make_handler(const EncryptParams& params, std::string file_key, bool restricted,
                             std::string accepted_password) {
    return SecurityHandler{params, std::move(file_key), restricted, std::move(accepted_password)};
}

struct Rc4Key {
    std::string file_key;
    bool restricted = false;  // from the user password
    std::string accepted_password;
};

std::optional<Rc4Key> rc4_key_for(const EncryptParams& params, std::string_view password) {
    const PdfDocForm pdfdoc = pdfdoc_password(password);
    std::string candidates[2] = {pdfdoc.bytes, utf8_password(password)};
    // The UTF-8 form is tried only if the password does not fit PDFDoc encoding completely;
    // otherwise one candidate is enough.
    const std::size_t count = pdfdoc.all_encoded ? 1 : 2;
    for (std::size_t i = 0; i < count; ++i) {
        if (auto key = rc4_owner_test(candidates[i], params)) {
            return Rc4Key{*key, false, candidates[i]};
        }
        if (auto key = rc4_user_test(candidates[i], params))
            return Rc4Key{*key, true, candidates[i]};
    }
    return std::nullopt;
}

std::expected<SecurityHandler, CryptError> open_rc4_family(const EncryptParams& params,
                                                           std::string_view password) {
    auto found = rc4_key_for(params, password);
    // Revision 3 files without /Length (read as 40 bits) are mostly written
    // with 128-bit keys. The handler keeps the values as read: objects are
    // keyed by the length of the file key itself.
    if (!found && params.r == 3 && params.length == 40) {
        // Works on a copy, so the caller's params stay at 40. The derived key grows from 5 to 16
        // bytes.
        EncryptParams wide = params;
        wide.length = 128;
        found = rc4_key_for(wide, password);
    }
    if (!found) return std::unexpected(CryptError::incorrect_password());
    return make_handler(params, std::move(found->file_key), found->restricted,
                        std::move(found->accepted_password));
}

std::expected<SecurityHandler, CryptError> open_aes256_family(const EncryptParams& params,
                                                              std::string_view password) {
    if (auto ok = check_aes256_lengths(params); !ok) return std::unexpected(ok.error());
    const std::string prepared = saslprep_password(password);
    auto owner = aes256_owner_test(prepared, params);
    // Two layers: an error here means the test itself failed and ends the opening, while an empty
    // optional inside means only that the password did not match.
    if (!owner) return std::unexpected(owner.error());
    if (*owner) return make_handler(params, std::move(**owner), false, prepared);
    auto user = aes256_user_test(prepared, params);
    if (!user) return std::unexpected(user.error());
    if (*user) return make_handler(params, std::move(**user), true, prepared);
    return std::unexpected(CryptError::incorrect_password());
}

// Needs at least 4 bytes. FC FF FF FF gives -4.
std::int32_t little_endian_i32(std::string_view bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::expected<SecurityHandler, CryptError> open_security_handler(
    const EncryptParams& params, std::optional<std::string_view> password) {
    if (!params.filter.empty() && params.filter != "Standard") {
        return std::unexpected(
            CryptError::unsupported_handler("/Filter /" + base::utf8_lossy(params.filter)));
    }
    if (auto missing = missing_algorithm(params.r)) return std::unexpected(std::move(*missing));
    // No password counts as the empty one, which opens files that have only an owner password.
    const std::string_view text = password.value_or(std::string_view());
    switch (params.r) {
        case 2:
        case 3:
        case 4:
            return open_rc4_family(params, text);
        case 5:
        case 6:
            return open_aes256_family(params, text);
        default:
            return std::unexpected(
                CryptError::unsupported_handler("revision " + std::to_string(params.r)));
    }
}

Permissions permission_bits(const SecurityHandler& handler) {
    const EncryptParams& params = handler.params;
    // All bits set, so without a usable /Perms the value of /P passes through unchanged.
    std::int32_t mask = -1;
    if ((params.r == 5 || params.r == 6) && params.perms.size() >= 16) {
        const std::string block = aes_cbc_decrypt_data(
            handler.file_key, {}, std::string_view(params.perms).substr(0, 16), false);
        // "adb" at bytes 9 to 11 shows that the block decrypted properly; its first four bytes
        // repeat the permissions.
        if (block.compare(9, 3, "adb") == 0) mask = little_endian_i32(block);
    }
    // A right needs its bit in both copies: 0x14 in /P and 0x04 in the block leave 0x04.
    return Permissions{params.p & mask, !handler.restricted};
}

std::expected<SecurityHandler, CryptError> verify_password(const SecurityHandler& handler,
                                                           std::string_view password) {
    auto reopened = open_security_handler(clone_encrypt_params(handler.params), password);
    if (!reopened) return reopened;
    // The user password is refused although it opens the file: only an owner password that yields
    // this handler's key passes.
    if (reopened->restricted || reopened->file_key != handler.file_key) {
        return std::unexpected(CryptError::incorrect_password());
    }
    return reopened;
}

}  // namespace ts::crypt
