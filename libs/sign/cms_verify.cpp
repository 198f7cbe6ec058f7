// The signer's signature value: over the signed attributes when there are
// some, else over the caller's content digest. Signers in the field do not
// always agree with themselves on the hash, so two candidates are tried.
#include <algorithm>

#include "sign/cms_signed_data.hpp"

namespace ts::sign {

namespace {

// The search makes a repeated note harmless: a text that the caller's list already holds is not
// added again.
void add_once(ReadingNotes& notes, std::string_view note) {
    if (std::ranges::find(notes, note) == notes.end()) notes.emplace_back(note);
}

void add_weak_hash_note(ReadingNotes& notes, DigestAlgorithm hash) {
    if (hash == DigestAlgorithm::Sha1) add_once(notes, kSha1Note);
    if (hash == DigestAlgorithm::Ripemd160) add_once(notes, kRipemd160Note);
}

}  // namespace

// False means that no candidate matched, and an error is reported apart from it. The caller's
// notes grow only on a true result, since each attempt collects its own first.
SignResult<bool> verify_signer_signature(const SignerInfo& signer, const Certificate& certificate,
                                         ByteView content_digest, ReadingNotes& notes) {
    if (std::holds_alternative<scheme::Ed25519>(signer.signature_algorithm)) {
        // Ed25519 verifies the message itself, and of the content this function has just a digest.
        // The signed attributes are therefore the one message it can pass on.
        if (!signer.signed_attributes) {
            return std::unexpected(
                SignError::unsupported("Ed25519 signature without signed attributes"));
        }
        return verify_message_signature(certificate.public_key, signer.signature_algorithm,
                                        *signer.signed_attributes, signer.signature);
    }
    const DigestAlgorithm named = signature_hash(signer.signature_algorithm);
    // If the signature algorithm names SHA-1 and the signer's digest algorithm differs, SHA-1 is
    // tried first and the other second. If it names none, or both agree, the count is 1 and no
    // check is repeated.
    const DigestAlgorithm first = named == DigestAlgorithm::None ? signer.digest_algorithm : named;
    DigestAlgorithm candidates[2] = {first, signer.digest_algorithm};
    const std::size_t count = first == signer.digest_algorithm ? 1 : 2;

    for (std::size_t i = 0; i < count; ++i) {
        const DigestAlgorithm hash = candidates[i];
        const ByteBuffer attributes_digest = signer.signed_attributes
                                                 ? compute_digest(hash, {*signer.signed_attributes})
                                                 : ByteBuffer{};
        // Without attributes both attempts use the caller's digest unchanged; just the hash passed
        // along with it differs.
        const ByteView digest =
            signer.signed_attributes ? ByteView(attributes_digest) : content_digest;
        ReadingNotes attempt;
        auto verified = verify_signature_value(certificate.public_key, signer.signature_algorithm,
                                               hash, digest, signer.signature, attempt);
        // An error ends the search at once, while a mismatch moves on to the next candidate.
        if (!verified) return std::unexpected(verified.error());
        if (!*verified) continue;
        notes.insert(notes.end(), attempt.begin(), attempt.end());
        add_weak_hash_note(notes, signer.digest_algorithm);
        add_weak_hash_note(notes, hash);
        if (i > 0) notes.emplace_back(kDifferentHashNote);
        return true;
    }
    return false;
}

SignResult<bool> verify_signer_signature_quietly(const SignerInfo& signer,
                                                 const Certificate& certificate,
                                                 ByteView content_digest) {
    ReadingNotes discarded;
    return verify_signer_signature(signer, certificate, content_digest, discarded);
}

}  // namespace ts::sign
