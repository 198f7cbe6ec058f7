#pragma once
// Signing identities of a certificate store: the certificates that can sign
// through their store key, the ones that cannot with the reason, and one
// identity opened by its id together with its chain.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sign/certificate_store.hpp"
#include "sign/signing_key.hpp"

namespace ts::sign {

struct UnusableStoreIdentity {
    std::string name;
    // SHA-256 of the store's encoding: uppercase hex pairs, one space apart.
    std::string fingerprint;
    std::string reason;
    // Only when the store holds no private key for it.
    bool no_private_key = false;

    friend bool operator==(const UnusableStoreIdentity&, const UnusableStoreIdentity&) = default;
};

// A usable identity still holding the listing's own reference to its
// certificate context.
struct StoreIdentityEntry {
    DigitalId id;
    std::shared_ptr<const StoreCertificate> context;
};

using StoreEntry = std::variant<StoreIdentityEntry, UnusableStoreIdentity>;

struct StoreListing {
    std::vector<DigitalId> usable;
    std::vector<UnusableStoreIdentity> unusable;
};

// One entry per certificate in enumeration order; fails only when the store
// cannot be opened or searched.
SignResult<std::vector<StoreEntry>> read_store_entries(
    const CertificateStore& store = platform_certificate_store());

SignResult<StoreListing> list_store_identities(
    const CertificateStore& store = platform_certificate_store());

// By "windows:" and the certificate's SHA-256, or by the subject's first
// common name (with or without that prefix); the first match wins. The
// chain leaves out the root.
SignResult<DigitalId> open_store_identity(
    std::string_view id, const CertificateStore& store = platform_certificate_store());

}  // namespace ts::sign
