/*
 * Builds the parts of a self-signed certificate as DER, signs them and parses the result. The
 * subject name is encoded once and used as both issuer and subject. A single algorithm identifier,
 * picked from the signature records by key type and digest, goes both inside the signed part and
 * next to the signature. The encoded key is embedded and also hashed into the key identifier.
 * Failures to sign or to parse are returned to the caller.
 */
#include "sign/self_signed.hpp"

#include <algorithm>
#include <cctype>

#include "base/white_space.hpp"
#include "sign/der_write.hpp"
#include "sign/sign_with_key.hpp"
#include "sign/signature_algorithm.hpp"

namespace ts::sign {

namespace {

constexpr std::string_view kEcdsaWithSha256Oid = "1.2.840.10045.4.3.2";

bool leap_year(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

ByteBuffer bytes_of_text(std::string_view text) { return ByteBuffer(text.begin(), text.end()); }

ByteBuffer name_rdn(std::string_view oid, std::uint8_t string_tag, std::string_view value) {
    return der_set_of({der_sequence({der_oid(oid), der_tlv(string_tag, bytes_of_text(value))})});
}

}  // namespace

ByteBuffer signing_algorithm_identifier(const SigningKey& key, DigestAlgorithm digest) {
    const bool rsa = std::holds_alternative<key::Rsa>(key.public_key);
    const SchemeKind kind = rsa ? SchemeKind::RsaPkcs1v15 : SchemeKind::Ecdsa;
    std::string_view oid = kEcdsaWithSha256Oid;  // ECDSA has none for SHA-512/224 and /256
    // The first record that fits both scheme and digest wins, so the order of the records matters
    // if several fit.
    for (const SignatureOidRecord& record : signature_oid_records()) {
        if (record.kind == kind && record.hash == digest) {
            oid = record.oid;
            break;
        }
    }
    static const ByteBuffer null_parameter = {tag::kNull, 0x00};
    return rsa ? der_algorithm_identifier(oid, ByteView(null_parameter))
               : der_algorithm_identifier(oid);
}

ByteBuffer encode_extension(std::string_view oid, bool critical, ByteView value) {
    std::vector<ByteBuffer> parts = {der_oid(oid)};
    // DER leaves out a value equal to its default, and the default of `critical` is FALSE.
    if (critical) parts.push_back({tag::kBoolean, 0x01, 0xFF});
    parts.push_back(der_tlv(tag::kOctetString, value));
    return der_sequence(parts);
}

DistinguishedName build_subject_name(std::string_view common_name,
                                     std::string_view organizational_unit,
                                     std::string_view organization, std::string_view email,
                                     std::string_view country) {
    struct Field {
        std::string_view oid;
        std::uint8_t string_tag;
        std::string value;
    };
    std::string upper_country(base::trim_white_space(country));
    // Changes ASCII letters only, so the result does not depend on the locale and the byte count
    // stays the same.
    std::ranges::transform(upper_country, upper_country.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    // The order of this table is the order in the encoded name. A country that is not two bytes
    // long, such as "Netherlands", becomes empty here and is then skipped like any blank field.
    const Field fields[] = {
        {"2.5.4.6", tag::kPrintableString, upper_country.size() == 2 ? upper_country : ""},
        {"2.5.4.10", tag::kUtf8String, std::string(base::trim_white_space(organization))},
        {"2.5.4.11", tag::kUtf8String, std::string(base::trim_white_space(organizational_unit))},
        {"2.5.4.3", tag::kUtf8String, std::string(base::trim_white_space(common_name))},
        {"1.2.840.113549.1.9.1", tag::kIa5String, std::string(base::trim_white_space(email))},
    };
    // Attributes and encoded RDNs are filled in the same loop, so both forms list the same values
    // in the same order. With no fields at all the encoding is an empty SEQUENCE.
    DistinguishedName name;
    std::vector<ByteBuffer> rdns;
    for (const Field& field : fields) {
        if (field.value.empty()) continue;
        rdns.push_back(name_rdn(field.oid, field.string_tag, field.value));
        name.attributes.push_back({std::string(field.oid), field.value});
    }
    name.der = der_sequence(rdns);
    return name;
}

SignResult<Certificate> build_self_signed_certificate(const DistinguishedName& subject,
                                                      const SigningKey& key,
                                                      const UtcDateTime& not_before,
                                                      std::uint32_t years, ByteView serial) {
    // P-384 keys are paired with SHA-384; other keys use SHA-256. The same choice is used for the
    // identifier and the signature, which must agree.
    const DigestAlgorithm digest = std::holds_alternative<key::EcP384>(key.public_key)
                                       ? DigestAlgorithm::Sha384
                                       : DigestAlgorithm::Sha256;
    const ByteBuffer algorithm = signing_algorithm_identifier(key, digest);

    // 29 February has no counterpart in a common year; other validators
    // refuse such a date, so the ID ends a day earlier.
    UtcDateTime not_after = not_before;
    const std::int64_t end_year = static_cast<std::int64_t>(not_before.year) + years;
    not_after.year = static_cast<std::int32_t>(end_year);
    if (not_after.month == 2 && not_after.day == 29 && !leap_year(end_year)) not_after.day = 28;

    const ByteBuffer spki = encode_subject_public_key_info(key.public_key);
    // SHA-1 over the whole encoded key structure, giving the 20 bytes of the subject key
    // identifier.
    const ByteBuffer key_identifier = compute_digest(DigestAlgorithm::Sha1, {spki});
    // Key usage is critical. Its BIT STRING has six unused bits, and C0 sets the first two flags,
    // digitalSignature and nonRepudiation. The extended usages are e-mail protection and a second
    // identifier, neither marked critical.
    const ByteBuffer extensions = der_sequence({
        encode_extension("2.5.29.15", true, ByteBuffer{0x03, 0x02, 0x06, 0xC0}),
        encode_extension("2.5.29.14", false, der_tlv(tag::kOctetString, key_identifier)),
        encode_extension("2.5.29.37", false,
                         der_sequence({der_oid("1.3.6.1.5.5.7.3.4"), der_oid("1.2.840.113583.1.1.5")})),
    });
    // The order is fixed by X.509. Version 3 is written as 2, and extensions require it. The third
    // element must equal the algorithm outside the signed part.
    const ByteBuffer tbs = der_sequence({
        der_tlv(0xA0, der_integer(ByteBuffer{2})),
        der_integer(serial),
        algorithm,
        subject.der,
        der_sequence({der_time(not_before), der_time(not_after)}),
        subject.der,
        spki,
        der_tlv(0xA3, extensions),
    });
    auto signature = sign_with_private_key(key, digest, tbs);
    if (!signature) return std::unexpected(signature.error());
    // Parsing the finished bytes means the returned fields describe what was really encoded, and
    // an encoding the parser refuses ends as an error here.
    return parse_certificate(der_sequence({tbs, algorithm, der_bit_string(*signature)}));
}

}  // namespace ts::sign
