/*
 * Turns SubjectPublicKeyInfo elements into `PublicKey` values and back. Parsing splits the element
 * into algorithm and BIT STRING, then chooses by the algorithm's OID and, for EC keys, by the
 * curve's. One curve table serves both directions, so a key that was read is written with the same
 * OID. An unknown algorithm or curve keeps the whole element, which encoding returns unchanged;
 * errors of the DER readers are passed up.
 */
#include "sign/public_key.hpp"

#include <fmt/format.h>

#include <array>
#include <optional>

#include "base/overloaded.hpp"
#include "sign/der_write.hpp"

namespace ts::sign {
namespace {

struct CurveRow {
    std::string_view oid;
    key::Curve curve;
};

// A new curve needs a row here, a case in `ec_key` and an alternative in `PublicKey`.
constexpr std::array<CurveRow, 6> kCurves = {{
    {"1.2.840.10045.3.1.7", key::Curve::P256},
    {"1.3.132.0.34", key::Curve::P384},
    {"1.3.132.0.35", key::Curve::P521},
    {"1.3.36.3.3.2.8.1.1.7", key::Curve::BrainpoolP256r1},
    {"1.3.36.3.3.2.8.1.1.11", key::Curve::BrainpoolP384r1},
    {"1.3.36.3.3.2.8.1.1.13", key::Curve::BrainpoolP512r1},
}};

// Each enumerator of `key::Curve` has a row, so the empty result is not reached for them.
std::string_view curve_oid(key::Curve curve) {
    for (const CurveRow& row : kCurves) {
        if (row.curve == curve) return row.oid;
    }
    return {};
}

// The switch turns a curve known at run time into the template argument of `key::Ec`. Gives
// nullopt for an OID outside the table and does not look at the point.
std::optional<PublicKey> ec_key(std::string_view oid, ByteView point) {
    ByteBuffer bytes(point.begin(), point.end());
    for (const CurveRow& row : kCurves) {
        if (row.oid != oid) continue;
        switch (row.curve) {
            case key::Curve::P256:
                return key::EcP256{std::move(bytes)};
            case key::Curve::P384:
                return key::EcP384{std::move(bytes)};
            case key::Curve::P521:
                return key::EcP521{std::move(bytes)};
            case key::Curve::BrainpoolP256r1:
                return key::BrainpoolP256r1{std::move(bytes)};
            case key::Curve::BrainpoolP384r1:
                return key::BrainpoolP384r1{std::move(bytes)};
            case key::Curve::BrainpoolP512r1:
                return key::BrainpoolP512r1{std::move(bytes)};
        }
    }
    return std::nullopt;
}

// DER puts 00 before a magnitude whose top bit is set: 00 C3 50 becomes C3 50, and 01 00 01 stays.
// A lone 00 is kept, so zero does not become empty.
ByteBuffer magnitude(ByteView integer_content) {
    if (integer_content.size() > 1 && integer_content[0] == 0)
        integer_content = integer_content.subspan(1);
    return {integer_content.begin(), integer_content.end()};
}

// The BIT STRING of an RSA key holds DER of its own: a SEQUENCE of modulus and exponent.
SignResult<PublicKey> rsa_key(ByteView key_bytes) {
    auto element = read_der(key_bytes, false);
    if (!element) return std::unexpected(std::move(element.error()));
    auto parts = der_children(*element);
    if (!parts) return std::unexpected(std::move(parts.error()));
    if (parts->size() != 2) return std::unexpected(malformed("RSAPublicKey"));
    return key::Rsa{magnitude((*parts)[0].content), magnitude((*parts)[1].content)};
}

// Copies the complete element, header included, so that it can be encoded again later.
key::Unsupported unsupported(std::string description, const DerElement& spki) {
    return {std::move(description), ByteBuffer(spki.encoded.begin(), spki.encoded.end())};
}

ByteBuffer spki(ByteBuffer algorithm, ByteView key_bytes) {
    return der_sequence({std::move(algorithm), der_bit_string(key_bytes)});
}

}  // namespace

SignResult<PublicKey> parse_subject_public_key_info(const DerElement& info) {
    auto parts = der_children(info);
    if (!parts) return std::unexpected(std::move(parts.error()));
    if (parts->size() != 2) return std::unexpected(malformed("SubjectPublicKeyInfo"));
    auto algorithm = der_children((*parts)[0]);
    if (!algorithm) return std::unexpected(std::move(algorithm.error()));
    // Needed before `front()`, which must not be called on an empty list.
    if (algorithm->empty()) return std::unexpected(malformed("key algorithm"));
    auto oid = read_oid(algorithm->front());
    if (!oid) return std::unexpected(std::move(oid.error()));
    // Read before the algorithm is looked at, so a broken BIT STRING is an error even for an
    // unknown algorithm.
    auto key_bytes = read_bit_string((*parts)[1]);
    if (!key_bytes) return std::unexpected(std::move(key_bytes.error()));

    if (*oid == kRsaEncryptionOid) return rsa_key(*key_bytes);
    if (*oid == kEcPublicKeyOid) {
        // No parameters, so no curve is named; this also guards the index below.
        if (algorithm->size() == 1) return unsupported("elliptic curve ?", info);
        auto curve = read_oid((*algorithm)[1]);
        if (!curve) return std::unexpected(std::move(curve.error()));
        if (auto known = ec_key(*curve, *key_bytes)) return std::move(*known);
        return unsupported(fmt::format("elliptic curve {}", *curve), info);
    }
    if (*oid == kEd25519Oid) return key::Ed25519{ByteBuffer(key_bytes->begin(), key_bytes->end())};
    return unsupported(fmt::format("public key algorithm {}", *oid), info);
}

ByteBuffer encode_rsa_public_key(const key::Rsa& rsa) {
    return der_sequence({der_integer(rsa.modulus), der_integer(rsa.exponent)});
}

ByteBuffer encode_subject_public_key_info(const PublicKey& public_key) {
    return std::visit(
        base::Overloaded{
            [](const key::Rsa& rsa) {
                // RSA gets an explicit NULL as its parameters, while Ed25519 below is written
                // without any.
                const ByteBuffer null_parameter = {tag::kNull, 0};
                return spki(der_algorithm_identifier(kRsaEncryptionOid, null_parameter),
                            encode_rsa_public_key(rsa));
            },
            []<key::Curve C>(const key::Ec<C>& ec) {
                return spki(der_algorithm_identifier(kEcPublicKeyOid, der_oid(curve_oid(C))),
                            ec.point);
            },
            [](const key::Ed25519& ed) {
                return spki(der_algorithm_identifier(kEd25519Oid), ed.key);
            },
            [](const key::Unsupported& other) { return other.spki_der; },
        },
        public_key);
}

}  // namespace ts::sign
