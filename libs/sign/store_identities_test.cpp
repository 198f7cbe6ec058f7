/*
 * Runs listing, opening and signing against a fake store whose certificates carry scripts for the
 * silent open, the prompting open, the access state and the chain. The fake also records opens,
 * open handles, chain requests and sign calls, so the tests check what the code asked of the store
 * as well as what it returned. Tests needing a matching key pair use self-signed identities; the
 * others use certificates assembled from parts, whose private key doesn't matter.
 */
#include "sign/store_identities.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include "sign/certificate_texts.hpp"
#include "sign/private_key.hpp"
#include "sign/self_signed.hpp"
#include "sign/sign_with_key.hpp"
#include "sign/signature_value.hpp"
#include "sign/store_key_signer.hpp"
#include "sign/store_texts.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_certificates.hpp"
#include "sign/testing/fake_store.hpp"

namespace ts::sign {
namespace {

using testing::bytes_of;
using testing::CertificateParts;
using testing::hex;
using testing::name_der;

// RFC 6979 A.2.6: a P-384 key pair known in full.
const ByteBuffer kStoreP384Scalar =
    hex("6B9D3DAD2E1B8C1C05B19875B6659F4DE23C3B667BF297BA9AA47740787137D8"
        "96D5724E4C70A825F872C9EA60D2EDF5");
// The uncompressed form of the point: the byte 04, then X and Y of 48 bytes each, 97 bytes in all.
// Each coordinate takes two rows here, 32 and 16 bytes.
const ByteBuffer kStoreP384Point =
    hex("04 EC3A4E415B4E19A4568618029F427FA5DA9A8BC4AE92E02E06AAE5286B300C64"
        "DEF8F0EA9055866064A254515480BC13"
        "8015D9B72D7D57244EA8EF9AC0C621896708A59367F9DFB9F54CA84B3F1C9DB1"
        "288B231C3AE0D4FE7344FD2533264720");

using testing::answers;
using testing::FakeCertificate;
using testing::FakeStore;
using testing::KeyScript;
using testing::SignCall;

// A certificate of the test writer with the given subject, key and extensions.
ByteBuffer parts_der(std::string_view common_name, const PublicKey& key,
                     std::vector<ByteBuffer> extensions = {}) {
    CertificateParts parts;
    parts.subject = name_der({{"2.5.4.3", std::string(common_name)}});
    parts.public_key_info = encode_subject_public_key_info(key);
    if (!extensions.empty()) parts.after_key = {testing::extensions_container(extensions)};
    return parts.der();
}

// Certificates made with this share one public key and differ by subject and extensions, which is
// enough where no signature is checked.
key::EcP256 p256_public() { return key::EcP256{testing::p256_point()}; }

// The key is the one the certificate was built from, so values signed with it verify against the
// certificate.
struct Identity {
    SigningKey key;
    Certificate certificate;
};

// Takes the result of a key generator directly. It aborts on failure because the fatal gtest
// assertions work only in functions returning void, and going on would dereference an empty
// result. The certificate is built before the key is moved out.
Identity self_signed(SignResult<SigningKey> key, std::string_view common_name) {
    if (!key) std::abort();
    auto certificate =
        build_self_signed_certificate(build_subject_name(common_name, "", "", "", ""), *key,
                                      UtcDateTime{2024, 1, 1, 0, 0, 0}, 5, hex("01"));
    if (!certificate) std::abort();
    return {std::move(*key), std::move(*certificate)};
}

// Computes the expected text on its own, since the helper that does this for the listing is local
// to its source file.
std::string fingerprint(ByteView der) {
    std::string text;
    for (std::uint8_t b : compute_digest(DigestAlgorithm::Sha256, {der})) {
        if (!text.empty()) text += ' ';
        text += fmt::format("{:02X}", b);
    }
    return text;
}

// Passes no store, so both calls use the platform's default one, which this test expects to hold
// no certificates. An empty store is a successful listing; just opening by id fails.
TEST(StoreIdentities, EmptyStoreGivesTwoEmptyLists) {
    auto listing = list_store_identities();
    ASSERT_TRUE(listing.has_value());
    EXPECT_TRUE(listing->usable.empty());
    EXPECT_TRUE(listing->unusable.empty());
    auto opened = open_store_identity("windows:00");
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(opened.error().message(), "no Windows certificate store identity windows:00");
}

// Listing and opening share the same read, so each is tried with one of the two failing steps. The
// codes also cover both text forms: a code without words of its own shows just the number, a known
// one puts the number in brackets after its text.
TEST(StoreIdentities, StoreThatCannotBeReadFailsTheListingAndOpening) {
    FakeStore store;
    store.failure = StoreReadFailure{StoreReadFailure::Step::Open, 0x80070005};
    auto listing = list_store_identities(store);
    ASSERT_FALSE(listing.has_value());
    EXPECT_EQ(listing.error().kind(), SignError::Kind::Crypto);
    EXPECT_EQ(listing.error().message(),
              "the Windows Current User Personal store couldn't be opened: Windows error "
              "0x80070005");
    store.failure = StoreReadFailure{StoreReadFailure::Step::Search, 0x80090010};
    auto opened = open_store_identity("Ann", store);
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(opened.error().message(),
              "the Windows certificate store couldn't be searched: access to the key was denied "
              "(Windows error 0x80090010)");
}

// Each row fails one check and expects that check's exact text. All rows go into one store, which
// also shows that a failing certificate doesn't stop the ones after it.
TEST(StoreIdentities, EveryReasonOfAnUnusableCertificate) {
    // The modulus is filler of 256 bytes. These rows compare the kind of key, and nothing is
    // signed or verified with it.
    const key::Rsa rsa{ByteBuffer(256, 0xC5), hex("01 00 01")};
    const key::EcP384 p384{kStoreP384Point};
    // A key usage extension. In its bit string, 02 is the number of unused bits and 04 sets bit 5,
    // certificate signing; bits 0 and 1, digital signature and non-repudiation, stay clear, so the
    // usage check must refuse it.
    const ByteBuffer signing_only_usage =
        testing::extension("2.5.29.15", testing::kTrue, der_tlv(tag::kBitString, hex("02 04")));
    CertificateParts bad_time;
    bad_time.subject = name_der({{"2.5.4.3", "Broken"}});
    // A validity needs two times and this one has a single one, so the full parse fails while the
    // subject can still be read. The row therefore expects the name "Broken" and not the
    // placeholder.
    bad_time.validity = der_sequence({der_time({2024, 1, 2, 3, 4, 5})});
    const std::string key_usage_clause =
        "it does not allow digital signatures (its key usage has neither digital signature nor "
        "non-repudiation)";

    // silent_key is what the silent open gives: a script for the opened key, or the code with
    // which opening fails.
    struct Case {
        ByteBuffer der;
        std::expected<KeyScript, StoreCode> silent_key;
        std::string name;
        std::string reason;
        bool no_private_key = false;
    };
    const KeyScript rsa_key = answers(std::string("RSA"), 2048u);
    // Rows whose certificate or key type is refused don't reach the key, so their default script
    // is unused. The "Usage" row does reach it, and relies on the default script passing for a
    // P-256 key.
    const Case cases[] = {
        {bytes_of("not a certificate"), KeyScript{}, "(unreadable certificate)",
         "the certificate can't be read: malformed data: "},
        {bad_time.der(), KeyScript{}, "Broken", "the certificate can't be read: "},
        {parts_der("Curve", key::EcP521{ByteBuffer(133, 4)}), KeyScript{}, "Curve",
         "its ECDSA P-521 key can't sign through Tessolan yet (RSA, P-256 and P-384 only)"},
        {parts_der("Edwards", key::Ed25519{ByteBuffer(32, 9)}), KeyScript{}, "Edwards",
         "its Ed25519 key can't sign through Tessolan yet (RSA, P-256 and P-384 only)"},
        {parts_der("No key", p256_public()), std::unexpected(kNoKeyPropertyCode), "No key",
         "it has no private key in the store", true},
        {parts_der("Gone", p256_public()), std::unexpected(StoreCode{0x80090016}), "Gone",
         "its private key can't be opened: the key is missing from its key store (deleted, or "
         "imported under another Windows account) (Windows error 0x80090016)"},
        {parts_der("Group", p256_public()), answers(std::unexpected(StoreCode{0x80090029}), 256u),
         "Group",
         "its private key's algorithm couldn't be read: its key provider doesn't support the "
         "operation (Windows error 0x80090029)"},
        {parts_der("DSA", p256_public()), answers(std::string("DSA"), 256u), "DSA",
         "its private key's algorithm couldn't be read: Unsupported key algorithm group"},
        {parts_der("Rsa vs Ec", rsa), answers(std::string("ECDSA"), 256u), "Rsa vs Ec",
         "its certificate holds an RSA key but the store's private key is an ECDSA key"},
        {parts_der("Ec vs Ecdh", p256_public()), answers(std::string("ECDH"), 256u), "Ec vs Ecdh",
         "its certificate holds an ECDSA key but the store's private key is a Ecdh key"},
        {parts_der("Ec vs Rsa", p384), rsa_key, "Ec vs Rsa",
         "its certificate holds an ECDSA key but the store's private key is an RSA key"},
        {parts_der("Size", p256_public()), answers(std::string("ECDSA"), 384u), "Size",
         "its certificate holds a P-256 key but the store's private key has 384 bits"},
        {parts_der("Size 384", p384), answers(std::string("ECDSA"), 256u), "Size 384",
         "its certificate holds a P-384 key but the store's private key has 256 bits"},
        {parts_der("Unknown size", p256_public()),
         answers(std::string("ECDSA"), std::unexpected(StoreCode{0x1234})), "Unknown size",
         "its private key's size couldn't be read: Windows error 0x00001234"},
        {parts_der("Usage", p256_public(), {signing_only_usage}), KeyScript{}, "Usage",
         key_usage_clause},
        // A key that needs a prompt is not examined, but the usage still is.
        {parts_der("Card usage", rsa, {signing_only_usage}), std::unexpected(kUiRequiredCode),
         "Card usage", key_usage_clause},
    };
    FakeStore store;
    // Adds in table order, which the comparison by index below depends on.
    for (const Case& c : cases) store.add(c.der)->silent_key = c.silent_key;
    auto listing = list_store_identities(store);
    ASSERT_TRUE(listing.has_value());
    EXPECT_TRUE(listing->usable.empty());
    // Must be fatal: the loop reads the list by index, and a shorter list would be read past its
    // end.
    ASSERT_EQ(listing->unusable.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const UnusableStoreIdentity& entry = listing->unusable[i];
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(entry.name, c.name);
        // The parse failures end in the parser's own text.
        if (c.reason.starts_with("the certificate can't be read: ")) {
            EXPECT_TRUE(entry.reason.starts_with(c.reason)) << entry.reason;
            // The parser's own text must follow the fixed opening, so an empty detail fails the
            // test.
            EXPECT_GT(entry.reason.size(), c.reason.size());
        } else {
            EXPECT_EQ(entry.reason, c.reason);
        }
        EXPECT_EQ(entry.no_private_key, c.no_private_key);
        EXPECT_EQ(entry.fingerprint, fingerprint(c.der));
        // 32 bytes as two digits each make 64 characters, plus 31 separating spaces: 95.
        EXPECT_EQ(entry.fingerprint.size(), 95u);
    }
    for (const auto& cert : store.certs) {
        EXPECT_EQ(cert->open_keys, 0) << "every key handle is released after the checks";
        // A certificate refused before the key check has no recorded opens and passes this loop
        // without a comparison.
        for (bool silent : cert->opens) EXPECT_TRUE(silent) << "listing never prompts";
    }
}

// Covers what a listed identity holds and how long it keeps the store's certificate alive.
TEST(StoreIdentities, UsableIdentitiesInStoreOrder) {
    const Identity ec = self_signed(generate_ec_key(), "Ann EC");
    const Identity card = self_signed(generate_ec_key(), "Card");
    FakeStore store;
    // An unusable certificate comes first, so the usable list's positions differ from the store's:
    // index 0 there is index 1 here.
    store.add(bytes_of("junk"));
    store.add(ec.certificate.der);
    // A smart card that needs its PIN even to be opened: usable, its type
    // and size unexamined.
    auto smart_card = store.add(card.certificate.der);
    smart_card->silent_key = std::unexpected(kSilentContextCode);

    auto listing = list_store_identities(store);
    ASSERT_TRUE(listing.has_value());
    ASSERT_EQ(listing->unusable.size(), 1u);
    ASSERT_EQ(listing->usable.size(), 2u);
    const DigitalId& first = listing->usable[0];
    EXPECT_EQ(first.certificate, ec.certificate);
    EXPECT_EQ(first.name, "Ann EC");
    // Listing leaves the chain empty; opening by id is what fills it.
    EXPECT_TRUE(first.chain.empty());
    EXPECT_EQ(first.key.public_key, ec.certificate.public_key);
    EXPECT_TRUE(first.key.pkcs8_der.view().empty());
    const auto* external = std::get_if<private_key::External>(&first.key.variant);
    ASSERT_NE(external, nullptr);
    // The cast checks that the key signs through the store and not through some other KeySigner.
    ASSERT_NE(dynamic_cast<const StoreKeySigner*>(external->signer.get()), nullptr);
    EXPECT_EQ(listing->usable[1].name, "Card");
    // Exactly one open, and a silent one: the refusal isn't followed by a second try that would
    // prompt.
    EXPECT_EQ(smart_card->opens, std::vector<bool>{true});

    // The identity keeps its certificate context after the listing is gone.
    const long before = store.certs[1].use_count();
    {
        auto again = list_store_identities(store);
        // One reference more, not two: the entry's own reference ends with the read, and what
        // remains is the one in the identity's signer. The first listing is still alive, so its
        // reference is already part of the starting count.
        EXPECT_EQ(store.certs[1].use_count(), before + 1);
    }
    EXPECT_EQ(store.certs[1].use_count(), before);
}

// Each id form is looked up in one store with two certificates of the same name, so the results
// also show that store order decides.
TEST(StoreIdentities, OpenByIdOrCommonName) {
    const Identity first = self_signed(generate_ec_key(), "Ann Lee");
    const Identity twin = self_signed(generate_ec_key(), "Ann Lee");
    const Identity shorty = self_signed(generate_ec_key(), "Bob");
    const Identity prefixed = self_signed(generate_ec_key(), "windows");
    FakeStore store;
    // Stands ahead of the usable "Ann Lee" certificates. If unusable entries took part in
    // matching, the lookups by that name would stop here.
    store.add(parts_der("Ann Lee", p256_public()))->silent_key =
        std::unexpected(kNoKeyPropertyCode);  // unusable entries are never opened
    for (const Identity* identity : {&first, &twin, &shorty, &prefixed}) {
        store.add(identity->certificate.der);
    }
    struct Case {
        std::string id;
        const Identity* expected;
    };
    // The twin can be reached just by its full id, as its name finds the first certificate.
    // "windows:windows" loses the prefix once and leaves "windows". The last row cuts an id to 20
    // characters: a partial fingerprint matches neither the id nor a name. A null identity means
    // that opening must fail.
    const Case cases[] = {
        {store_identity_id(twin.certificate), &twin},
        {"Ann Lee", &first},
        {"windows:Ann Lee", &first},
        {"Bob", &shorty},
        {"windows:Bob", &shorty},
        // Shorter than the prefix: compared whole; the bare prefix names nothing.
        {"windows", &prefixed},
        {"windows:windows", &prefixed},
        {"windows:", nullptr},
        {"Carol", nullptr},
        {store_identity_id(twin.certificate).substr(0, 20), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto opened = open_store_identity(c.id, store);
        if (!c.expected) {
            ASSERT_FALSE(opened.has_value());
            // The message quotes the id as the caller gave it, prefix included.
            EXPECT_EQ(opened.error().message(), "no Windows certificate store identity " + c.id);
            continue;
        }
        ASSERT_TRUE(opened.has_value()) << opened.error().message();
        EXPECT_EQ(opened->certificate, c.expected->certificate);
    }
}

// Opens one identity again and again while the fake's access state and chain change, and checks
// which issuers remain and which chain was asked for.
TEST(StoreIdentities, ChainLeavesOutTheIdentityAndEverythingFromTheRoot) {
    const Identity identity = self_signed(generate_ec_key(), "Signer");
    // These four share a key and differ in subject. Whether one counts as a root is decided by the
    // flag in the chain element, not by its contents.
    const ByteBuffer intermediate = parts_der("Intermediate", p256_public());
    const ByteBuffer second = parts_der("Second", p256_public());
    const ByteBuffer root = parts_der("Root", p256_public());
    const ByteBuffer after_root = parts_der("After", p256_public());
    FakeStore store;
    auto cert = store.add(identity.certificate.der);
    const std::string id = store_identity_id(identity.certificate);

    // No state means that the access state can't be read; no elements means that no chain could be
    // built. The expected local_machine is the argument the chain request must carry.
    struct Case {
        std::optional<std::uint32_t> state;
        std::optional<std::vector<StoreChainElement>> elements;
        std::vector<std::string> names;
        bool local_machine;
    };
    // The first row walks past an unreadable element and stops at the root, so "After" is lost
    // although it isn't self-signed. States 4 and 6 have the machine bit and 2 doesn't. In the
    // last row the sole element is self-signed but first and not the identity, so it is kept.
    const Case cases[] = {
        {std::nullopt,
         std::vector<StoreChainElement>{{identity.certificate.der, false},
                                        {intermediate, false},
                                        {bytes_of("unreadable"), false},
                                        {second, false},
                                        {root, true},
                                        {after_root, false}},
         {"Intermediate", "Second"},
         false},
        // A self-signed first element is still looked at (and is the identity).
        {4u,
         std::vector<StoreChainElement>{{identity.certificate.der, true}, {root, true}},
         {},
         true},
        {2u, std::nullopt, {}, false},
        {6u, std::vector<StoreChainElement>{{intermediate, true}}, {"Intermediate"}, true},
    };
    for (const Case& c : cases) {
        cert->state = c.state;
        cert->chain_elements = c.elements;
        // The same fake serves all the rows, so its record is cleared to leave just this row's
        // request.
        cert->chain_engines.clear();
        auto opened = open_store_identity(id, store);
        ASSERT_TRUE(opened.has_value());
        std::vector<std::string> names;
        for (const Certificate& link : opened->chain) {
            names.push_back(certificate_common_name(link.subject));
        }
        EXPECT_EQ(names, c.names);
        // One request with the expected flag, also in the row where no chain comes back: a failed
        // build isn't tried again with the other setting.
        EXPECT_EQ(cert->chain_engines, std::vector<bool>{c.local_machine});
    }
}

// Lists an identity whose key refuses silent opens, signs with it through the prompting open, then
// verifies the value with the certificate's public key.
TEST(StoreKeySigner, SignsThroughThePromptingKeyAndVerifies) {
    // pkcs1_hash is the hash name the store must be given for RSA PKCS#1 padding; it stays empty
    // for ECDSA, which has no such padding.
    struct Case {
        Identity identity;
        std::string group;
        DigestAlgorithm digest;
        std::optional<std::string> pkcs1_hash;
        SignatureAlgorithm scheme;
    };
    SigningKey p384{
        private_key::EcP384{SecretBytes(kStoreP384Scalar)}, key::EcP384{kStoreP384Point}, {}};
    // The digest differs per row so that a fixed one would be noticed. The P-384 row uses SHA-512,
    // whose 64 bytes are longer than the curve's 48; the store must still be handed the whole
    // digest.
    Case cases[] = {
        {self_signed(generate_rsa_key(2048), "Rsa"), "RSA", DigestAlgorithm::Sha384, "SHA384",
         scheme::RsaPkcs1v15{DigestAlgorithm::Sha384}},
        {self_signed(generate_ec_key(), "P-256"), "ECDSA", DigestAlgorithm::Sha256, std::nullopt,
         scheme::Ecdsa{DigestAlgorithm::Sha256}},
        {self_signed(std::move(p384), "P-384"), "ECDSA", DigestAlgorithm::Sha512, std::nullopt,
         scheme::Ecdsa{DigestAlgorithm::Sha512}},
    };
    const ByteBuffer message = bytes_of("signed attributes");
    for (Case& c : cases) {
        SCOPED_TRACE(c.group);
        FakeStore store;
        auto cert = store.add(c.identity.certificate.der);
        // A size of 0 would fail the listing's check for a curve key, but the silent open is
        // refused below, so the check doesn't get to see it.
        KeyScript script = answers(c.group, 0u);
        // The fake signs with the key the certificate was made from; with another one the
        // verification at the end would fail.
        script.key = c.identity.key;
        cert->silent_key = std::unexpected(kUiRequiredCode);
        cert->prompted_key = script;
        auto listing = list_store_identities(store);
        ASSERT_TRUE(listing.has_value());
        ASSERT_EQ(listing->usable.size(), 1u);
        // Drops the silent open made by the listing, so that the record below holds signing alone.
        cert->opens.clear();

        auto value = sign_with_private_key(listing->usable[0].key, c.digest, message);
        ASSERT_TRUE(value.has_value()) << value.error().message();
        EXPECT_EQ(cert->opens, std::vector<bool>{false}) << "signing may prompt";
        ASSERT_EQ(cert->sign_calls.size(), 1u);
        // The store receives the digest, not the message: the signer hashes first.
        EXPECT_EQ(cert->sign_calls[0].digest, compute_digest(c.digest, {message}));
        EXPECT_EQ(cert->sign_calls[0].pkcs1_hash, c.pkcs1_hash);
        EXPECT_EQ(cert->open_keys, 0);

        // Collects what the verifier remarks on while reading the value. An empty list shows that
        // the value was already in the expected form.
        ReadingNotes notes;
        auto verified =
            verify_signature_value(c.identity.certificate.public_key, c.scheme, c.digest,
                                   compute_digest(c.digest, {message}), *value, notes);
        ASSERT_TRUE(verified.has_value());
        EXPECT_TRUE(*verified);
        EXPECT_TRUE(notes.empty()) << "ECDSA values come back as DER";
    }
}

// Uses the signer directly on a fake certificate, without a store or a listing. Each new script
// takes effect on the same signer, because the key is opened anew for each signature.
TEST(StoreKeySigner, FailuresOfOpeningSigningAndTheValue) {
    const Identity ec = self_signed(generate_ec_key(), "Signer");
    auto cert = std::make_shared<FakeCertificate>(ec.certificate.der);
    const StoreKeySigner signer(ec.certificate.public_key, cert);
    const ByteBuffer message = bytes_of("m");
    // The opening words shared by failures after the key has been opened. A key that can't be
    // opened has a different text, which asks about the smart card.
    const std::string not_signed =
        "the Windows certificate store didn't sign (key use may have been cancelled): ";

    cert->prompted_key = std::unexpected(StoreCode{0x80090030});
    auto failed = signer.sign_message(DigestAlgorithm::Sha256, message);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().kind(), SignError::Kind::Crypto);
    EXPECT_EQ(failed.error().message(),
              "the Windows certificate store key couldn't be opened for signing (is the smart "
              "card or token connected?): the smart card or token isn't available (Windows error "
              "0x80090030)");

    KeyScript cancelled = answers(std::string("ECDSA"), 256u);
    // Here the key opens and the signing call itself fails, which is how a cancelled prompt shows
    // up.
    cancelled.sign_failure = 0x80090036u;
    cert->prompted_key = cancelled;
    failed = signer.sign_message(DigestAlgorithm::Sha256, message);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().message(),
              not_signed + "the request was cancelled (Windows error 0x80090036)");
    // The handle must be given back on the failing path too.
    EXPECT_EQ(cert->open_keys, 0);

    // SHA-1 is refused before any signing call.
    cert->sign_calls.clear();
    // The script still has the cancellation in it. Getting the hash length text instead shows that
    // the digest is refused before the store's signing call could fail.
    failed = signer.sign_message(DigestAlgorithm::Sha1, message);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().message(), not_signed + "Invalid hash length");
    EXPECT_TRUE(cert->sign_calls.empty());
    EXPECT_EQ(cert->open_keys, 0);
}

}  // namespace
}  // namespace ts::sign
