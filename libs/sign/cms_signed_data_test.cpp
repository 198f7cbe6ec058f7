#include "sign/cms_signed_data.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "sign/der_write.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_openssl.hpp"

namespace ts::sign {
namespace {

using enum DigestAlgorithm;
using testing::hex;

const std::string kContent = "%PDF-1.7 the signed byte ranges";

// A signer certificate and key made by openssl, and CMS signatures by it.
class OpenSslSigner {
  public:
    explicit OpenSslSigner(const std::string& newkey) {
        testing::write_file_bytes(dir_.file("data"), byte_view(kContent));
        const std::string command =
            "openssl req -x509 " + newkey + " -nodes -subj /CN=signer -days 2 -keyout " +
            dir_.file("k.pem") + " -out " + dir_.file("c.pem") + " 2>/dev/null";
        ok_ = testing::run_command(command).status == 0;
    }
    bool ok() const { return ok_; }
    ByteBuffer sign(const std::string& options) const {
        const std::string out = dir_.file("s.der");
        std::filesystem::remove(out);
        testing::run_command("openssl cms -sign -binary -outform DER -in " + dir_.file("data") +
                             " -signer " + dir_.file("c.pem") + " -inkey " + dir_.file("k.pem") +
                             " " + options + " -out " + out + " 2>/dev/null");
        return testing::read_file_bytes(out);
    }
    // Whether `openssl cms -verify` accepts the signature over the content.
    bool openssl_accepts(ByteView cms, const std::string& content) const {
        testing::write_file_bytes(dir_.file("v.der"), cms);
        testing::write_file_bytes(dir_.file("v.data"), byte_view(content));
        return testing::run_command("openssl cms -verify -binary -noverify -inform DER -in " +
                                    dir_.file("v.der") + " -content " + dir_.file("v.data") +
                                    " -out /dev/null 2>/dev/null")
                   .status == 0;
    }

    ByteBuffer certificate_der() const {
        testing::run_command("openssl x509 -in " + dir_.file("c.pem") + " -outform DER -out " +
                             dir_.file("c.der"));
        return testing::read_file_bytes(dir_.file("c.der"));
    }
    // The key's signature over the bytes themselves (Ed25519).
    ByteBuffer sign_message(ByteView message) const {
        testing::write_file_bytes(dir_.file("m"), message);
        testing::run_command("openssl pkeyutl -sign -rawin -inkey " + dir_.file("k.pem") + " -in " +
                             dir_.file("m") + " -out " + dir_.file("m.sig"));
        return testing::read_file_bytes(dir_.file("m.sig"));
    }

  private:
    testing::ScratchDir dir_;
    bool ok_ = false;
};

// The signature value's position in the CMS bytes (it is stored contiguously).
std::size_t signature_offset(const ByteBuffer& cms, const ByteBuffer& signature) {
    const auto found = std::ranges::search(cms, signature);
    EXPECT_FALSE(found.empty());
    return static_cast<std::size_t>(found.begin() - cms.begin());
}

struct Row {
    const char* name;
    const char* newkey;
    const char* options;
    DigestAlgorithm digest;
};

const Row kRows[] = {
    {"RSA-2048 detached", "-newkey rsa:2048", "", Sha256},
    {"RSA-2048 attached", "-newkey rsa:2048", "-nodetach", Sha256},
    {"RSA-2048 without attributes", "-newkey rsa:2048", "-noattr", Sha256},
    {"RSA PSS salt 32 MGF1 SHA-256", "-newkey rsa:2048",
     "-keyopt rsa_padding_mode:pss -keyopt rsa_pss_saltlen:32 -keyopt rsa_mgf1_md:sha256", Sha256},
    {"RSA SHA-1", "-newkey rsa:2048", "-md sha1", Sha1},
    {"RSA SHA-512", "-newkey rsa:2048", "-md sha512", Sha512},
    {"RSA SHA3-256", "-newkey rsa:2048", "-md sha3-256", Sha3_256},
    {"P-256", "-newkey ec -pkeyopt ec_paramgen_curve:P-256", "", Sha256},
    {"P-384 without attributes", "-newkey ec -pkeyopt ec_paramgen_curve:P-384",
     "-noattr -md sha384", Sha384},
    {"P-521", "-newkey ec -pkeyopt ec_paramgen_curve:P-521", "-md sha512", Sha512},
    {"brainpoolP256r1", "-newkey ec -pkeyopt ec_paramgen_curve:brainpoolP256r1", "", Sha256},
    {"brainpoolP384r1", "-newkey ec -pkeyopt ec_paramgen_curve:brainpoolP384r1", "-md sha384",
     Sha384},
    {"brainpoolP512r1", "-newkey ec -pkeyopt ec_paramgen_curve:brainpoolP512r1", "-md sha512",
     Sha512},
};

TEST(CmsSignedData, SignaturesMadeByOpenSslVerifyAsOpenSslDoes) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        OpenSslSigner signer(row.newkey);
        ASSERT_TRUE(signer.ok());
        const ByteBuffer cms = signer.sign(row.options);
        ASSERT_FALSE(cms.empty());
        auto parsed = parse_signed_data(cms);
        ASSERT_TRUE(parsed.has_value()) << parsed.error().message();
        EXPECT_TRUE(parsed->notes.empty());
        EXPECT_EQ(parsed->signer.digest_algorithm, row.digest);
        const bool attached =
            std::string_view(row.options).find("-nodetach") != std::string_view::npos;
        EXPECT_EQ(parsed->content,
                  attached ? std::optional(testing::bytes_of(kContent)) : std::nullopt);
        const Certificate* certificate = find_signer_certificate(*parsed);
        ASSERT_NE(certificate, nullptr);

