/*
 * Lets a test play a platform certificate store without one being installed. The test adds
 * certificates to FakeStore, sets the scripted fields on them and passes the store to the code it
 * exercises. Opening a key copies the script of that moment into a FakeKey, which answers from the
 * copy and signs in memory. Keys write their calls and their open count back into the certificate
 * they came from, so the certificate has to outlive them.
 */
#pragma once
// A certificate store for tests: certificates with scripted key answers
// (algorithm, length, signatures made in memory, failures) and a scripted
// failure of the store itself.
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sign/certificate_store.hpp"
#include "sign/sign_with_key.hpp"
#include "sign/signature_value.hpp"
#include "sign/signing_key.hpp"

namespace ts::sign::testing {

// What one scripted store key answers.
struct KeyScript {
    std::expected<std::string, StoreCode> group = std::string("ECDSA");
    std::expected<std::uint32_t, StoreCode> length = 256u;
    // Signs digests in memory the way CNG does (ECDSA: raw r then s).
    std::optional<SigningKey> key;
    // Looked at before key is used, so a script with a failure needs no key, while a script
    // without one must have a key by the time sign_hash runs.
    std::optional<StoreCode> sign_failure;
};

// Leaves key and sign_failure empty, which is enough for tests that stop at the two queries; a
// test that goes on to sign has to set one of them.
inline KeyScript answers(std::expected<std::string, StoreCode> group,
                         std::expected<std::uint32_t, StoreCode> length) {
    KeyScript script;
    script.group = std::move(group);
    script.length = std::move(length);
    return script;
}

// One sign_hash request. The digest is a copy because the caller's view need not live as long as
// the log.
struct SignCall {
    ByteBuffer digest;
    std::optional<std::string> pkcs1_hash;
};

// The open count rises in the constructor and falls in the destructor, so a test that reads zero
// afterwards knows the opened keys were released.
class FakeKey : public StoreKey {
  public:
    FakeKey(const KeyScript& script, std::vector<SignCall>& calls, int& open_keys)
        : script_(script), calls_(calls), open_keys_(open_keys) {
        ++open_keys_;
    }
    ~FakeKey() override { --open_keys_; }

    std::expected<std::string, StoreCode> algorithm_group() const override { return script_.group; }
    std::expected<std::uint32_t, StoreCode> length_bits() const override { return script_.length; }
    std::expected<ByteBuffer, StoreCode> sign_hash(
        ByteView digest, std::optional<std::string> pkcs1_hash) const override {
        // Logged before the scripted failure is applied, so failed attempts show up in the log
        // too.
        calls_.push_back({ByteBuffer(digest.begin(), digest.end()), pkcs1_hash});
        if (script_.sign_failure) return std::unexpected(*script_.sign_failure);
        // An RSA key needs pkcs1_hash to be given; an ECDSA key ignores it.
        const SigningKey& key = *script_.key;
        if (const auto* rsa = std::get_if<private_key::Rsa>(&key.variant)) {
            return rsa_sign(*rsa, digest, *pkcs1_hash);
        }
        const bool p384 = std::holds_alternative<private_key::EcP384>(key.variant);
        const ByteView scalar = p384 ? std::get<private_key::EcP384>(key.variant).scalar.view()
                                     : std::get<private_key::EcP256>(key.variant).scalar.view();
        auto der =
            ecdsa_sign_deterministic(p384 ? key::Curve::P384 : key::Curve::P256, scalar, digest);
        // The signer returns DER, which has to be taken apart into the two raw numbers. Each is
        // sized by its curve: 384 / 8 = 48 bytes or 256 / 8 = 32 bytes.
        ReadingNotes notes;
        return *decode_ecdsa_signature(*der, p384 ? 48 : 32, notes);
    }

  private:
    // The input is already a digest and is not hashed again. Naming the hash makes OpenSSL put
    // that hash's identifier in front of the digest before padding, so the digest length must fit
    // it, 32 bytes for SHA256.
    static ByteBuffer rsa_sign(const private_key::Rsa& rsa, ByteView digest,
                               const std::string& hash) {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(rsa.pair.get(), nullptr);
        EVP_PKEY_sign_init(ctx);
        EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
        EVP_PKEY_CTX_set_signature_md(ctx, EVP_get_digestbyname(hash == "SHA256"   ? "SHA256"
                                                                : hash == "SHA384" ? "SHA384"
                                                                                   : "SHA512"));
        std::size_t size = 0;
        // Without an output buffer this only reports the largest size needed; the second call
        // writes the signature and sets the size the buffer is cut to.
        EVP_PKEY_sign(ctx, nullptr, &size, digest.data(), digest.size());
        ByteBuffer out(size);
        EVP_PKEY_sign(ctx, out.data(), &size, digest.data(), digest.size());
        EVP_PKEY_CTX_free(ctx);
        out.resize(size);
        return out;
    }

    KeyScript script_;
    std::vector<SignCall>& calls_;
    int& open_keys_;
};

// A certificate of the fake store with scripted answers.
class FakeCertificate : public StoreCertificate {
  public:
    explicit FakeCertificate(ByteBuffer der) : der_(std::move(der)) {}

    ByteView encoded() const override { return der_; }
    std::optional<std::uint32_t> access_state() const override { return state; }
    std::expected<std::unique_ptr<StoreKey>, StoreCode> open_key(bool silent) const override {
        // Recorded before the script is consulted, so a refused open counts as well. A silent try
        // followed by a prompted one leaves {true, false}.
        opens.push_back(silent);
        const auto& script = silent ? silent_key : prompted_key;
        if (!script) return std::unexpected(script.error());
        return std::make_unique<FakeKey>(*script, sign_calls, open_keys);
    }
    std::optional<std::vector<StoreChainElement>> chain(bool local_machine) const override {
        chain_engines.push_back(local_machine);
        return chain_elements;
    }

    // Holds either a script or the error open_key returns. An error here with prompted_key left
    // alone plays a key that opens only with a prompt.
    std::expected<KeyScript, StoreCode> silent_key = KeyScript{};
    std::expected<KeyScript, StoreCode> prompted_key = KeyScript{};
    std::optional<std::uint32_t> state;
    std::optional<std::vector<StoreChainElement>> chain_elements;
    mutable std::vector<bool> opens;
    mutable std::vector<bool> chain_engines;
    mutable std::vector<SignCall> sign_calls;
    mutable int open_keys = 0;

  private:
    ByteBuffer der_;
};

class FakeStore : public CertificateStore {
  public:
    std::expected<std::vector<std::shared_ptr<const StoreCertificate>>, StoreReadFailure>
    certificates() const override {
        if (failure) return std::unexpected(*failure);
        // Hands out the same objects that certs holds, so a test can still change a certificate
        // through the pointer from add after the list was read.
        return std::vector<std::shared_ptr<const StoreCertificate>>(certs.begin(), certs.end());
    }
    std::shared_ptr<FakeCertificate> add(ByteBuffer der) {
        certs.push_back(std::make_shared<FakeCertificate>(std::move(der)));
        return certs.back();
    }

    std::vector<std::shared_ptr<FakeCertificate>> certs;
    std::optional<StoreReadFailure> failure;
};

}  // namespace ts::sign::testing
