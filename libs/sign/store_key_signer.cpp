/*
 * Signs a message with a store key: the message is hashed here, the key is opened, and only the
 * digest is handed to it. The raw result then passes through key_store_signature_value together
 * with the public key. Failures to open the key or to sign come back as crypto errors worded by
 * store_error_text.
 */
#include "sign/store_key_signer.hpp"

#include <optional>
#include <string>

#include "sign/sign_with_key.hpp"
#include "sign/store_texts.hpp"

namespace ts::sign {

namespace {

// The digest's length alone picks the name, so 48 bytes give SHA384. Other lengths, the empty
// digest included, give nullopt and end the signing.
std::optional<std::string> hash_identifier(std::size_t digest_length) {
    switch (digest_length) {
        case 32:
            return "SHA256";
        case 48:
            return "SHA384";
        case 64:
            return "SHA512";
        default:
            return std::nullopt;
    }
}

SignError not_signed(const StoreFailure& failure) {
    return SignError::crypto(
        "the Windows certificate store didn't sign (key use may have been cancelled): " +
        store_error_text(failure));
}

}  // namespace

SignResult<ByteBuffer> StoreKeySigner::sign_message(DigestAlgorithm algorithm,
                                                    ByteView message) const {
    // No digest named gives no digest, refused below as of the wrong length.
    const ByteBuffer digest =
        algorithm == DigestAlgorithm::None ? ByteBuffer() : compute_digest(algorithm, {message});
    auto key = certificate_->open_key(false);
    if (!key) {
        return std::unexpected(SignError::crypto(
            "the Windows certificate store key couldn't be opened for signing (is the smart card "
            "or token connected?): " +
            store_error_text({StoreFailure::Kind::WindowsCode, key.error()})));
    }
    const auto hash = hash_identifier(digest.size());
    if (!hash) return std::unexpected(not_signed({StoreFailure::Kind::InvalidHashLength}));
    // An RSA signature's padding depends on the hash, so its name goes along; other keys get the
    // digest alone.
    const bool rsa = std::holds_alternative<key::Rsa>(public_key_);
    auto raw = (*key)->sign_hash(digest, rsa ? hash : std::nullopt);
    // Closes the key before the result is checked, so a failed signature doesn't keep it open
    // either.
    key->reset();
    if (!raw) return std::unexpected(not_signed({StoreFailure::Kind::WindowsCode, raw.error()}));
    return key_store_signature_value(public_key_, *raw);
}

}  // namespace ts::sign
