// OCSP responses and CRLs assembled element by element, for the cases the
// openssl command does not write: damaged structures, odd serials, several
// entries for one certificate and names that differ only in encoding.
#include <gtest/gtest.h>

#include "sign/crl.hpp"
#include "sign/der_write.hpp"
#include "sign/ocsp_response.hpp"
#include "sign/self_signed.hpp"
#include "sign/sign_with_key.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_identity.hpp"

namespace ts::sign {
namespace {

using testing::hex;
using StatusKind = RevocationStatus::Kind;

// Midnight on four successive days. kMay1 is the thisUpdate of the responses and lists built here,
// so the later days put a moment inside a window, on its edge or past its end.
constexpr UtcDateTime kMay1{2026, 5, 1, 0, 0, 0};
constexpr UtcDateTime kMay2{2026, 5, 2, 0, 0, 0};
constexpr UtcDateTime kMay3{2026, 5, 3, 0, 0, 0};
constexpr UtcDateTime kMay4{2026, 5, 4, 0, 0, 0};

// Built on the first call and then shared, so the names, key hashes and signatures written into
// the test data match the certificate handed to the status checks.
const DigitalId& issuer() {
    static const DigitalId id = testing::p256_identity("Revocation CA");
    return id;
}

// Sets just the issuer name and the serial, which is what the lookups below need to find an entry.
// The serial is stored as given, so a row can hand the comparison a leading zero or no octets at
// all.
Certificate leaf_with_serial(ByteBuffer serial) {
    Certificate leaf;
    leaf.issuer = issuer().certificate.subject;
    leaf.serial = std::move(serial);
    return leaf;
}

// OCSP basic responses and CRLs share this outer form: the signed part, the algorithm, then the
// signature as a BIT STRING. The signature is computed over exactly the `tbs` bytes that are
// embedded.
ByteBuffer signed_structure(const ByteBuffer& tbs) {
    const ByteBuffer value = *sign_with_private_key(issuer().key, DigestAlgorithm::Sha256, tbs);
    return der_sequence({tbs, signing_algorithm_identifier(issuer().key, DigestAlgorithm::Sha256),
                         der_bit_string(value)});
}

// certStatus elements.
const ByteBuffer kGood = hex("80 00");
// certStatus is a choice told apart by its context tag alone: 80 is good, A1 revoked and 82
// unknown. The first and last have no content.
const ByteBuffer kUnknownStatus = hex("82 00");
// The implicit tag A1 takes the place of the SEQUENCE tag of the revocation details, so the time
// sits directly inside it. The optional reason is left out.
ByteBuffer revoked_at(const UtcDateTime& t) { return der_tlv(0xA1, der_time(t)); }

// Names the certificate by SHA-1 hashes of the issuer's name and key bytes plus the serial. The
// serial goes through `der_tlv`, not `der_integer`, so that 9F and 00 9F reach the parser exactly
// as the test spells them.
ByteBuffer single_response(ByteView serial, const ByteBuffer& status,
                           const UtcDateTime& this_update, std::optional<UtcDateTime> next_update) {
    const Certificate& ca = issuer().certificate;
    const ByteBuffer cert_id =
        der_sequence({der_algorithm_identifier("1.3.14.3.2.26"),
                      der_tlv(tag::kOctetString,
                              compute_digest(DigestAlgorithm::Sha1, {ByteView(ca.subject.der)})),
                      der_tlv(tag::kOctetString, compute_digest(DigestAlgorithm::Sha1,
                                                                {subject_public_key_bytes(ca)})),
                      der_tlv(tag::kInteger, serial)});
    // nextUpdate is optional and carries the explicit tag A0; without a value the element is
    // absent rather than empty.
    std::vector<ByteBuffer> parts = {cert_id, status, der_time(this_update)};
    if (next_update) parts.push_back(der_tlv(0xA0, der_time(*next_update)));
    return der_sequence(parts);
}

// Puts status 0 (successful) before the tagged pair of type and OCTET STRING. `type` defaults to
// the basic response type and is a parameter so that a test can name one the parser does not
// support.
ByteBuffer ocsp_wrapping(const ByteBuffer& basic, std::string_view type = "1.3.6.1.5.5.7.48.1.1") {
    return der_sequence(
        {hex("0a 01 00"),
         der_tlv(0xA0, der_sequence({der_oid(type), der_tlv(tag::kOctetString, basic)}))});
}

// The signed data holds the responder by name (A1), the time of production and the entries in the
// order given. That order matters to the tests of repeated entries. The version is omitted, which
// stands for version 1.
ByteBuffer ocsp_from_issuer(const std::vector<ByteBuffer>& singles) {
    const ByteBuffer data = der_sequence(
        {der_tlv(0xA1, issuer().certificate.subject.der), der_time(kMay1), der_sequence(singles)});
    return ocsp_wrapping(signed_structure(data));
}

TEST(OcspResponse, DamagedResponsesFailWithTheirPhrase) {
    // The header is 6 bytes and declares 0x1FFFFA = 2097146 bytes of content, together 2097152,
    // which is exactly 2 MiB. The zero filling makes the first inner tag 00, so this input passes
    // the size test and fails at responseStatus.
    ByteBuffer at_limit = hex("30 84 00 1f ff fa");
    at_limit.resize(kMaxOcspResponse, 0);
    ByteBuffer over_limit = at_limit;
    // The header still declares the old length, so a parser that read DER before testing the size
    // would report trailing bytes instead of the limit.
    over_limit.push_back(0);
    // Rows go from the outside in: size, outer element, status, response type, basic response,
    // single entry. In the negative row the content octet 80 is -128 as a signed value, so it is
    // refused as a number, whereas 06 is repeated in the message as the responder's status. Tag 83
    // in the last row is none of the three certStatus choices.
    const struct {
        const char* name;
        ByteBuffer bytes;
        std::string detail;
    } cases[] = {
        {"empty", {}, "revocation: OCSP response is empty or exceeds the 2 MiB limit"},
        {"one byte over", over_limit,
         "revocation: OCSP response is empty or exceeds the 2 MiB limit"},
        {"at the limit, passes the size test", at_limit,
         "OCSPResponse: responseStatus is not a small ENUMERATED"},
        {"trailing bytes", hex("30 00 00"), "trailing bytes after DER element"},
        {"no status", hex("30 00"), "revocation: missing responseStatus"},
        {"unauthorized", hex("30 03 0a 01 06"),
         "revocation: responder reported an error (status 6)"},
        {"negative status", hex("30 03 0a 01 80"),
         "OCSPResponse: responseStatus is not a small ENUMERATED"},
        {"no responseBytes", hex("30 03 0a 01 00"),
         "revocation: successful response has no responseBytes"},
        {"another type", ocsp_wrapping(hex("30 00"), "1.3.6.1.5.5.7.48.1.2"),
         "revocation: unsupported response type"},
        {"short basic response", ocsp_wrapping(hex("30 02 30 00")),
         "revocation: BasicOCSPResponse"},
        {"bad certStatus",
         ocsp_from_issuer({single_response(hex("05"), hex("83 00"), kMay1, std::nullopt)}),
         "revocation: certStatus"},
    };
    // The fatal assertion comes first because `error()` may be read only when parsing failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parse_ocsp_response(c.bytes);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().kind(), SignError::Kind::Malformed);
        EXPECT_EQ(parsed.error().detail(), c.detail);
    }
}

// The search ends at the first entry with the certificate's serial, even when that entry cannot
// answer for the moment asked about.
TEST(OcspResponse, TheFirstEntryNamingTheCertificateDecides) {
    const Certificate ca = issuer().certificate;
    // In the out-of-date row the first 9F entry ends on 2 May and the moment is 3 May, so the
    // answer is Unknown although the second entry says revoked and runs to 4 May. In the zero row
    // a listed 00 keeps its single octet, so its length 1 differs from the length 0 of the empty
    // serial and nothing matches.
    const struct {
        const char* name;
        std::vector<ByteBuffer> singles;
        ByteBuffer certificate_serial;
        UtcDateTime moment;
        RevocationStatus expected;
    } cases[] = {
        {"00 9F and 9F are one serial",
         {single_response(hex("00 9f"), revoked_at(kMay1), kMay1, kMay3)},
         hex("9f"),
         kMay2,
         RevocationStatus::revoked(kMay1)},
        {"9F listed, 00 9F certificate",
         {single_response(hex("9f"), kGood, kMay1, kMay3)},
         hex("00 9f"),
         kMay2,
         RevocationStatus::good()},
        {"a serial of one zero octet stays zero",
         {single_response(hex("00"), kGood, kMay1, kMay3)},
         ByteBuffer{},
         kMay2,
         RevocationStatus::unknown()},
        {"zero names zero",
         {single_response(hex("00"), kGood, kMay1, kMay3)},
         hex("00"),
         kMay2,
         RevocationStatus::good()},
        {"first entry out of date, second current",
         {single_response(hex("9f"), kGood, kMay1, kMay2),
          single_response(hex("9f"), revoked_at(kMay1), kMay1, kMay4)},
         hex("9f"),
         kMay3,
         RevocationStatus::unknown()},
        {"another certificate's entry first",
         {single_response(hex("01"), revoked_at(kMay1), kMay1, kMay4),
          single_response(hex("9f"), kGood, kMay1, kMay4)},
         hex("9f"),
         kMay3,
         RevocationStatus::good()},
        {"status unknown",
         {single_response(hex("9f"), kUnknownStatus, kMay1, kMay3)},
         hex("9f"),
         kMay2,
         RevocationStatus::unknown()},
        {"no nextUpdate holds from thisUpdate on",
         {single_response(hex("9f"), kGood, kMay1, std::nullopt)},
         hex("9f"),
         kMay4,
         RevocationStatus::good()},
    };
    // Every row is signed, wrapped and parsed like a received response. The CA certificate serves
    // both as the issuer named in the entry and as the responder that signed it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parse_ocsp_response(ocsp_from_issuer(c.singles));
        ASSERT_TRUE(parsed) << parsed.error().message();
        EXPECT_EQ(
            ocsp_revocation_status(*parsed, leaf_with_serial(c.certificate_serial), ca, c.moment),
            c.expected);
    }
}