        const ByteBuffer digest = compute_digest(row.digest, {byte_view(kContent)});
        const SignerInfo& info = parsed->signer;
        if (info.signed_attributes) {
            EXPECT_EQ(info.message_digest, digest);
            EXPECT_EQ(info.content_type, "1.2.840.113549.1.7.1");
            EXPECT_TRUE(info.signing_time.has_value());
        }
        ReadingNotes notes;
        EXPECT_EQ(verify_signer_signature(info, *certificate, digest, notes), true);
        EXPECT_EQ(notes,
                  row.digest == Sha1 ? ReadingNotes{std::string(kSha1Note)} : ReadingNotes{});
        EXPECT_TRUE(signer.openssl_accepts(cms, kContent));

        // One changed byte of content: the attributes no longer name its
        // digest, or, without attributes, the value no longer verifies.
        std::string changed = kContent;
        changed[3] ^= 0x01;
        const ByteBuffer changed_digest = compute_digest(row.digest, {byte_view(changed)});
        if (info.signed_attributes) {
            EXPECT_NE(info.message_digest, changed_digest);
        } else {
            EXPECT_EQ(verify_signer_signature_quietly(info, *certificate, changed_digest), false);
        }
        EXPECT_FALSE(signer.openssl_accepts(cms, changed));

        // One changed byte of the signature value.
        ByteBuffer damaged = cms;
        damaged[signature_offset(cms, info.signature) + info.signature.size() - 2] ^= 0x01;
        auto reparsed = parse_signed_data(damaged);
        ASSERT_TRUE(reparsed.has_value());
        EXPECT_EQ(verify_signer_signature_quietly(reparsed->signer, *certificate, digest), false);
        EXPECT_FALSE(signer.openssl_accepts(damaged, kContent));
    }
}

TEST(CmsSignedData, HashNotes) {
    OpenSslSigner signer("-newkey rsa:2048");
    ASSERT_TRUE(signer.ok());
    // openssl names rsaEncryption as the signature algorithm; naming
    // sha1WithRSAEncryption instead makes the SignerInfo disagree with itself.
    ByteBuffer cms = signer.sign("");
    const ByteBuffer rsa_encryption = hex("06 09 2a 86 48 86 f7 0d 01 01 01");
    const auto last = std::ranges::find_end(cms, rsa_encryption);
    ASSERT_FALSE(last.empty());
    *(last.end() - 1) = 0x05;
    auto parsed = parse_signed_data(cms);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->signer.signature_algorithm, SignatureAlgorithm(scheme::RsaPkcs1v15{Sha1}));
    ReadingNotes notes;
    EXPECT_EQ(verify_signer_signature(parsed->signer, *find_signer_certificate(*parsed), {}, notes),
              true);
    EXPECT_EQ(notes, ReadingNotes{std::string(kDifferentHashNote)});

    const ByteBuffer sha1 = signer.sign("-md sha1");
    auto sha1_parsed = parse_signed_data(sha1);
    ASSERT_TRUE(sha1_parsed.has_value());
    ReadingNotes twice;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(verify_signer_signature(sha1_parsed->signer,
                                          *find_signer_certificate(*sha1_parsed), {}, twice),
                  true);
    }
    EXPECT_EQ(twice, ReadingNotes{std::string(kSha1Note)});
}

