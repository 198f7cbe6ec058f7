// RSA public operation and the PKCS#1 v1.5 and PSS encodings, checked by us
// so that the tolerated lengths and the DigestInfo without NULL stay ours.
#include <openssl/bn.h>

#include <algorithm>
#include <memory>

#include "sign/der_write.hpp"
#include "sign/signature_value.hpp"

namespace ts::sign {

namespace {

// Deleters for the owning pointers, so that the many early returns of `rsa_public_operation`
// release their numbers and context.
struct BnFree {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};
struct BnCtxFree {
    void operator()(BN_CTX* ctx) const { BN_CTX_free(ctx); }
};
using RsaBn = std::unique_ptr<BIGNUM, BnFree>;

// Reads the bytes as an unsigned big-endian number. The result is null when OpenSSL cannot
// allocate, so callers test it before use.
RsaBn bn_of(ByteView bytes) {
    return RsaBn(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
}

SignError rsa_key_error(std::string_view what) {
    return malformed("RSA key: " + std::string(what));
}

// Bit length of big-endian bytes, leading zero bits not counted.
std::size_t bit_length(ByteView bytes) {
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] == 0) ++i;
    if (i == bytes.size()) return 0;
    // For 01 00 01 this starts at 24 and the loop takes off the seven zero bits above the first 1,
    // giving 17. The loop ends because `bytes[i]` is known to be nonzero here.
    std::size_t bits = (bytes.size() - i) * 8;
    for (std::uint8_t top = bytes[i]; (top & 0x80) == 0; top <<= 1) --bits;
    return bits;
}

// PSS's modBits: the stored bytes less the leading zero bits of the first
// one (all eight when it is zero).
std::size_t stored_modulus_bits(ByteView modulus) {
    if (modulus.empty()) return 0;
    // Differs from `bit_length` when several zero bytes lead: 00 00 FF gives 16 here and 8 there.
    std::size_t bits = modulus.size() * 8;
    std::uint8_t top = modulus.front();
    // Also keeps the loop below from running forever, since shifting zero never sets the top bit.
    if (top == 0) return bits - 8;
    for (; (top & 0x80) == 0; top <<= 1) --bits;
    return bits;
}

// Builds the one encoding that is acceptable and compares it whole. Nothing is parsed out of `em`,
// so padding of the wrong length or extra bytes after the digest cannot match.
bool pkcs1v15_matches(ByteView em, ByteView t) {
    const std::size_t k = em.size();
    // The 11 bytes are 00, 01, the closing 00 and at least eight of FF. With k = 256 and a 51-byte
    // SHA-256 DigestInfo, 202 bytes of FF are inserted.
    if (k < t.size() + 11) return false;
    ByteBuffer expected;
    expected.reserve(k);
    expected.push_back(0x00);
    expected.push_back(0x01);
    expected.insert(expected.end(), k - t.size() - 3, 0xFF);
    expected.push_back(0x00);
    expected.insert(expected.end(), t.begin(), t.end());
    return std::ranges::equal(expected, em);
}

// Undoes the PSS encoding: masked data block, hash H, then BC. The salt is recovered from the data
// block and H is computed again from the digest and that salt.
bool emsa_pss_matches(ByteView em_full, std::size_t mod_bits, const scheme::RsaPss& pss,
                      DigestAlgorithm digest_algorithm, ByteView digest) {
    const std::size_t h_len = compute_digest(digest_algorithm, {}).size();
    if (digest.size() != h_len || mod_bits == 0) return false;
    // The encoding is one bit shorter than the modulus. For 2048 bits it still fills 256 bytes,
    // but for 2049 bits it needs 256 of the 257 available, and the one leading byte must be zero.
    const std::size_t em_bits = mod_bits - 1;
    const std::size_t em_len = (em_bits + 7) / 8;
    const std::size_t lead = em_full.size() - em_len;
    if (!std::ranges::all_of(em_full.first(lead), [](std::uint8_t b) { return b == 0; })) {
        return false;
    }
    const ByteView em = em_full.subspan(lead);
    // The length test also guarantees that `masked_db` has at least one byte, which the accesses
    // to its first byte rely on.
    if (em_len < h_len + 2 || em.back() != 0xBC) return false;
    const ByteView masked_db = em.first(em_len - h_len - 1);
    const ByteView h = em.subspan(em_len - h_len - 1, h_len);
    // Between 0 and 7. For a 2048-bit modulus it is 8 * 256 - 2047 = 1, so the mask is 7F and the
    // top bit must be clear.
    const unsigned unused_bits = static_cast<unsigned>(8 * em_len - em_bits);
    const std::uint8_t top_mask = static_cast<std::uint8_t>(0xFF >> unused_bits);
    if ((masked_db[0] & ~top_mask) != 0) return false;
    if (pss.mgf1_hash == DigestAlgorithm::None) return false;
    ByteBuffer db = xor_bytes(masked_db, mgf1_mask(pss.mgf1_hash, h, masked_db.size()));
    // The generated mask also covers the unused top bits, so they are cleared again before the
    // padding is read.
    db[0] &= top_mask;
    // The block must read as zeros, then 01, then the salt; the first nonzero byte therefore marks
    // where the salt begins.
    const auto one = std::ranges::find_if(db, [](std::uint8_t b) { return b != 0; });
    if (one == db.end() || *one != 0x01) return false;
    const ByteView salt(std::to_address(one + 1), static_cast<std::size_t>(db.end() - one - 1));
    // The length in the parameters is binding; a salt of another length is refused even if its
    // hash would fit.
    if (salt.size() != pss.salt_length) return false;
    // PSS hashes eight zero bytes, the message digest and the salt, in that order.
    const ByteBuffer zeros(8, 0);
    return std::ranges::equal(compute_digest(digest_algorithm, {zeros, digest, salt}), h);
}

}  // namespace

