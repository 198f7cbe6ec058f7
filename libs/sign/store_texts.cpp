/*
 * Turns store failures, key groups and certificates into the texts shown or stored for them. A
 * failure with a Windows code is looked up among the known codes first, and the number is printed
 * in either case, so an unlisted code can still be traced. The identity id depends on nothing but
 * the certificate's DER bytes, so the same certificate gives the same id on each call.
 */
#include "sign/store_texts.hpp"

#include <fmt/format.h>

#include <optional>
#include <string_view>

#include "sign/digest.hpp"

namespace ts::sign {

namespace {

// Gives nullopt for a code without a text of its own; store_error_text then prints just the
// number.
std::optional<std::string_view> known_code_text(std::uint32_t code) {
    switch (code) {
        case 0x8009000D:
        case 0x80090011:
        case 0x80090016:
            return "the key is missing from its key store (deleted, or imported under another "
                   "Windows account)";
        case 0x80090010:
            return "access to the key was denied";
        case 0x80090013:
        case 0x80090014:
        case 0x8009001E:
            return "its key provider isn't available to CNG (a legacy CryptoAPI-only provider, or "
                   "its driver isn't installed)";
        case 0x80090022:
        case 0x8009002E:
            return "the key needs a prompt to open";
        case 0x80090029:
            return "its key provider doesn't support the operation";
        case 0x80090030:
        case 0x80090035:
            return "the smart card or token isn't available";
        case 0x80090036:
            return "the request was cancelled";
        case 0x8009200B:
            return "the certificate has no private key";
        default:
            break;
    }
    // Both ends belong to the range: 0x8010FFFF gets this text, 0x80110000 gets none.
    if (code >= 0x80100000 && code <= 0x8010FFFF) return "the smart card isn't available";
    return std::nullopt;
}

}  // namespace

// The two kinds that aren't Windows codes return early and ignore `code`.
std::string store_error_text(const StoreFailure& failure) {
    switch (failure.kind) {
        case StoreFailure::Kind::InvalidHashLength:
            return "Invalid hash length";
        case StoreFailure::Kind::UnsupportedKeyGroup:
            return "Unsupported key algorithm group";
        case StoreFailure::Kind::WindowsCode:
            break;
    }
    if (auto text = known_code_text(failure.code)) {
        return fmt::format("{} (Windows error 0x{:08X})", *text, failure.code);
    }
    // Eight digits with leading zeros, so code 5 reads 0x00000005.
    return fmt::format("Windows error 0x{:08X}", failure.code);
}

std::string key_group_phrase(KeyGroup group) {
    switch (group) {
        case KeyGroup::Rsa:
            return "an RSA";
        case KeyGroup::Ecdsa:
            return "an ECDSA";
        case KeyGroup::Ecdh:
            break;
    }
    return "a Ecdh";
}

std::string store_identity_id(const Certificate& certificate) {
    std::string id = "windows:";
    // Two digits for each byte keep leading zeros, so the id has a fixed length: 8 characters of
    // prefix and 64 of digest, 72 in all.
    for (std::uint8_t byte : compute_digest(DigestAlgorithm::Sha256, {certificate.der})) {
        id += fmt::format("{:02x}", byte);
    }
    return id;
}

}  // namespace ts::sign
