/*
 * Produces signature values for a signing key and turns raw key-store output into the same form.
 * sign_with_private_key checks the digest, then dispatches on the kind of private key: RSA goes
 * through OpenSSL, P-256 and P-384 hash the message and call the deterministic ECDSA routine, and
 * an external key hands the whole message to its signer. key_store_signature_value serves the case
 * where a signature already exists: RSA bytes pass through, while ECDSA halves are range-checked
 * and encoded as DER. No state is kept between calls.
 */
#include "sign/sign_with_key.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <memory>

#include "sign/certificate_texts.hpp"
#include "sign/der_write.hpp"

namespace ts::sign {

void private_key::EvpPkeyFree::operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }

namespace {

// An allowlist, so SHA-1, SHA-224, SHA-3 and digests added later to the enum are refused until
// they are named here.
bool allowed_for_new_signatures(DigestAlgorithm algorithm) {
    return algorithm == DigestAlgorithm::Sha256 || algorithm == DigestAlgorithm::Sha384 ||
           algorithm == DigestAlgorithm::Sha512;
}

SignResult<ByteBuffer> rsa_sign(const private_key::Rsa& rsa, DigestAlgorithm algorithm,
                                ByteView message) {
    auto failed = [] { return std::unexpected(SignError::crypto("RSA signing failed")); };
    if (!rsa.pair) return failed();
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EVP_PKEY_CTX* pctx = nullptr;
    // The order matters: pctx is set by the init call and belongs to ctx, so it is usable only
    // after init succeeded and must not be freed separately.
    if (!ctx ||
        EVP_DigestSignInit_ex(ctx.get(), &pctx, openssl_digest_name(algorithm), nullptr, nullptr,
                              rsa.pair.get(), nullptr) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1) {
        return failed();
    }
    std::size_t length = 0;
    // With a null output the call only reports the largest size needed; the second call signs,
    // hashing the message itself, and sets length to the bytes really written.
    if (EVP_DigestSign(ctx.get(), nullptr, &length, message.data(), message.size()) != 1) {
        return failed();
    }
    ByteBuffer value(length);
    if (EVP_DigestSign(ctx.get(), value.data(), &length, message.data(), message.size()) != 1) {
        return failed();
    }
    value.resize(length);
    return value;
}

// Zero in any width becomes an empty buffer, which in_scalar_range relies on to reject it; 00 00
// 05 becomes 05.
ByteBuffer without_leading_zeros(ByteView bytes) {
    std::size_t start = 0;
    while (start < bytes.size() && bytes[start] == 0) ++start;
    return ByteBuffer(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
}

// Is the big-endian value in 1 ... n - 1? Public values only.
bool in_scalar_range(ByteView value, ByteView order) {
    ByteBuffer trimmed = without_leading_zeros(value);
    if (trimmed.empty()) return false;
    ByteBuffer n = without_leading_zeros(order);
    // Without leading zeros, a shorter big-endian number is the smaller one, and at equal length
    // byte order is numeric order. The bound is strict, so a value equal to n fails.
    if (trimmed.size() != n.size()) return trimmed.size() < n.size();
    return trimmed < n;
}

constexpr std::uint8_t kP256Order[] = {
    0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xbc, 0xe6, 0xfa, 0xad, 0xa7, 0x17, 0x9e, 0x84, 0xf3, 0xb9, 0xca, 0xc2, 0xfc, 0x63, 0x25, 0x51};
constexpr std::uint8_t kP384Order[] = {
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xc7, 0x63, 0x4d, 0x81, 0xf4, 0x37, 0x2d, 0xdf,
    0x58, 0x1a, 0x0d, 0xb2, 0x48, 0xb0, 0xa7, 0x7a, 0xec, 0xec, 0x19, 0x6a, 0xcc, 0xc5, 0x29, 0x73};

SignResult<ByteBuffer> raw_ecdsa_value(ByteView raw, ByteView order, std::string_view curve) {
    const std::size_t half = order.size();
    // Clamped because the total length is checked only below: 20 bytes give a 20-byte r and an
    // empty s, not a slice past the end.
    ByteView r = raw.first(std::min(half, raw.size()));
    ByteView s = raw.size() > half ? raw.subspan(half) : ByteView{};
    if (raw.size() != 2 * half || !in_scalar_range(r, order) || !in_scalar_range(s, order)) {
        return std::unexpected(SignError::crypto(
            fmt::format("the key store returned an invalid {} signature: signature error", curve)));
    }
    return encode_ecdsa_signature(r, s);
}

}  // namespace

ByteBuffer encode_ecdsa_signature(ByteView r, ByteView s) {
    return der_sequence(
        {der_integer(without_leading_zeros(r)), der_integer(without_leading_zeros(s))});
}

SignResult<ByteBuffer> sign_with_private_key(const SigningKey& key, DigestAlgorithm algorithm,
                                             ByteView message) {
    if (!allowed_for_new_signatures(algorithm)) {
        return std::unexpected(SignError::unsupported(
            fmt::format("{} for new signatures", digest_algorithm_name(algorithm))));
    }
    struct Dispatch {
        DigestAlgorithm algorithm;
        ByteView message;
        SignResult<ByteBuffer> operator()(const private_key::Rsa& rsa) const {
            return rsa_sign(rsa, algorithm, message);
        }
        SignResult<ByteBuffer> operator()(const private_key::EcP256& ec) const {
            return ecdsa_sign_deterministic(key::Curve::P256, ec.scalar.view(),
                                            compute_digest(algorithm, {message}));
        }
        SignResult<ByteBuffer> operator()(const private_key::EcP384& ec) const {
            return ecdsa_sign_deterministic(key::Curve::P384, ec.scalar.view(),
                                            compute_digest(algorithm, {message}));
        }
        SignResult<ByteBuffer> operator()(const private_key::External& external) const {
            // The signer's bytes are returned unchanged, so it has to deliver the finished value,
            // which for ECDSA is DER.
            if (!external.signer) return std::unexpected(SignError::signing("no key signer"));
            return external.signer->sign_message(algorithm, message);
        }
    };
    return std::visit(Dispatch{algorithm, message}, key.variant);
}

SignResult<ByteBuffer> key_store_signature_value(const PublicKey& key, ByteView raw) {
    if (std::holds_alternative<key::Rsa>(key)) return ByteBuffer(raw.begin(), raw.end());
    if (std::holds_alternative<key::EcP256>(key)) return raw_ecdsa_value(raw, kP256Order, "P-256");
    if (std::holds_alternative<key::EcP384>(key)) return raw_ecdsa_value(raw, kP384Order, "P-384");
    return std::unexpected(
        SignError::unsupported(fmt::format("signing with {} keys", key_algorithm_name(key))));
}

}  // namespace ts::sign