// The bit is flipped after parsing, in the copy's signed bytes, so no parse error can get in the
// way and the changed answer has to come from the signature check. The intact response is asked as
// well, to show that the same question is otherwise answered with Good.
TEST(OcspResponse, ATamperedResponseIsUnknown) {
    ByteBuffer bytes = ocsp_from_issuer({single_response(hex("9f"), kGood, kMay1, kMay3)});
    const auto intact = parse_ocsp_response(bytes);
    ASSERT_TRUE(intact);
    auto tampered = *intact;
    tampered.tbs_der.back() ^= 1;
    const Certificate leaf = leaf_with_serial(hex("9f"));
    EXPECT_EQ(ocsp_revocation_status(*intact, leaf, issuer().certificate, kMay2),
              RevocationStatus::good());
    EXPECT_EQ(ocsp_revocation_status(tampered, leaf, issuer().certificate, kMay2),
              RevocationStatus::unknown());
}

// A revoked entry without extensions. As in `single_response`, the serial's octets are written
// unchanged.
ByteBuffer entry(ByteView serial, const UtcDateTime& at) {
    return der_sequence({der_tlv(tag::kInteger, serial), der_time(at)});
}

// Recipe for a CRL whose defaults give a version 2 list that is valid from 1 to 3 May and names no
// certificate. Rows override single fields with designated initializers, which must follow the
// order of declaration here.
struct CrlParts {
    bool version = true;
    ByteBuffer issuer_name = issuer().certificate.subject.der;
    std::optional<UtcDateTime> next_update = kMay3;
    // No value leaves the element out altogether, while an empty vector would write an empty
    // SEQUENCE.
    std::optional<std::vector<ByteBuffer>> entries;
    bool extensions = false;

