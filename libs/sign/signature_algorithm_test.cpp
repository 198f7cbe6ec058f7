/*
 * Builds AlgorithmIdentifiers in DER with small helpers, parses them and compares the resulting
 * scheme or error. The tests cover the rows of the OID table, the bare key OIDs, PSS parameters
 * and refused input. They all go through parse, which reads the bytes strictly before calling the
 * parser, so an error may come from either step.
 */
#include "sign/signature_algorithm.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "sign/der_write.hpp"
#include "sign/test_bytes.hpp"

namespace ts::sign {
namespace {

using enum DigestAlgorithm;

// A NULL element has no content, so it is written as the two bytes 05 00.
ByteBuffer null_value() { return der_tlv(tag::kNull, {}); }

// The false argument selects strict reading, which the case with trailing bytes relies on. The
// result holds enums and numbers and no view of der, so passing a temporary buffer works.
SignResult<SignatureAlgorithm> parse(const ByteBuffer& der) {
    auto element = read_der(der, false);
    if (!element) return std::unexpected(element.error());
    return parse_signature_algorithm(*element);
}

ByteBuffer explicit_tag(std::uint8_t tag, const ByteBuffer& inner) { return der_tlv(tag, inner); }

ByteBuffer hash_id(std::string_view oid) {
    // The temporary NULL buffer lives until the end of this full expression, so the view is valid
    // for the whole call.
    return der_algorithm_identifier(oid, ByteView(null_value()));
}

// The inner SEQUENCE is written even for an empty list. Absent parameters are a different input
// and need der_algorithm_identifier without its second argument.
ByteBuffer pss(const std::vector<ByteBuffer>& params) {
    return der_sequence({der_oid(kRsaPssOid), der_sequence(params)});
}

TEST(SignatureAlgorithm, EveryTableRowWithAndWithoutNullParameters) {
    // Pins the table size, so adding or dropping a row means changing this number on purpose.
    ASSERT_EQ(signature_oid_records().size(), 27u);
    for (const SignatureOidRecord& record : signature_oid_records()) {
        SCOPED_TRACE(record.oid);
        // The expected value is built from the record itself. This proves that parser and table
        // agree, not that a row pairs the right hash with its OID.
        const SignatureAlgorithm expected =
            record.kind == SchemeKind::Ecdsa ? SignatureAlgorithm(scheme::Ecdsa{record.hash})
                                             : SignatureAlgorithm(scheme::RsaPkcs1v15{record.hash});
        const ByteBuffer null_param = null_value();
        EXPECT_EQ(parse(der_algorithm_identifier(record.oid, ByteView(null_param))), expected);
        EXPECT_EQ(parse(der_algorithm_identifier(record.oid)), expected);
        // None is kept for the bare key OIDs; a row with it would look like an identifier that
        // names no hash.
        EXPECT_NE(record.hash, None);
    }
    // Unusual parameters of a fixed row are ignored.
    EXPECT_EQ(parse(der_sequence({der_oid("1.2.840.113549.1.1.11"), der_oid("1.2.3")})),
              SignatureAlgorithm(scheme::RsaPkcs1v15{Sha256}));
}

TEST(SignatureAlgorithm, KeyIdentifiersNameNoHash) {
    EXPECT_EQ(parse(der_algorithm_identifier("1.2.840.113549.1.1.1")),
              SignatureAlgorithm(scheme::RsaPkcs1v15{None}));
    // The curve OID stands in the parameters and must not affect the result.
    EXPECT_EQ(parse(der_algorithm_identifier("1.2.840.10045.2.1",
                                             ByteView(der_oid("1.2.840.10045.3.1.7")))),
              SignatureAlgorithm(scheme::Ecdsa{None}));
    EXPECT_EQ(parse(der_algorithm_identifier("1.3.101.112")),
              SignatureAlgorithm(scheme::Ed25519{}));
    EXPECT_EQ(signature_hash(scheme::Ed25519{}), None);
    // The two hashes differ, so the test would notice if the mask hash were returned.
    EXPECT_EQ(signature_hash(scheme::RsaPss{Sha384, Sha1, 48}), Sha384);
}

// Runs a list of PSS encodings through the parser. Each case sets either expected or error and
// leaves the other empty; the loop at the end branches on expected and dereferences error without
// a check.
TEST(SignatureAlgorithm, PssParameters) {
    const scheme::RsaPss defaults{Sha1, Sha1, 20};
    const ByteBuffer mgf1_sha256 =
        der_sequence({der_oid(kMgf1Oid), hash_id("2.16.840.1.101.3.4.2.1")});
    // Hex 20 is 32 in decimal, different from the default salt length of 20, so a field that was
    // skipped would show.
    const ByteBuffer salt32 = der_integer(testing::hex("20"));
    struct Case {
        const char* name;
        ByteBuffer der;
        std::optional<scheme::RsaPss> expected;
        std::optional<SignError> error;
    };
    const Case cases[] = {
        {"NULL parameters",
         der_algorithm_identifier(kRsaPssOid, ByteView(null_value())),
         defaults,
         {}},
        {"absent parameters", der_algorithm_identifier(kRsaPssOid), defaults, {}},
        {"empty SEQUENCE", pss({}), defaults, {}},
        {"SHA-256, MGF1 SHA-256, salt 32",
         pss({explicit_tag(0xA0, hash_id("2.16.840.1.101.3.4.2.1")),
              explicit_tag(0xA1, mgf1_sha256), explicit_tag(0xA2, salt32)}),
         scheme::RsaPss{Sha256, Sha256, 32},
         {}},
        {"trailer field ignored",
         pss({explicit_tag(0xA2, salt32), explicit_tag(0xA3, der_integer(testing::hex("01")))}),
         scheme::RsaPss{Sha1, Sha1, 32},
         {}},
        {"largest salt with a leading zero",
         pss({explicit_tag(0xA2,
                           der_tlv(tag::kInteger, testing::hex("00 ff ff ff ff ff ff ff ff")))}),
         scheme::RsaPss{Sha1, Sha1, 0xffffffffffffffffull},
         {}},
        {"other mask function",
         pss({explicit_tag(0xA1, der_sequence({der_oid("1.2.3.4"), hash_id("1.3.14.3.2.26")}))}),
         {},
         SignError::unsupported("PSS mask generation function other than MGF1")},
        {"empty mask function",
         pss({explicit_tag(0xA1, der_sequence({}))}),
         {},
         SignError::unsupported("PSS mask generation function other than MGF1")},
        {"MGF1 without hash",
         pss({explicit_tag(0xA1, der_sequence({der_oid(kMgf1Oid)}))}),
         {},
         malformed("MGF1 hash")},
        {"empty hash", pss({explicit_tag(0xA0, der_sequence({}))}), {}, malformed("PSS hash")},
        {"unknown hash",
         pss({explicit_tag(0xA0, hash_id("1.2.840.113549.2.5"))}),
         {},
         SignError::unsupported("digest 1.2.840.113549.2.5")},
        {"negative salt",
         pss({explicit_tag(0xA2, der_tlv(tag::kInteger, testing::hex("80")))}),
         {},
         malformed("expected a small non-negative INTEGER")},
        {"salt too long",
         pss({explicit_tag(0xA2,
                           der_tlv(tag::kInteger, testing::hex("01 00 00 00 00 00 00 00 00")))}),
         {},
         malformed("expected a small non-negative INTEGER")},
        {"salt not an INTEGER",
         pss({explicit_tag(0xA2, der_tlv(tag::kOctetString, testing::hex("20")))}),
         {},
         malformed("expected a small non-negative INTEGER")},
        {"trailing bytes in [0]",
         pss({der_tlv(0xA0,
                      [&] {
                          // The two extra bytes form a complete NULL placed after the hash
                          // identifier but inside the [0] tag. The outer length covers them, so
                          // the first read succeeds and the refusal comes from reading the tag's
                          // content.
                          ByteBuffer b = hash_id("1.3.14.3.2.26");
                          b.push_back(0x05);
                          b.push_back(0x00);
                          return b;
                      }())}),
         {},
         malformed("trailing bytes after DER element")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = parse(c.der);
        if (c.expected) {
            // The message after << is evaluated only when the assertion fails, so error() is not
            // called on a result that holds a value.
            ASSERT_TRUE(parsed.has_value()) << parsed.error().message();
            EXPECT_EQ(*parsed, SignatureAlgorithm(*c.expected));
        } else {
            // ASSERT and not EXPECT, because the next line may read error() only if parsing
            // failed.
            ASSERT_FALSE(parsed.has_value());
            EXPECT_EQ(parsed.error(), *c.error);
        }
    }
}

// An empty SEQUENCE is malformed, while a readable but unknown OID is unsupported and is repeated
// in the message.
TEST(SignatureAlgorithm, Refusals) {
    EXPECT_EQ(parse(der_sequence({})).error(), malformed("empty algorithm"));
    EXPECT_EQ(parse(der_algorithm_identifier("1.2.840.10040.4.3")).error(),
              SignError::unsupported("signature algorithm 1.2.840.10040.4.3"));
    // A first child that is not an OID is the reader's error.
    auto not_oid = parse(der_sequence({null_value()}));
    ASSERT_FALSE(not_oid.has_value());
    // Only the kind is compared, so the wording of the DER reader's message can change without
    // breaking this test.
    EXPECT_EQ(not_oid.error().kind(), SignError::Kind::Malformed);
}

}  // namespace
}  // namespace ts::sign