// Three outcomes: an error for an unusable key or a failed library call, no value for a signature
// that cannot belong to this key, or the recovered encoding padded to the stored modulus length.
SignResult<std::optional<ByteBuffer>> rsa_public_operation(ByteView modulus, ByteView exponent,
                                                           ByteView signature,
                                                           ReadingNotes& notes) {
    if (bit_length(modulus) > kMaxRsaModulusBits)
        return std::unexpected(rsa_key_error("modulus too large"));
    // Exponents longer than the modulus cannot be below it; refusing them
    // before conversion keeps hostile exponents from costing memory.
    const std::size_t e_bits = bit_length(exponent);
    if (e_bits > kMaxRsaModulusBits) return std::unexpected(rsa_key_error("invalid modulus"));
    RsaBn n = bn_of(modulus);
    RsaBn e = bn_of(exponent);
    if (!n || !e) return std::unexpected(SignError::crypto("RSA: out of memory"));
    if (BN_is_zero(n.get()) || BN_cmp(e.get(), n.get()) >= 0 || !BN_is_odd(n.get())) {
        return std::unexpected(rsa_key_error("invalid modulus"));
    }
    if (!BN_is_odd(e.get())) return std::unexpected(rsa_key_error("invalid exponent"));
    // After the odd test this leaves exponent 1, for which the operation would hand back the
    // signature itself as the encoding.
    if (e_bits < 2) return std::unexpected(rsa_key_error("public exponent too small"));
    if (e_bits > 33) return std::unexpected(rsa_key_error("public exponent too large"));

    const std::size_t k = modulus.size();
    // A differing length is noted but not refused. Leading zeros are dropped next, so a value that
    // lost them or gained more still verifies.
    if (signature.size() != k) notes.emplace_back(kRsaLengthNote);
    std::size_t skip = 0;
    while (skip < signature.size() && signature[skip] == 0) ++skip;
    const ByteView value = signature.subspan(skip);
    if (value.empty() || value.size() > k) return std::nullopt;
    RsaBn s = bn_of(value);
    RsaBn m(BN_new());
    std::unique_ptr<BN_CTX, BnCtxFree> ctx(BN_CTX_new());
    if (!s || !m || !ctx) return std::unexpected(SignError::crypto("RSA: out of memory"));
    if (BN_cmp(s.get(), n.get()) >= 0) return std::nullopt;
    if (BN_mod_exp(m.get(), s.get(), e.get(), n.get(), ctx.get()) != 1) {
        return std::unexpected(SignError::crypto("RSA: public operation failed"));
    }
    ByteBuffer em(k);
    // Pads on the left, restoring the leading zero byte that the number does not keep and both
    // encodings are checked against.
    if (BN_bn2binpad(m.get(), em.data(), static_cast<int>(k)) < 0) return std::nullopt;
    return em;
}

ByteBuffer digest_info(DigestAlgorithm algorithm, ByteView digest, bool with_null) {
    const ByteBuffer null_value = der_tlv(tag::kNull, {});
    const std::string_view oid = digest_algorithm_oid(algorithm);
    return der_sequence({with_null ? der_algorithm_identifier(oid, ByteView(null_value))
                                   : der_algorithm_identifier(oid),
                         der_tlv(tag::kOctetString, digest)});
}

// Hashes the seed followed by a four-byte big-endian counter until the mask is long enough. For
// 223 bytes with SHA-256 that takes seven blocks, 224 bytes, and the last byte is cut off.
ByteBuffer mgf1_mask(DigestAlgorithm algorithm, ByteView seed, std::size_t length) {
    ByteBuffer mask;
    mask.reserve(length);
    for (std::uint32_t counter = 0; mask.size() < length; ++counter) {
        const std::uint8_t c[4] = {
            static_cast<std::uint8_t>(counter >> 24), static_cast<std::uint8_t>(counter >> 16),
            static_cast<std::uint8_t>(counter >> 8), static_cast<std::uint8_t>(counter)};
        const ByteBuffer block = compute_digest(algorithm, {seed, ByteView(c)});
        mask.insert(mask.end(), block.begin(), block.end());
    }
    mask.resize(length);
    return mask;
}

// The result has the length of the shorter input.
ByteBuffer xor_bytes(ByteView a, ByteView b) {
    ByteBuffer out(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = a[i] ^ b[i];
    return out;
}

SignResult<bool> verify_rsa(const key::Rsa& rsa, const SignatureAlgorithm& algorithm,
                            DigestAlgorithm digest_algorithm, ByteView digest, ByteView signature,
                            ReadingNotes& notes) {
    auto em = rsa_public_operation(rsa.modulus, rsa.exponent, signature, notes);
    if (!em) return std::unexpected(em.error());
    if (!*em) return false;
    // Any scheme other than PSS is checked as PKCS#1 v1.5.
    if (const auto* pss = std::get_if<scheme::RsaPss>(&algorithm)) {
        return emsa_pss_matches(**em, stored_modulus_bits(rsa.modulus), *pss, digest_algorithm,
                                digest);
    }
    // The form with NULL is tried first, so the note is added only for a signature that matches
    // solely without it.
    if (pkcs1v15_matches(**em, digest_info(digest_algorithm, digest, true))) return true;
    if (pkcs1v15_matches(**em, digest_info(digest_algorithm, digest, false))) {
        notes.emplace_back(kDigestInfoWithoutNullNote);
        return true;
    }
    return false;
}

}  // namespace ts::sign