    // The order of the pushes is the order the CRL format prescribes. Absent optional parts leave
    // no gap, so a reader has to tell nextUpdate, the entries and the extensions apart by their
    // tags.
    ByteBuffer bytes() const {
        std::vector<ByteBuffer> tbs;
        // Version 2 is written as the integer 1; a version 1 list has no version element and
        // starts with the algorithm.
        if (version) tbs.push_back(der_integer(hex("01")));
        tbs.push_back(signing_algorithm_identifier(issuer().key, DigestAlgorithm::Sha256));
        tbs.push_back(issuer_name);
        tbs.push_back(der_time(kMay1));
        if (next_update) tbs.push_back(der_time(*next_update));
        if (entries) tbs.push_back(der_sequence(*entries));
        if (extensions) {
            // One CRL number extension with the value 7, inside the explicit tag A0.
            tbs.push_back(der_tlv(
                0xA0, der_sequence({der_sequence(
                          {der_oid("2.5.29.20"), der_tlv(tag::kOctetString, hex("02 01 07"))})})));
        }
        return signed_structure(der_sequence(tbs));
    }
};

TEST(Crl, DamagedListsFailWithTheirPhrase) {
    // Exactly 2 MiB again, 6 bytes of header and 0x1FFFFA of content. Past the size test, the zero
    // filling does not form the three parts of a CertificateList.
    ByteBuffer at_limit = hex("30 84 00 1f ff fa");
    at_limit.resize(kMaxCrl, 0);
    ByteBuffer over_limit = at_limit;
    over_limit.push_back(0);
    ByteBuffer two_parts = CrlParts{}.bytes();
    // The row without thisUpdate has three outer parts, 4 + 2 + 2 = 8 bytes, so it passes the
    // outer check and fails inside the signed part, which holds a single element. The last row is
    // a fully signed list whose one entry has a serial but no time.
    const struct {
        const char* name;
        ByteBuffer bytes;
        std::string detail;
    } cases[] = {
        {"empty", {}, "revocation: CRL is empty or exceeds the 2 MiB limit"},
        {"one byte over", over_limit, "revocation: CRL is empty or exceeds the 2 MiB limit"},
        {"at the limit, passes the size test", at_limit, "revocation: CertificateList"},
        {"not a sequence", hex("31 00"), "CertificateList: expected tag 0x30, found 0x31"},
        {"two parts", hex("30 04 30 00 30 00"), "revocation: CertificateList"},
        {"no thisUpdate", hex("30 08 30 02 30 00 30 00 03 00"), "revocation: tbsCertList"},
        {"entry without time",
         CrlParts{.entries = std::vector<ByteBuffer>{der_sequence({der_integer(hex("01"))})}}
             .bytes(),
         "revocation: revoked entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parse_crl(c.bytes);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().kind(), SignError::Kind::Malformed);
        EXPECT_EQ(parsed.error().detail(), c.detail);
    }
}

// Covers both versions and the optional parts in turn, then the cases where a list must not
// answer: outside its window or under another issuer name.
TEST(Crl, ListsOfEveryShapeAnswerForTheirIssuer) {
    const std::vector<ByteBuffer> entries = {entry(hex("00 9f"), kMay1), entry(hex("07"), kMay2)};
    ByteBuffer other_encoding = issuer().certificate.subject.der;
    // The country is a PrintableString; the same letters as a UTF8String are another name.
    const auto country = std::ranges::find(other_encoding, tag::kPrintableString);
    // Stops the test before the write below would go through the end iterator.
    ASSERT_NE(country, other_encoding.end());
    *country = tag::kUtf8String;
    // The row with extensions asks at 3 May, the nextUpdate itself, and still gets Good because
    // the window includes both ends. One second before thisUpdate, or on 4 May, even a listed
    // serial gives Unknown. Serial 07 is revoked on 2 May, later than thisUpdate, and that date is
    // returned as listed.
    const struct {
        const char* name;
        CrlParts parts;
        ByteBuffer serial;
        UtcDateTime moment;
        RevocationStatus expected;
    } cases[] = {
        {"v2 listed", {.entries = entries}, hex("9f"), kMay2, RevocationStatus::revoked(kMay1)},
        {"v1 listed",
         {.version = false, .entries = entries},
         hex("00 9f"),
         kMay2,
         RevocationStatus::revoked(kMay1)},
        {"not listed", {.entries = entries}, hex("08"), kMay2, RevocationStatus::good()},
        {"no nextUpdate, entries follow thisUpdate",
         {.next_update = std::nullopt, .entries = entries},
         hex("07"),
         kMay4,
         RevocationStatus::revoked(kMay2)},
        {"no entries but extensions",
         {.entries = std::nullopt, .extensions = true},
         hex("9f"),
         kMay3,
         RevocationStatus::good()},
        {"listed, after nextUpdate",
         {.entries = entries},
         hex("9f"),
         kMay4,
         RevocationStatus::unknown()},
        {"listed, before thisUpdate",
         {.entries = entries},
         hex("9f"),
         {2026, 4, 30, 23, 59, 59},
         RevocationStatus::unknown()},
        {"issuer name in another encoding",
         {.issuer_name = other_encoding, .entries = entries},
         hex("9f"),
         kMay2,
         RevocationStatus::unknown()},
    };
    // The list is built and signed afresh from the row's parts, so a changed issuer name is
    // covered by a valid signature and Unknown comes from the name alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto crl = parse_crl(c.parts.bytes());
        ASSERT_TRUE(crl) << crl.error().message();
        EXPECT_EQ(
            crl_revocation_status(*crl, leaf_with_serial(c.serial), issuer().certificate, c.moment),
            c.expected);
    }
    // Version 1 and 2 read the same issuer, times and entries.
    const auto v1 = parse_crl(CrlParts{.version = false, .entries = entries}.bytes());
    const auto v2 = parse_crl(CrlParts{.entries = entries}.bytes());
    ASSERT_TRUE(v1 && v2);
    EXPECT_EQ(v1->issuer_der, v2->issuer_der);
    EXPECT_EQ(v1->this_update, v2->this_update);
    EXPECT_EQ(v1->next_update, v2->next_update);
    // Fatal, because the next lines index the entries.
    ASSERT_EQ(v1->revoked.size(), 2u);
    // The entry was written as 00 9F; the parser stores it without the leading zero.
    EXPECT_EQ(v1->revoked[0].serial, hex("9f"));
    EXPECT_EQ(v1->revoked[1].revocation_time, kMay2);
    EXPECT_EQ(v2->revoked.size(), 2u);
}

}  // namespace
}  // namespace ts::sign
