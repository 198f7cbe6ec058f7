// Hostile keys, algorithms and signature values: every fault of a value
// must be false and every unusable key an error, never a crash or a hang.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "sign/signature_value.hpp"

namespace {

using namespace ts::sign;

// The first byte picks the key kind and the scheme, the next two the key's
// length; then the key bytes, then the signature.
PublicKey key_of(std::uint8_t kind, ByteView bytes) {
    const ByteBuffer b(bytes.begin(), bytes.end());
    switch (kind % 8) {
        case 0: {
            const std::size_t split = b.empty() ? 0 : b[0] % (b.size() + 1);
            return key::Rsa{ByteBuffer(b.begin() + split, b.end()),
                            ByteBuffer(b.begin(), b.begin() + split)};
        }
        case 1:
            return key::EcP256{b};
        case 2:
            return key::EcP384{b};
        case 3:
            return key::EcP521{b};
        case 4:
            return key::BrainpoolP256r1{b};
        case 5:
            return key::BrainpoolP384r1{b};
        case 6:
            return key::BrainpoolP512r1{b};
        default:
            return key::Ed25519{b};
    }
}

SignatureAlgorithm algorithm_of(std::uint8_t kind) {
    switch ((kind / 8) % 4) {
        case 0:
            return scheme::RsaPkcs1v15{DigestAlgorithm::Sha256};
        case 1:
            return scheme::RsaPss{DigestAlgorithm::Sha256, DigestAlgorithm::Sha1, kind / 32u};
        case 2:
            return scheme::Ecdsa{DigestAlgorithm::Sha256};
        default:
            return scheme::Ed25519{};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::uint8_t kind = data[0];
    const std::size_t key_length = std::min<std::size_t>((data[1] << 8) | data[2], size - 3);
    const ByteView key_bytes(data + 3, key_length);
    const ByteView signature(data + 3 + key_length, size - 3 - key_length);
    const PublicKey key = key_of(kind, key_bytes);
    const SignatureAlgorithm algorithm = algorithm_of(kind);
    const std::uint8_t message[] = {'f', 'u', 'z', 'z'};
    const ByteBuffer digest = compute_digest(DigestAlgorithm::Sha256, {ByteView(message)});
    ReadingNotes notes;
    (void)verify_signature_value(key, algorithm, DigestAlgorithm::Sha256, digest, signature, notes);
    (void)verify_message_signature(key, algorithm, message, signature);
    (void)decode_ecdsa_signature(signature, 32, notes);
    return 0;
}
