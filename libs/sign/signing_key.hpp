#pragma once
// Signing identities: a private key, the interface of a key held outside the
// program, and the identity a user signs with.
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sign/certificate.hpp"
#include "sign/digest.hpp"
#include "sign/public_key.hpp"
#include "sign/secret_bytes.hpp"
#include "sign/sign_error.hpp"

typedef struct evp_pkey_st EVP_PKEY;

namespace ts::sign {

// A key held outside the program (a key store). Shared between threads;
// signing may block while the store asks the user for a PIN.
class KeySigner {
  public:
    virtual ~KeySigner() = default;
    // The finished value (RSA: PKCS#1 v1.5 signature; ECDSA: DER
    // ECDSA-Sig-Value). The signer hashes the message itself.
    virtual SignResult<ByteBuffer> sign_message(DigestAlgorithm algorithm,
                                                ByteView message) const = 0;
};

namespace private_key {

struct EvpPkeyFree {
    void operator()(EVP_PKEY* key) const;
};

// An RSA key pair held by OpenSSL; read only once made, so copies share it.
struct Rsa {
    std::shared_ptr<EVP_PKEY> pair;
};

// The secret scalar x, big-endian, exactly the curve's size, 1 <= x < n.
template <key::Curve C>
struct EcScalar {
    SecretBytes scalar;
};
using EcP256 = EcScalar<key::Curve::P256>;
using EcP384 = EcScalar<key::Curve::P384>;

struct External {
    std::shared_ptr<const KeySigner> signer;
};

}  // namespace private_key

struct SigningKey {
    std::variant<private_key::Rsa, private_key::EcP256, private_key::EcP384,
                 private_key::External>
        variant;
    // For `External`, a copy of the certificate's public key.
    PublicKey public_key;
    // The PKCS#8 PrivateKeyInfo the key was read from or made as; empty for
    // `External`.
    SecretBytes pkcs8_der;
};

struct DigitalId {
    SigningKey key;
    Certificate certificate;
    std::vector<Certificate> chain;
    std::optional<std::string> name;
};

}  // namespace ts::sign
