#pragma once
// The calls made of a certificate store and its key provider (on Windows the
// current user's "My" store and CNG keys). Linux has no such store: its
// store is empty; tests script their own.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sign/der.hpp"

namespace ts::sign {

// A Windows error code (GetLastError, an NTSTATUS or HRESULT of CNG).
using StoreCode = std::uint32_t;

inline constexpr StoreCode kSilentContextCode = 0x80090022;  // NTE_SILENT_CONTEXT
inline constexpr StoreCode kUiRequiredCode = 0x8009002E;     // NTE_UI_REQUIRED
inline constexpr StoreCode kNoKeyPropertyCode = 0x8009200B;  // CRYPT_E_NO_KEY_PROPERTY
// CERT_ACCESS_STATE_LM_SYSTEM_STORE_FLAG
inline constexpr std::uint32_t kLocalMachineStoreAccess = 4;

// An open private key; released when the value goes.
class StoreKey {
  public:
    virtual ~StoreKey() = default;
    // The "Algorithm Group" property ("RSA", "ECDSA", "ECDH", ...).
    virtual std::expected<std::string, StoreCode> algorithm_group() const = 0;
    // The "Length" property in bits.
    virtual std::expected<std::uint32_t, StoreCode> length_bits() const = 0;
    // Signs a digest: with PKCS#1 v1.5 padding naming `pkcs1_hash` ("SHA256",
    // "SHA384", "SHA512") for RSA keys, unpadded when it is none.
    virtual std::expected<ByteBuffer, StoreCode> sign_hash(
        ByteView digest, std::optional<std::string> pkcs1_hash) const = 0;
};

// One element of the first simple chain Windows builds for a certificate.
struct StoreChainElement {
    ByteBuffer encoded;
    bool self_signed = false;  // CERT_TRUST_IS_SELF_SIGNED
};

// A certificate context of the store, shared by everything that holds it.
class StoreCertificate {
  public:
    virtual ~StoreCertificate() = default;
    // The certificate's encoding as the store holds it.
    virtual ByteView encoded() const = 0;
    // CERT_ACCESS_STATE_PROP_ID, none when it cannot be read.
    virtual std::optional<std::uint32_t> access_state() const = 0;
    // `silent`: never prompt (listing); otherwise the provider may ask for a
    // PIN or the card (signing).
    virtual std::expected<std::unique_ptr<StoreKey>, StoreCode> open_key(bool silent) const = 0;
    // The chain built at the current time without revocation checks, by the
    // local-machine or the current-user engine; none when it cannot be built.
    virtual std::optional<std::vector<StoreChainElement>> chain(bool local_machine) const = 0;
};

// Why the store could not be read.
struct StoreReadFailure {
    enum class Step { Open, Search };
    Step step = Step::Open;
    StoreCode code = 0;
};

class CertificateStore {
  public:
    virtual ~CertificateStore() = default;
    // Every certificate in enumeration order; the store is open only during
    // the call, the contexts outlive it.
    virtual std::expected<std::vector<std::shared_ptr<const StoreCertificate>>, StoreReadFailure>
    certificates() const = 0;
};

class EmptyCertificateStore final : public CertificateStore {
  public:
    std::expected<std::vector<std::shared_ptr<const StoreCertificate>>, StoreReadFailure>
    certificates() const override {
        return {};
    }
};

// The store of this platform: empty on Linux.
const CertificateStore& platform_certificate_store();

}  // namespace ts::sign
