/*
 * Builds a certificate from its DER bytes and gives back the raw public key of one already built.
 * Parsing walks the fields by position, since most of them carry no name, and the first error ends
 * it, so a caller never receives a partly filled certificate. Values kept as bytes are copied into
 * the certificate's own buffers.
 */
#include "sign/certificate.hpp"

#include "base/overloaded.hpp"
#include "sign/certificate_extensions.hpp"

namespace ts::sign {
namespace {

constexpr std::uint8_t kExplicitVersion = 0xA0;
constexpr std::uint8_t kExtensionsContainer = 0xA3;

ByteBuffer copy(ByteView bytes) { return {bytes.begin(), bytes.end()}; }

std::uint64_t explicit_version(const DerElement& field) {
    const auto inner = read_der(field.content, false);
    if (!inner) return 2;
    return read_small_integer(*inner).value_or(2);
}

// The container wraps a single list, hence the two steps before the loop. Extensions are applied
// in file order straight to `cert`; a failure leaves the earlier ones applied, so the caller must
// give up `cert` on an error, as parse_certificate does.
SignResult<void> apply_extensions(const DerElement& container, Certificate& cert) {
    auto list = read_der(container.content, false);
    if (!list) return std::unexpected(std::move(list.error()));
    auto extensions = der_children(*list);
    if (!extensions) return std::unexpected(std::move(extensions.error()));
    for (const DerElement& extension : *extensions) {
        auto applied = apply_extension(extension, cert);
        if (!applied) return applied;
    }
    return {};
}

// The subjectPublicKey BIT STRING read back out of a key kept whole.
ByteBuffer stored_key_bits(const key::Unsupported& key) {
    // The key info holds the algorithm first and the bit string second, hence index 1. Any failure
    // on the way gives an empty buffer, so callers get no reason for it.
    const auto info = read_der(key.spki_der, false);
    if (!info) return {};
    const auto parts = der_children(*info);
    if (!parts || parts->size() < 2) return {};
    const auto bits = read_bit_string((*parts)[1]);
    return bits ? copy(*bits) : ByteBuffer();
}

}  // namespace

SignResult<Certificate> parse_certificate(ByteView der) {
    auto outer = read_der(der, false);
    if (!outer) return std::unexpected(std::move(outer.error()));
    if (auto checked = expect_tag(*outer, tag::kSequence, "Certificate"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    auto parts = der_children(*outer);
    if (!parts) return std::unexpected(std::move(parts.error()));
    // The signed part, the signature algorithm and the signature value, in this order.
    if (parts->size() != 3) return std::unexpected(malformed("Certificate"));
    const DerElement& tbs = (*parts)[0];
    auto fields = der_children(tbs);
    if (!fields) return std::unexpected(std::move(fields.error()));
    const std::vector<DerElement>& f = *fields;

    Certificate cert;
    // Index of the serial, from which the later fields are counted, as the version before it may
    // be absent. With a version the issuer is f[3] and the public key f[6]; without one they are
    // f[2] and f[5].
    std::size_t at = 0;
    if (f.empty()) return std::unexpected(malformed("serial"));
    if (f[0].tag == kExplicitVersion) {
        cert.version = explicit_version(f[0]);
        at = 1;
        // A version with nothing after it would make f[at] below read past the end.
        if (f.size() == 1) return std::unexpected(malformed("serial"));
    }
    auto serial = expect_tag(f[at], tag::kInteger, "serial");
    if (!serial) return std::unexpected(std::move(serial.error()));
    cert.serial = copy(serial->content);
    // The inner signature algorithm at `at + 1` is not compared with the outer one.
    if (f.size() <= at + 2) return std::unexpected(malformed("issuer"));
    auto issuer = parse_distinguished_name(f[at + 2]);
    if (!issuer) return std::unexpected(std::move(issuer.error()));
    cert.issuer = std::move(*issuer);

    if (f.size() <= at + 3) return std::unexpected(malformed("validity"));
    auto validity = der_children(f[at + 3]);
    if (!validity) return std::unexpected(std::move(validity.error()));
    // Only the count is checked here. The two times are read at the end, so a bad extension or
    // signature value is reported before a bad date.
    if (validity->size() != 2) return std::unexpected(malformed("validity"));

    if (f.size() <= at + 4) return std::unexpected(malformed("subject"));
    auto subject = parse_distinguished_name(f[at + 4]);
    if (!subject) return std::unexpected(std::move(subject.error()));
    cert.subject = std::move(*subject);

    if (f.size() <= at + 5) return std::unexpected(malformed("public key"));
    auto public_key = parse_subject_public_key_info(f[at + 5]);
    if (!public_key) return std::unexpected(std::move(public_key.error()));
    cert.public_key = std::move(*public_key);

    // What follows the key is optional: fields with another tag are passed over, and a certificate
    // that ends with the key is accepted.
    for (std::size_t i = at + 6; i < f.size(); ++i) {
        if (f[i].tag != kExtensionsContainer) continue;
        if (auto applied = apply_extensions(f[i], cert); !applied) {
            return std::unexpected(std::move(applied.error()));
        }
    }

    cert.der = copy(der);
    // The signature covers these exact bytes, so they are kept as they came instead of being
    // encoded again from the parsed fields.
    cert.tbs_der = copy(tbs.encoded);
    cert.signature_algorithm = copy((*parts)[1].encoded);
    auto signature = read_bit_string((*parts)[2]);
    if (!signature) return std::unexpected(std::move(signature.error()));
    cert.signature_value = copy(*signature);

    auto not_before = read_time((*validity)[0]);
    if (!not_before) return std::unexpected(std::move(not_before.error()));
    auto not_after = read_time((*validity)[1]);
    if (!not_after) return std::unexpected(std::move(not_after.error()));
    cert.not_before = *not_before;
    cert.not_after = *not_after;
    return cert;
}

// An RSA key is encoded anew from its parsed form, while curve points and Ed25519 keys are
// returned as stored. The visit must handle every kind of key, so a kind added to the variant does
// not compile until it has a case here. For an unsupported key the result may be empty.
ByteBuffer subject_public_key_bytes(const Certificate& certificate) {
    return std::visit(base::Overloaded{
                          [](const key::Rsa& rsa) { return encode_rsa_public_key(rsa); },
                          []<key::Curve C>(const key::Ec<C>& ec) { return ec.point; },
                          [](const key::Ed25519& ed) { return ed.key; },
                          [](const key::Unsupported& other) { return stored_key_bits(other); },
                      },
                      certificate.public_key);
}

}  // namespace ts::sign
