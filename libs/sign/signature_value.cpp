// Which key goes with which scheme, and the certificate-style check of a
// signature over signed bytes.
#include "sign/signature_value.hpp"

namespace ts::sign {

SignResult<bool> verify_signature_value(const PublicKey& key, const SignatureAlgorithm& algorithm,
                                        DigestAlgorithm digest_algorithm, ByteView digest,
                                        ByteView signature, ReadingNotes& notes) {
    // The algorithm is compared before the key is examined.
    if (const auto* rsa = std::get_if<key::Rsa>(&key)) {
        // An RSA key with an elliptic curve scheme is a mismatch, reported as false and not as an
        // error.
        if (std::holds_alternative<scheme::Ecdsa>(algorithm) ||
            std::holds_alternative<scheme::Ed25519>(algorithm)) {
            return false;
        }
        return verify_rsa(*rsa, algorithm, digest_algorithm, digest, signature, notes);
    }
    // Refused for every algorithm, since the message can no longer be recovered from its digest.
    if (std::holds_alternative<key::Ed25519>(key)) {
        return std::unexpected(SignError::unsupported("Ed25519 signs the message, not a digest"));
    }
    if (const auto* unusable = std::get_if<key::Unsupported>(&key)) {
        return std::unexpected(SignError::unsupported(unusable->description));
    }
    // The other key kinds have returned by now. verify_ecdsa gets the whole variant because the
    // curve is told by the alternative it holds.
    if (!std::holds_alternative<scheme::Ecdsa>(algorithm)) return false;
    return verify_ecdsa(key, digest, signature, notes);
}

SignResult<bool> verify_message_signature(const PublicKey& key, const SignatureAlgorithm& algorithm,
                                          ByteView message, ByteView signature) {
    // Comes before the comparison with the algorithm, so an unusable key is an error even under a
    // scheme that would not fit it.
    if (const auto* unusable = std::get_if<key::Unsupported>(&key)) {
        return std::unexpected(SignError::unsupported(unusable->description));
    }
    const auto* ed = std::get_if<key::Ed25519>(&key);
    if (ed == nullptr || !std::holds_alternative<scheme::Ed25519>(algorithm)) return false;
    return verify_ed25519(ed->key, message, signature);
}

bool verify_tbs_signature(ByteView signed_bytes, ByteView algorithm_identifier, ByteView signature,
                          const Certificate& issuer) {
    auto element = read_der_header(algorithm_identifier, false);
    // The identifier must fill its bytes exactly; one trailing byte makes the result false.
    if (!element || !element->rest.empty()) return false;
    auto algorithm = parse_signature_algorithm(*element);
    if (!algorithm) return false;
    const DigestAlgorithm hash = signature_hash(*algorithm);
    // A scheme without a separate hash, such as Ed25519, ends here, as there is no digest to
    // compute.
    if (hash == DigestAlgorithm::None) return false;
    ReadingNotes discarded;
    auto verified =
        verify_signature_value(issuer.public_key, *algorithm, hash,
                               compute_digest(hash, {signed_bytes}), signature, discarded);
    // Errors such as an unusable key are folded into false, as the caller gets only a bool.
    return verified.value_or(false);
}

}  // namespace ts::sign
