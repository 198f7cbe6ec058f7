// Hostile PKCS#8 private keys: reading never crashes, keeps the input as the
// key's encoding, and an EC key read signs values its own public key verifies.
#include "sign/private_key.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ranges>

#include "sign/sign_with_key.hpp"
#include "sign/signature_value.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::sign;
    const auto key = parse_private_key(ByteView(data, size));
    if (!key) {
        (void)key.error().message();
        return 0;
    }
    if (!std::ranges::equal(key->pkcs8_der.view(), ByteView(data, size))) std::abort();
    if (std::holds_alternative<private_key::Rsa>(key->variant)) return 0;
    static const ByteBuffer message = {'m', 's', 'g'};
    const auto value = sign_with_private_key(*key, DigestAlgorithm::Sha256, message);
    if (!value) std::abort();
    ReadingNotes notes;
    const auto verified = verify_signature_value(
        key->public_key, scheme::Ecdsa{DigestAlgorithm::Sha256}, DigestAlgorithm::Sha256,
        compute_digest(DigestAlgorithm::Sha256, {message}), *value, notes);
    if (!verified || !*verified) std::abort();
    return 0;
}