TEST(CmsSignedData, LenientFormsAndTrailingBytes) {
    OpenSslSigner signer("-newkey ec -pkeyopt ec_paramgen_curve:P-256");
    ASSERT_TRUE(signer.ok());
    const ByteBuffer cms = signer.sign("-nodetach");
    auto plain = parse_signed_data(cms);
    ASSERT_TRUE(plain.has_value());

    ByteBuffer padded = cms;
    padded.resize(cms.size() + 8000, 0);
    auto with_padding = parse_signed_data(padded);
    ASSERT_TRUE(with_padding.has_value());
    EXPECT_EQ(with_padding->signer.signature, plain->signer.signature);
    EXPECT_EQ(with_padding->certificates, plain->certificates);
    EXPECT_TRUE(with_padding->notes.empty());

    // The outer ContentInfo with an indefinite length.
    auto outer = read_der(cms, false);
    ASSERT_TRUE(outer.has_value());
    ByteBuffer ber{0x30, 0x80};
    ber.insert(ber.end(), outer->content.begin(), outer->content.end());
    ber.insert(ber.end(), {0x00, 0x00});
    auto lenient = parse_signed_data(ber);
    ASSERT_TRUE(lenient.has_value()) << lenient.error().message();
    EXPECT_EQ(lenient->notes, ReadingNotes{std::string(kCmsBerNote)});
    EXPECT_EQ(lenient->signer.signature, plain->signer.signature);
}

// A hand-built ContentInfo around SignedData fields.
ByteBuffer content_info(std::string_view type, const std::vector<ByteBuffer>& fields) {
    return der_sequence({der_oid(type), der_tlv(0xA0, der_sequence(fields))});
}

