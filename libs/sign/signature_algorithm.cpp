/*
 * Turns a parsed X.509 AlgorithmIdentifier into one of the scheme variants, with its hash and, for
 * RSA-PSS, the mask hash and salt length. Parsing tries the table of fixed OIDs first, then PSS,
 * the one scheme whose parameters are read, then the bare key OIDs. Failures come back as error
 * values: malformed when the DER has the wrong shape, unsupported when it is readable but names
 * something not handled here. The only shared state is the constant table, which callers can also
 * search from scheme and hash to OID.
 */
#include "sign/signature_algorithm.hpp"

#include <fmt/format.h>

#include <array>

#include "sign/public_key.hpp"

namespace ts::sign {

namespace {

using enum DigestAlgorithm;

// Each OID may appear once, as the parser stops at the first match. A scheme and hash pair may
// repeat: ECDSA with Sha1 has two rows, so a search by kind and hash that takes the first hit gets
// 1.2.840.10045.4.1. Keep the order of such rows.
constexpr std::array kRecords{
    SignatureOidRecord{SchemeKind::RsaPkcs1v15, "1.2.840.113549.1.1.5", Sha1},
    SignatureOidRecord{SchemeKind::RsaPkcs1v15, "1.2.840.113549.1.1.14", Sha224},
    SignatureOidRecord{SchemeKind::RsaPkcs1v15, "1.2.840.113549.1.1.11", Sha256},
    SignatureOidRecord{SchemeKind::RsaPkcs1v15, "1.2.840.113549.1.1.12", Sha384},
    SignatureOidRecord{SchemeKind::RsaPkcs1v15, "1.2.840.113549.1.1.13", Sha512},
    SignatureOidRecord{SchemeKind::RsaPkcs1v15, "1.2.840.113549.1.1.15", Sha512_224},
    SignatureOidRecord{SchemeKind::RsaPkcs1v15, "1.2.840.113549.1.1.16", Sha512_256},
    SignatureOidRecord{SchemeKind::RsaPkcs1v15, "2.16.840.1.101.3.4.3.13", Sha3_224},
    SignatureOidRecord{SchemeKind::RsaPkcs1v15, "2.16.840.1.101.3.4.3.14", Sha3_256},
    SignatureOidRecord{SchemeKind::RsaPkcs1v15, "2.16.840.1.101.3.4.3.15", Sha3_384},
    SignatureOidRecord{SchemeKind::RsaPkcs1v15, "2.16.840.1.101.3.4.3.16", Sha3_512},
    SignatureOidRecord{SchemeKind::RsaPkcs1v15, "1.3.36.3.3.1.2", Ripemd160},
    SignatureOidRecord{SchemeKind::Ecdsa, "1.2.840.10045.4.1", Sha1},
    SignatureOidRecord{SchemeKind::Ecdsa, "1.2.840.10045.4.3.1", Sha224},
    SignatureOidRecord{SchemeKind::Ecdsa, "1.2.840.10045.4.3.2", Sha256},
    SignatureOidRecord{SchemeKind::Ecdsa, "1.2.840.10045.4.3.3", Sha384},
    SignatureOidRecord{SchemeKind::Ecdsa, "1.2.840.10045.4.3.4", Sha512},
    SignatureOidRecord{SchemeKind::Ecdsa, "2.16.840.1.101.3.4.3.9", Sha3_224},
    SignatureOidRecord{SchemeKind::Ecdsa, "2.16.840.1.101.3.4.3.10", Sha3_256},
    SignatureOidRecord{SchemeKind::Ecdsa, "2.16.840.1.101.3.4.3.11", Sha3_384},
    SignatureOidRecord{SchemeKind::Ecdsa, "2.16.840.1.101.3.4.3.12", Sha3_512},
    // BSI TR-03111 names for the same ECDSA schemes.
    SignatureOidRecord{SchemeKind::Ecdsa, "0.4.0.127.0.7.1.1.4.1.1", Sha1},
    SignatureOidRecord{SchemeKind::Ecdsa, "0.4.0.127.0.7.1.1.4.1.2", Sha224},
    SignatureOidRecord{SchemeKind::Ecdsa, "0.4.0.127.0.7.1.1.4.1.3", Sha256},
    SignatureOidRecord{SchemeKind::Ecdsa, "0.4.0.127.0.7.1.1.4.1.4", Sha384},
    SignatureOidRecord{SchemeKind::Ecdsa, "0.4.0.127.0.7.1.1.4.1.5", Sha512},
    SignatureOidRecord{SchemeKind::Ecdsa, "0.4.0.127.0.7.1.1.4.1.6", Ripemd160},
};

// The element that the content of an explicit [n] tag holds.
SignResult<DerElement> explicit_inner(const DerElement& tagged) {
    // The lenient flag is handed down, so the inner element is read as strictly as the outer one.
    // A strict read refuses bytes after the inner element.
    return read_der(tagged.content, tagged.lenient);
}

}  // namespace

// The span points at a constant with static storage, so it stays valid for the whole run.
std::span<const SignatureOidRecord> signature_oid_records() { return kRecords; }

DigestAlgorithm signature_hash(const SignatureAlgorithm& algorithm) {
    return std::visit(
        [](const auto& s) -> DigestAlgorithm {
            // Selects by the presence of a field called hash. A new scheme that stores its digest
            // under another name would compile and report None.
            if constexpr (requires { s.hash; }) {
                return s.hash;
            } else {
                return DigestAlgorithm::None;
            }
        },
        algorithm);
}

SignResult<SignatureAlgorithm> parse_signature_algorithm(const DerElement& identifier) {
    auto children = der_children(identifier);
    if (!children) return std::unexpected(children.error());
    // Without this check the access to child 0 below would be out of range.
    if (children->empty()) return std::unexpected(malformed("empty algorithm"));
    auto oid = read_oid((*children)[0]);
    if (!oid) return std::unexpected(oid.error());

    for (const SignatureOidRecord& record : kRecords) {
        if (record.oid != *oid) continue;
        // Every kind other than Ecdsa falls through to RSA PKCS#1 v1.5, so a new SchemeKind needs
        // its own branch here. Parameters are not looked at for table rows.
        if (record.kind == SchemeKind::Ecdsa) return scheme::Ecdsa{record.hash};
        return scheme::RsaPkcs1v15{record.hash};
    }
    if (*oid == kRsaPssOid) {
        // A null pointer stands for absent parameters. Otherwise it points into children, which
        // outlives the call.
        auto params = parse_pss_params(children->size() > 1 ? &(*children)[1] : nullptr);
        if (!params) return std::unexpected(params.error());
        return *params;
    }
    if (*oid == kRsaEncryptionOid) return scheme::RsaPkcs1v15{DigestAlgorithm::None};
    if (*oid == kEcPublicKeyOid) return scheme::Ecdsa{DigestAlgorithm::None};
    if (*oid == kEd25519Oid) return scheme::Ed25519{};
    return std::unexpected(SignError::unsupported(fmt::format("signature algorithm {}", *oid)));
}

SignResult<scheme::RsaPss> parse_pss_params(const DerElement* parameters) {
    scheme::RsaPss pss;
    // The null test must come first, as the tag is read through the pointer. An explicit NULL also
    // ends up here and yields Sha1, Sha1 and 20.
    if (parameters == nullptr || parameters->tag != tag::kSequence) return pss;
    auto children = der_children(*parameters);
    if (!children) return std::unexpected(children.error());
    // Fields are matched by tag and not by position. A missing field keeps its default, a repeated
    // one overwrites the earlier value, and other tags such as 0xA3 are skipped.
    for (const DerElement& child : *children) {
        if (child.tag == 0xA0) {
            auto inner = explicit_inner(child);
            if (!inner) return std::unexpected(inner.error());
            auto hash = parse_hash_algorithm(*inner);
            if (!hash) return std::unexpected(hash.error());
            pss.hash = *hash;
        } else if (child.tag == 0xA1) {
            auto inner = explicit_inner(child);
            if (!inner) return std::unexpected(inner.error());
            auto mgf = der_children(*inner);
            if (!mgf) return std::unexpected(mgf.error());
            const SignError other_mgf =
                SignError::unsupported("PSS mask generation function other than MGF1");
            if (mgf->empty()) return std::unexpected(other_mgf);
            auto mgf_oid = read_oid((*mgf)[0]);
            if (!mgf_oid) return std::unexpected(mgf_oid.error());
            // The OID is checked before the child count, so a foreign mask function without
            // parameters is reported as unsupported and not as malformed MGF1.
            if (*mgf_oid != kMgf1Oid) return std::unexpected(other_mgf);
            if (mgf->size() < 2) return std::unexpected(malformed("MGF1 hash"));
            auto hash = parse_hash_algorithm((*mgf)[1]);
            if (!hash) return std::unexpected(hash.error());
            pss.mgf1_hash = *hash;
        } else if (child.tag == 0xA2) {
            auto inner = explicit_inner(child);
            if (!inner) return std::unexpected(inner.error());
            const ByteView v = inner->content;
            // A first byte of 0x80 or more means a negative DER INTEGER. Nine bytes pass only with
            // a leading zero, so 00 followed by eight FF gives the 64-bit maximum, while 01
            // followed by eight 00 is refused.
            const bool small = inner->tag == tag::kInteger && !v.empty() && v[0] < 0x80 &&
                               (v.size() <= 8 || (v.size() == 9 && v[0] == 0x00));
            if (!small) return std::unexpected(malformed("expected a small non-negative INTEGER"));
            std::uint64_t salt = 0;
            // Big-endian: 01 00 becomes (1 << 8) | 0 = 256. A ninth, leading zero byte adds
            // nothing, so no set bit is shifted out.
            for (std::uint8_t b : v) salt = (salt << 8) | b;
            pss.salt_length = salt;
        }
    }
    return pss;
}

SignResult<DigestAlgorithm> parse_hash_algorithm(const DerElement& identifier) {
    auto children = der_children(identifier);
    if (!children) return std::unexpected(children.error());
    if (children->empty()) return std::unexpected(malformed("PSS hash"));
    auto oid = read_oid((*children)[0]);
    if (!oid) return std::unexpected(oid.error());
    const DigestAlgorithm hash = digest_algorithm_from_oid(*oid);
    // None doubles as the lookup's miss value. Making it an error here means parsed PSS parameters
    // never carry None as a hash.
    if (hash == DigestAlgorithm::None) {
        return std::unexpected(SignError::unsupported(fmt::format("digest {}", *oid)));
    }
    return hash;
}

}  // namespace ts::sign
