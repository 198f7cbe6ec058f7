/*
 * Writes a digital ID to PKCS#12 bytes and checks them from two sides: read_digital_id_file must
 * give back the same key, certificates and name, and the openssl command line tool must open the
 * file and report the expected algorithms. A second test writes one ID twice and compares the
 * random fields of both outputs byte by byte. The IDs come from a helper that makes new keys and
 * self-signed certificates at each call, so no stored sample is needed, but openssl must be on the
 * path.
 */
#include "sign/pkcs12_write.hpp"

#include <gtest/gtest.h>

#include "sign/digital_id_file.hpp"
#include "sign/private_key.hpp"
#include "sign/self_signed.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_openssl.hpp"

namespace ts::sign {
namespace {

// The CA certificate signs itself and did not issue Ann's, so the chain is an extra certificate to
// carry through the file, not a path that would verify.
DigitalId new_id(std::optional<std::string> name) {
    auto key = generate_ec_key();
    if (!key) std::abort();
    auto certificate = build_self_signed_certificate(build_subject_name("Ann", "", "", "", ""),
                                                     *key, UtcDateTime{2025, 1, 2, 3, 4, 5}, 5,
                                                     testing::hex("01"));
    auto ca_key = generate_ec_key();
    auto ca = build_self_signed_certificate(build_subject_name("CA", "", "", "", ""), *ca_key,
                                            UtcDateTime{2025, 1, 2, 3, 4, 5}, 5,
                                            testing::hex("02"));
    if (!certificate || !ca) std::abort();
    return DigitalId{std::move(*key), std::move(*certificate), {std::move(*ca)}, std::move(name)};
}

TEST(WritePkcs12, ReadsBackHereAndWithOpenssl) {
    // The missing name must come back as nullopt and not as an empty string, because the optionals
    // are compared whole.
    for (const std::optional<std::string>& name :
         {std::optional<std::string>("Ann's ID"), std::optional<std::string>()}) {
        const DigitalId id = new_id(name);
        auto file = write_pkcs12(id, "long password");
        ASSERT_TRUE(file.has_value()) << file.error().message();

        auto read = read_digital_id_file(*file, "long password");
        ASSERT_TRUE(read.has_value()) << read.error().message();
        EXPECT_TRUE(std::ranges::equal(read->key.pkcs8_der.view(), id.key.pkcs8_der.view()));
        EXPECT_EQ(read->certificate, id.certificate);
        EXPECT_EQ(read->chain, id.chain);
        EXPECT_EQ(read->name, name);
        // Only the last letter differs. The error must be the one for a wrong password, not one
        // for a damaged file.
        auto wrong = read_digital_id_file(*file, "long passwore");
        ASSERT_FALSE(wrong.has_value());
        EXPECT_EQ(wrong.error(), SignError::wrong_password());

        testing::ScratchDir dir;
        testing::write_file_bytes(dir.file("id.p12"), *file);
        // The -info report goes to stderr, so it has to be merged into the captured output for the
        // searches below.
        auto info = testing::run_command("openssl pkcs12 -info -noout -in " + dir.file("id.p12") +
                                         " -passin 'pass:long password' 2>&1");
        EXPECT_EQ(info.status, 0) << info.output;
        for (const char* expected :
             {"PBES2, PBKDF2, AES-256-CBC, Iteration 600000, PRF hmacWithSHA256",
              "MAC: sha256, Iteration 600000"}) {
            EXPECT_NE(info.output.find(expected), std::string::npos) << info.output;
        }
        testing::write_file_bytes(dir.file("ours.der"), ByteBuffer(id.key.pkcs8_der.view().begin(),
                                                                   id.key.pkcs8_der.view().end()));
        auto ours_pub = testing::run_command("openssl pkey -inform DER -in " + dir.file("ours.der") +
                                             " -pubout");
        auto theirs_pub = testing::run_command("openssl pkcs12 -nodes -nocerts -in " +
                                               dir.file("id.p12") +
                                               " -passin 'pass:long password' 2>/dev/null"
                                               " | openssl pkey -pubout");
        // Two failed commands would both print nothing and compare equal, so the equality below
        // counts only with output present.
        EXPECT_FALSE(ours_pub.output.empty());
        EXPECT_EQ(ours_pub.output, theirs_pub.output);
    }
}

TEST(WritePkcs12, EverySaltIsFresh) {
    // Both writes take the same ID: ECDSA signatures vary in DER length, so newly made
    // certificates could shift the offsets.
    const DigitalId id = new_id(std::nullopt);
    auto first = write_pkcs12(id, "password");
    auto second = write_pkcs12(id, "password");
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(first->size(), second->size());
    // The fixed shape puts every element at the same offset in both files;
    // each 16-byte OCTET STRING (two PBKDF2 salts, two IVs, the MAC salt)
    // must differ between them.
    std::size_t salts = 0;
    for (std::size_t at = 0; at + 18 <= first->size(); ++at) {
        if ((*first)[at] != 0x04 || (*first)[at + 1] != 0x10) continue;
        ++salts;
        EXPECT_FALSE(std::equal(first->begin() + static_cast<std::ptrdiff_t>(at + 2),
                                first->begin() + static_cast<std::ptrdiff_t>(at + 18),
                                second->begin() + static_cast<std::ptrdiff_t>(at + 2)))
            << at;
    }
    // At least five, since the scan does not parse the DER and a chance 04 10 inside the
    // ciphertext is counted too.
    EXPECT_GE(salts, 5u);
}

}  // namespace
}  // namespace ts::sign
