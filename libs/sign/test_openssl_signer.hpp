/*
 * Drives the openssl command to make a key, a self-signed certificate and signatures, passing data
 * through files in one scratch folder. The constructor writes the content and creates the pair, so
 * a test should check ok() before using the other methods. ed25519_cms then combines such a
 * signer's certificate and raw signature with DER pieces into a CMS message. The methods reuse
 * fixed file names, so calls on one signer must not overlap.
 */
#pragma once
// A signer key and certificate made by openssl, with CMS signatures by it,
// for the tests that check what the installed openssl writes; and the
// hand-built CMS structures it cannot write.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sign/certificate.hpp"
#include "sign/der_write.hpp"
#include "sign/digest.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_openssl.hpp"

namespace ts::sign::testing {

// A signer certificate and key made by openssl, and CMS signatures by it.
class OpenSslSigner {
  public:
    // `newkey` enters the command unquoted and may hold several options; `subject` stands in
    // single quotes and must not contain one.
    explicit OpenSslSigner(const std::string& newkey, std::string_view content,
                           const std::string& subject = "/CN=signer") {
        write_file_bytes(dir_.file("data"), byte_view(content));
        const std::string command = "openssl req -x509 " + newkey + " -nodes -subj '" + subject +
                                    "' -days 2 -keyout " + dir_.file("k.pem") + " -out " +
                                    dir_.file("c.pem") + " 2>/dev/null";
        ok_ = run_command(command).status == 0;
    }
    bool ok() const { return ok_; }
    // Signs the content given to the constructor. `options` goes straight into the command line,
    // for example to choose the digest.
    ByteBuffer sign(const std::string& options) const {
        const std::string out = dir_.file("s.der");
        // Without this, a failed command would leave the previous call's signature to be read; now
        // the result is empty instead.
        std::filesystem::remove(out);
        run_command("openssl cms -sign -binary -outform DER -in " + dir_.file("data") +
                    " -signer " + dir_.file("c.pem") + " -inkey " + dir_.file("k.pem") + " " +
                    options + " -out " + out + " 2>/dev/null");
        return read_file_bytes(out);
    }
    // Whether `openssl cms -verify` accepts the signature over the content.
    bool openssl_accepts(ByteView cms, const std::string& content) const {
        write_file_bytes(dir_.file("v.der"), cms);
        write_file_bytes(dir_.file("v.data"), byte_view(content));
        // -noverify skips only the check of the certificate chain, which a self-signed test
        // certificate would fail; the signature and content digest are still checked.
        return run_command("openssl cms -verify -binary -noverify -inform DER -in " +
                           dir_.file("v.der") + " -content " + dir_.file("v.data") +
                           " -out /dev/null 2>/dev/null")
                   .status == 0;
    }

    ByteBuffer certificate_der() const {
        run_command("openssl x509 -in " + dir_.file("c.pem") + " -outform DER -out " +
                    dir_.file("c.der"));
        return read_file_bytes(dir_.file("c.der"));
    }
    // The key's signature over the bytes themselves (Ed25519).
    ByteBuffer sign_message(ByteView message) const {
        write_file_bytes(dir_.file("m"), message);
        // -rawin passes the message itself rather than a digest, as Ed25519 does its own hashing.
        run_command("openssl pkeyutl -sign -rawin -inkey " + dir_.file("k.pem") + " -in " +
                    dir_.file("m") + " -out " + dir_.file("m.sig"));
        return read_file_bytes(dir_.file("m.sig"));
    }

  private:
    // Owns the key, certificate and signature files, which vanish with the signer.
    ScratchDir dir_;
    bool ok_ = false;
};

// A hand-built ContentInfo around SignedData fields.
inline ByteBuffer content_info(std::string_view type, const std::vector<ByteBuffer>& fields) {
    // 0xA0 is an explicit [0] tag: it wraps the whole SEQUENCE of fields.
    return der_sequence({der_oid(type), der_tlv(0xA0, der_sequence(fields))});
}

// OpenSSL 3.0 cannot write Ed25519 CMS, so tests assemble it around a
// signature openssl makes over the signed attributes (SHA-512 digest of
// `content`, which stays detached).
inline ByteBuffer ed25519_cms(const OpenSslSigner& signer, std::string_view content,
                              bool with_attributes, bool indefinite = false,
                              std::optional<ByteBuffer> unsigned_attributes = std::nullopt) {
    const ByteBuffer certificate = signer.certificate_der();
    auto parsed = parse_certificate(certificate);
    EXPECT_TRUE(parsed.has_value());
    // The two attributes, content type and message digest, without an outer tag, because they're
    // needed under two different ones. DER sorts a SET by its encoded bytes: the first attribute
    // starts 30 18 and the second, with its 64-byte digest, 30 4F, so this order is right.
    const ByteBuffer attribute_content = [&] {
        ByteBuffer both = der_sequence(
            {der_oid("1.2.840.113549.1.9.3"), der_set_of({der_oid("1.2.840.113549.1.7.1")})});
        const ByteBuffer digest = der_sequence(
            {der_oid("1.2.840.113549.1.9.4"),
             der_set_of({der_tlv(tag::kOctetString,
                                 compute_digest(DigestAlgorithm::Sha512, {byte_view(content)}))})});
        both.insert(both.end(), digest.begin(), digest.end());
        return both;
    }();
    // CMS signs the attributes under the SET tag, although the message stores them under [0].
    // Signing the stored form would give a signature that doesn't verify.
    const ByteBuffer signed_set = der_tlv(tag::kSet, attribute_content);
    // Without attributes the signature covers the content directly.
    const ByteBuffer signature =
        signer.sign_message(with_attributes ? ByteView(signed_set) : byte_view(content));
    // Version 1 goes with a signer named by issuer and serial number.
    std::vector<ByteBuffer> info = {der_integer(hex("01")),
                                    der_sequence({parsed->issuer.der, der_integer(parsed->serial)}),
                                    der_algorithm_identifier("2.16.840.1.101.3.4.2.3")};
    // Stores the same attributes in BER's indefinite length: 80 in place of a length, and two zero
    // bytes at the end. The signature still covers the DER form, so a verifier has to re-encode
    // them. `indefinite` has no effect without attributes.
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
    // Expects the attributes' encoded content without an outer tag, since [1] replaces the SET tag
    // here.
    if (unsigned_attributes) info.push_back(der_tlv(0xA1, *unsigned_attributes));
    // The inner content info has a type but no content, which makes the signature detached. The
    // certificate sits directly under [0], where that tag replaces the SET of certificates.
    return content_info(
        "1.2.840.113549.1.7.2",
        {der_integer(hex("01")), der_set_of({der_algorithm_identifier("2.16.840.1.101.3.4.2.3")}),
         der_sequence({der_oid("1.2.840.113549.1.7.1")}), der_tlv(0xA0, certificate),
         der_set_of({der_sequence(info)})});
}

}  // namespace ts::sign::testing
