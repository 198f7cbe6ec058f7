/*
 * Builds X.509 certificates from separately encoded elements, with defaults that a test can
 * overwrite, empty or extend. CertificateParts holds the elements, tbs() joins them in the order
 * X.509 fixes, and der() adds the outer algorithm and the signature. Nothing is signed here: the
 * signature is a fixed value, so these certificates suit tests of parsing, not of verification.
 */
#pragma once
// Test helpers: certificates assembled element by element with the DER
// writer, so that each test can change the one part it is about.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sign/der_write.hpp"
#include "sign/public_key.hpp"
#include "sign/test_bytes.hpp"

namespace ts::sign::testing {

// A Name of single-attribute RDNs, each value a UTF8String unless a tag is given.
struct AttributeSpec {
    std::string oid;
    std::string value;
    // The value's bytes are written as given whatever the tag, so a test can pair a tag with text
    // that doesn't fit it.
    std::uint8_t tag = tag::kUtf8String;
};

// Each attribute becomes a SET of one SEQUENCE, and the order of the list is kept.
inline ByteBuffer name_der(const std::vector<AttributeSpec>& attributes) {
    std::vector<ByteBuffer> rdns;
    for (const AttributeSpec& a : attributes) {
        rdns.push_back(der_set_of(
            {der_sequence({*der_oid_checked(a.oid), der_tlv(a.tag, bytes_of(a.value))})}));
    }
    return der_sequence(rdns);
}

// `critical` is a whole encoded element, not a flag: nullopt leaves it out, and kFalse writes the
// default that DER would omit.
inline ByteBuffer extension(std::string_view oid, std::optional<ByteBuffer> critical,
                            ByteView value) {
    std::vector<ByteBuffer> parts = {*der_oid_checked(oid)};
    if (critical) parts.push_back(*critical);
    parts.push_back(der_tlv(tag::kOctetString, value));
    return der_sequence(parts);
}

inline const ByteBuffer kTrue = hex("01 01 ff");
inline const ByteBuffer kFalse = hex("01 01 00");

// 0xA3 is the explicit [3] tag that wraps a certificate's extension list.
inline ByteBuffer extensions_container(const std::vector<ByteBuffer>& extensions) {
    return der_tlv(0xA3, der_sequence(extensions));
}

// 0x04 marks an uncompressed point; 64 filler bytes stand for the two 32-byte coordinates.
inline ByteBuffer p256_point() {
    ByteBuffer point(65, 0x11);
    point[0] = 0x04;
    return point;
}

// The parts of a certificate; every field is the encoded element.
struct CertificateParts {
    // Versions count from zero, so 2 means v3.
    std::optional<ByteBuffer> version = der_tlv(0xA0, der_integer(hex("02")));
    // The leading 00 keeps the number positive, since 0x81 has its top bit set.
    ByteBuffer serial = der_integer(hex("00 81 02"));
    std::optional<ByteBuffer> inner_algorithm = der_algorithm_identifier("1.2.840.10045.4.3.2");
    std::optional<ByteBuffer> issuer = name_der({{"2.5.4.3", "Issuer CA"}, {"2.5.4.10", "Acme"}});
    // The years lie on both sides of 2050, where X.509 changes from UTCTime to GeneralizedTime.
    std::optional<ByteBuffer> validity =
        der_sequence({der_time({2024, 1, 2, 3, 4, 5}), der_time({2051, 6, 7, 8, 9, 10})});
    std::optional<ByteBuffer> subject =
        name_der({{"2.5.4.3", "Ada"}, {"2.5.4.6", "DE", tag::kPrintableString}});
    std::optional<ByteBuffer> public_key_info =
        encode_subject_public_key_info(key::EcP256{p256_point()});
    std::vector<ByteBuffer> after_key;  // unique ids, extension containers
    // Kept apart from `inner_algorithm`, so a test can make the two disagree.
    ByteBuffer outer_algorithm = der_algorithm_identifier("1.2.840.10045.4.3.2");
    ByteBuffer signature = der_bit_string(hex("30 06 02 01 01 02 01 02"));

    ByteBuffer tbs() const {
        std::vector<ByteBuffer> fields;
        // An empty optional is skipped, which yields a certificate lacking that element.
        for (const auto* part : {&version}) {
            if (*part) fields.push_back(**part);
        }
        fields.push_back(serial);
        for (const auto* part :
             {&inner_algorithm, &issuer, &validity, &subject, &public_key_info}) {
            if (*part) fields.push_back(**part);
        }
        fields.insert(fields.end(), after_key.begin(), after_key.end());
        return der_sequence(fields);
    }
    ByteBuffer der() const { return der_sequence({tbs(), outer_algorithm, signature}); }
};

}  // namespace ts::sign::testing