TEST(CmsSignedData, StructureErrors) {
    const ByteBuffer version = der_integer(hex("01"));
    const ByteBuffer digests = der_set_of({});
    const ByteBuffer detached = der_sequence({der_oid("1.2.840.113549.1.7.1")});
    const ByteBuffer sha256 = der_algorithm_identifier("2.16.840.1.101.3.4.2.1");
    const ByteBuffer sid = der_tlv(0x80, hex("01 02 03"));
    const ByteBuffer signer_info =
        der_sequence({version, sid, sha256, der_algorithm_identifier("1.2.840.10045.4.3.2"),
                      der_tlv(tag::kOctetString, hex("aa bb"))});
    ByteBuffer segmented_content =
        der_sequence({der_oid("1.2.840.113549.1.7.1"),
                      der_tlv(0xA0, der_tlv(tag::kSegmentedOctetString, [] {
                                  ByteBuffer parts = der_tlv(tag::kOctetString, hex("61 62"));
                                  const ByteBuffer more = der_tlv(tag::kOctetString, hex("63"));
                                  parts.insert(parts.end(), more.begin(), more.end());
                                  return parts;
                              }()))});
    struct Case {
        const char* name;
        ByteBuffer cms;
        std::optional<SignError> error;
    };
    const Case cases[] = {
        {"id-data", content_info("1.2.840.113549.1.7.1", {version, digests, detached}),
         cms_error("not SignedData")},
        {"three children",
         der_sequence({der_oid("1.2.840.113549.1.7.2"), der_tlv(0xA0, der_sequence({})), version}),
         cms_error("ContentInfo")},
        {"no encapContentInfo", content_info("1.2.840.113549.1.7.2", {version, digests}),
         cms_error("encapContentInfo")},
        {"no signerInfos", content_info("1.2.840.113549.1.7.2", {version, digests, detached}),
         cms_error("no signerInfos")},
        {"no signer",
         content_info("1.2.840.113549.1.7.2", {version, digests, detached, der_set_of({})}),
         cms_error("no signer")},
        {"digest algorithm rsaEncryption",
         content_info("1.2.840.113549.1.7.2",
                      {version, digests, detached,
                       der_set_of({der_sequence({version, sid,
                                                 der_algorithm_identifier("1.2.840.113549.1.1.1"),
                                                 der_algorithm_identifier("1.2.840.10045.4.3.2"),
                                                 der_tlv(tag::kOctetString, hex("aa"))})})}),
         SignError::unsupported("digest 1.2.840.113549.1.1.1")},
        {"no signature",
         content_info(
             "1.2.840.113549.1.7.2",
             {version, digests, detached,
              der_set_of({der_sequence(
                  {version, sid, sha256, der_algorithm_identifier("1.2.840.10045.4.3.2")})})}),
         cms_error("signature")},
        {"two signers, segmented content",
         content_info("1.2.840.113549.1.7.2", {version, digests, segmented_content,
                                               der_tlv(tag::kSet,
                                                       [&] {
                                                           // Two SignerInfos in this order (a SET
                                                           // OF writer would sort them).
                                                           ByteBuffer both = signer_info;
                                                           const ByteBuffer second =
                                                               der_sequence({version});
                                                           both.insert(both.end(), second.begin(),
                                                                       second.end());
                                                           return both;
                                                       }())}),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = parse_signed_data(c.cms);
        if (c.error) {
            ASSERT_FALSE(parsed.has_value());
            EXPECT_EQ(parsed.error(), *c.error);
        } else {
            ASSERT_TRUE(parsed.has_value()) << parsed.error().message();
            EXPECT_EQ(parsed->content, testing::bytes_of("abc"));
            EXPECT_EQ(parsed->notes, ReadingNotes{std::string(kCmsSegmentedContentNote)});
            EXPECT_EQ(parsed->signer.signer_identifier,
                      SignerIdentifier(SubjectKeyId{hex("01 02 03")}));
            EXPECT_EQ(parsed->signer.signature, hex("aa bb"));
        }
    }
}

TEST(CmsSignedData, EveryTruncationIsAClearError) {
    OpenSslSigner signer("-newkey ec -pkeyopt ec_paramgen_curve:P-256");
    ASSERT_TRUE(signer.ok());
    const ByteBuffer cms = signer.sign("-nodetach");
    ASSERT_TRUE(parse_signed_data(cms).has_value());
    for (std::size_t length = 0; length < cms.size(); ++length) {
        auto parsed = parse_signed_data(ByteView(cms).first(length));
        EXPECT_FALSE(parsed.has_value()) << length;
    }
}

TEST(CmsSignedData, SignerCertificateBySerialOrKeyIdentifier) {
    OpenSslSigner signer("-newkey ec -pkeyopt ec_paramgen_curve:P-256");
    ASSERT_TRUE(signer.ok());
    auto by_serial = parse_signed_data(signer.sign(""));
    auto by_key_id = parse_signed_data(signer.sign("-keyid"));
    ASSERT_TRUE(by_serial.has_value());
    ASSERT_TRUE(by_key_id.has_value());
    EXPECT_TRUE(std::holds_alternative<SubjectKeyId>(by_key_id->signer.signer_identifier));
    EXPECT_NE(find_signer_certificate(*by_key_id), nullptr);

    SignedData data = std::move(*by_serial);
    Certificate& certificate = data.certificates.at(0);
    auto& sid = std::get<IssuerAndSerial>(data.signer.signer_identifier);
    sid.serial = hex("00 8f 12");
    certificate.serial = hex("8f 12");
    EXPECT_EQ(find_signer_certificate(data), &certificate);
    sid.serial = hex("8f 12");
    certificate.serial = hex("00 8f 12");
    EXPECT_EQ(find_signer_certificate(data), &certificate);
    sid.serial = {};
    certificate.serial = hex("00");
    EXPECT_EQ(find_signer_certificate(data), nullptr);
    certificate.serial = {};
    EXPECT_EQ(find_signer_certificate(data), &certificate);
    sid.serial = hex("8f 12");
    certificate.issuer.der.back() ^= 0x01;
    certificate.serial = hex("8f 12");
    EXPECT_EQ(find_signer_certificate(data), nullptr);
}

// OpenSSL 3.0 cannot write Ed25519 CMS, so the test assembles it around a
// signature openssl makes over the signed attributes.
ByteBuffer ed25519_cms(const OpenSslSigner& signer, bool with_attributes, bool indefinite = false,
                       std::optional<ByteBuffer> unsigned_attributes = std::nullopt) {
    const ByteBuffer certificate = signer.certificate_der();
    auto parsed = parse_certificate(certificate);
    EXPECT_TRUE(parsed.has_value());
    const ByteBuffer attribute_content = [] {
        ByteBuffer both = der_sequence(
            {der_oid("1.2.840.113549.1.9.3"), der_set_of({der_oid("1.2.840.113549.1.7.1")})});
        const ByteBuffer digest =
            der_sequence({der_oid("1.2.840.113549.1.9.4"),
                          der_set_of({der_tlv(tag::kOctetString,
                                              compute_digest(Sha512, {byte_view(kContent)}))})});
        both.insert(both.end(), digest.begin(), digest.end());
        return both;
    }();
    const ByteBuffer signed_set = der_tlv(tag::kSet, attribute_content);
    const ByteBuffer signature =
        signer.sign_message(with_attributes ? ByteView(signed_set) : byte_view(kContent));
    std::vector<ByteBuffer> info = {der_integer(hex("01")),
                                    der_sequence({parsed->issuer.der, der_integer(parsed->serial)}),
                                    der_algorithm_identifier("2.16.840.1.101.3.4.2.3")};
    if (with_attributes && indefinite) {
        ByteBuffer ber{0xA0, 0x80};
        ber.insert(ber.end(), attribute_content.begin(), attribute_content.end());
        ber.insert(ber.end(), {0x00, 0x00});
        info.push_back(ber);
    } else if (with_attributes) {
        info.push_back(der_tlv(0xA0, attribute_content));
    }
    info.push_back(der_algorithm_identifier("1.3.101.112"));
    info.push_back(der_tlv(tag::kOctetString, signature));
    if (unsigned_attributes) info.push_back(der_tlv(0xA1, *unsigned_attributes));
    return content_info(
        "1.2.840.113549.1.7.2",
        {der_integer(hex("01")), der_set_of({der_algorithm_identifier("2.16.840.1.101.3.4.2.3")}),
         der_sequence({der_oid("1.2.840.113549.1.7.1")}), der_tlv(0xA0, certificate),
         der_set_of({der_sequence(info)})});
}

TEST(CmsSignedData, Ed25519SignsTheSignedAttributes) {
    OpenSslSigner signer("-newkey ed25519");
    ASSERT_TRUE(signer.ok());
    const ByteBuffer cms = ed25519_cms(signer, true);
    auto parsed = parse_signed_data(cms);
    ASSERT_TRUE(parsed.has_value()) << parsed.error().message();
    const Certificate* certificate = find_signer_certificate(*parsed);
    ASSERT_NE(certificate, nullptr);
    EXPECT_EQ(parsed->signer.signature_algorithm, SignatureAlgorithm(scheme::Ed25519{}));
    EXPECT_EQ(parsed->signer.message_digest, compute_digest(Sha512, {byte_view(kContent)}));
    ReadingNotes notes;
    EXPECT_EQ(verify_signer_signature(parsed->signer, *certificate, {}, notes), true);
    EXPECT_TRUE(notes.empty());
    SignerInfo damaged = parsed->signer;
    damaged.signature[10] ^= 0x01;
    EXPECT_EQ(verify_signer_signature_quietly(damaged, *certificate, {}), false);

    // Signed attributes with an indefinite length are verified as written
    // anew with a definite one; an unsigned timestamp token is kept whole.
    const ByteBuffer token =
        der_sequence({der_oid("1.2.840.113549.1.7.2"), der_integer(hex("07"))});
    const ByteBuffer timestamp_attribute =
        der_sequence({der_oid("1.2.840.113549.1.9.16.2.14"), der_set_of({token})});
    auto ber = parse_signed_data(ed25519_cms(signer, true, true, timestamp_attribute));
    ASSERT_TRUE(ber.has_value()) << ber.error().message();
    EXPECT_EQ(ber->signer.signed_attributes, parsed->signer.signed_attributes);
    EXPECT_EQ(verify_signer_signature_quietly(ber->signer, *certificate, {}), true);
    EXPECT_TRUE(ber->notes.empty());  // only the outermost length earns the note
    EXPECT_TRUE(ber->signer.has_timestamp_attribute);
    EXPECT_EQ(ber->signer.timestamp_token, token);
    EXPECT_FALSE(parsed->signer.has_timestamp_attribute);

    auto without = parse_signed_data(ed25519_cms(signer, false));
    ASSERT_TRUE(without.has_value());
    EXPECT_EQ(verify_signer_signature_quietly(without->signer, *certificate, {}).error(),
              SignError::unsupported("Ed25519 signature without signed attributes"));
}

}  // namespace
}  // namespace ts::sign
