/*
 * Turns each certificate of a Windows store into either a signing identity or a named reason why
 * it can't sign. Reading the store runs one examination per certificate, and both listing and
 * opening build on that result: listing splits it in two, opening takes the first usable match.
 * Checks open the store key silently and drop the handle; what stays in an identity is a signer
 * sharing the certificate context, which reaches the key at signing time. Issuer chains are built
 * just for an opened identity, so listed ones have an empty chain.
 */
#include "sign/store_identities.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "sign/certificate_chain.hpp"
#include "sign/certificate_file.hpp"
#include "sign/certificate_texts.hpp"
#include "sign/digest.hpp"
#include "sign/store_key_signer.hpp"
#include "sign/store_texts.hpp"

namespace ts::sign {

namespace {

std::string windows_code_text(StoreCode code) {
    return store_error_text({StoreFailure::Kind::WindowsCode, code});
}

// Hashes the raw encoding, so a certificate that can't be parsed still gets a fingerprint. Bytes
// 0x0A 0xFF would give "0A FF"; the 32 bytes of SHA-256 give 64 digits and 31 spaces.
std::string fingerprint_of(ByteView encoded) {
    std::string text;
    for (std::uint8_t byte : compute_digest(DigestAlgorithm::Sha256, {encoded})) {
        if (!text.empty()) text += ' ';
        text += fmt::format("{:02X}", byte);
    }
    return text;
}

// Matching is exact and case-sensitive. ECDH is recognised although no certificate asks for it, so
// such a key gets the mismatch text instead of the unsupported one that "DSA" gets.
std::optional<KeyGroup> group_of(std::string_view name) {
    if (name == "RSA") return KeyGroup::Rsa;
    if (name == "ECDSA") return KeyGroup::Ecdsa;
    if (name == "ECDH") return KeyGroup::Ecdh;
    return std::nullopt;
}

// The certificate's own curve size; none for RSA.
std::optional<std::uint32_t> curve_bits(const PublicKey& key) {
    if (std::holds_alternative<key::EcP256>(key)) return 256;
    if (std::holds_alternative<key::EcP384>(key)) return 384;
    return std::nullopt;
}

// Why the store's key cannot sign for the certificate, after a silent open.
std::optional<std::string> store_key_problem(const StoreKey& key, const PublicKey& public_key) {
    auto group_name = key.algorithm_group();
    std::optional<KeyGroup> group;
    if (group_name) group = group_of(*group_name);
    if (!group) {
        // The group is missing for two reasons: the store named one that group_of doesn't know, or
        // the query failed. An error code exists just in the second case, so error() must stay
        // behind this test.
        const std::string cause = group_name
                                      ? store_error_text({StoreFailure::Kind::UnsupportedKeyGroup})
                                      : windows_code_text(group_name.error());
        return "its private key's algorithm couldn't be read: " + cause;
    }
    const std::optional<std::uint32_t> bits = curve_bits(public_key);
    // examine has already turned away everything but RSA, P-256 and P-384, so a key without a
    // curve size is RSA here. A new key type admitted there needs a branch here too.
    const KeyGroup wanted = bits ? KeyGroup::Ecdsa : KeyGroup::Rsa;
    if (*group != wanted) {
        return fmt::format("its certificate holds {} key but the store's private key is {} key",
                           key_group_phrase(wanted), key_group_phrase(*group));
    }
    // RSA stops at the matching group; the modulus size is not compared. For a curve the size must
    // agree, so a P-256 certificate with a 384-bit store key is refused.
    if (!bits) return std::nullopt;
    auto length = key.length_bits();
    if (!length) {
        return "its private key's size couldn't be read: " + windows_code_text(length.error());
    }
    if (*length != *bits) {
        return fmt::format(
            "its certificate holds a P-{} key but the store's private key has {} bits", *bits,
            *length);
    }
    return std::nullopt;
}

struct KeyProblem {
    std::string reason;
    bool no_private_key = false;
};

// Opens the store key without a prompt only to check it; the handle goes
// with the call.
std::optional<KeyProblem> silent_key_problem(const StoreCertificate& context,
                                             const PublicKey& public_key) {
    auto key = context.open_key(true);
    if (key) {
        if (auto problem = store_key_problem(**key, public_key)) return KeyProblem{*problem};
        return std::nullopt;
    }
    // The missing key is told apart from other failures because callers get it as a flag as well
    // as a text.
    if (key.error() == kNoKeyPropertyCode) {
        return KeyProblem{"it has no private key in the store", true};
    }
    // A key that needs a prompt is usable; it is examined when signing.
    if (key.error() == kSilentContextCode || key.error() == kUiRequiredCode) return std::nullopt;
    return KeyProblem{"its private key can't be opened: " + windows_code_text(key.error())};
}

// The checks run in a fixed order and the first failure supplies the reason: parsing, key type,
// store key, then key usage. An unsupported key type therefore never causes the store key to be
// opened.
StoreEntry examine(const std::shared_ptr<const StoreCertificate>& context) {
    const ByteView encoded = context->encoded();
    UnusableStoreIdentity unusable{{}, fingerprint_of(encoded), {}, false};
    auto certificate = parse_certificate(encoded);
    if (!certificate) {
        // The subject is looked up separately in the raw bytes, so a certificate with, say, a
        // damaged validity field can still be listed under its own name.
        const auto subject = subject_name_of_der(encoded);
        unusable.name =
            subject ? certificate_common_name(*subject) : std::string("(unreadable certificate)");
        unusable.reason = "the certificate can't be read: " + certificate.error().message();
        return unusable;
    }
    unusable.name = certificate_common_name(certificate->subject);
    // Refers into the parsed certificate, so it must not be used once the certificate is moved
    // into the result.
    const PublicKey& public_key = certificate->public_key;
    if (!std::holds_alternative<key::Rsa>(public_key) && !curve_bits(public_key)) {
        unusable.reason =
            fmt::format("its {} key can't sign through Tessolan yet (RSA, P-256 and P-384 only)",
                        key_algorithm_name(public_key));
        return unusable;
    }
    if (auto problem = silent_key_problem(*context, public_key)) {
        unusable.reason = std::move(problem->reason);
        unusable.no_private_key = problem->no_private_key;
        return unusable;
    }
    if (auto clause = usage_problem_clause(*certificate)) {
        unusable.reason = std::move(*clause);
        return unusable;
    }
    SigningKey signing_key{
        private_key::External{std::make_shared<const StoreKeySigner>(public_key, context)},
        public_key,
        {}};
    // Taken before the return statement because braced initialisers run left to right: the
    // certificate would already be moved from when the name's turn came.
    std::string name = certificate_common_name(certificate->subject);
    return StoreIdentityEntry{
        DigitalId{std::move(signing_key), std::move(*certificate), {}, std::move(name)}, context};
}

// Tries the full id first, then the common name. With the 8-character prefix removed,
// "windows:Bob" is compared as "Bob", while "windows" is too short to lose anything. A certificate
// without a common name can be found just by its full id.
bool matches(const DigitalId& identity, std::string_view id) {
    if (store_identity_id(identity.certificate) == id) return true;
    const auto common_name = find_common_name(identity.certificate.subject);
    if (!common_name) return false;
    constexpr std::string_view kPrefix = "windows:";
    if (id.size() >= kPrefix.size() && id.starts_with(kPrefix)) id.remove_prefix(kPrefix.size());
    return *common_name == id;
}

// The issuers above the identity's certificate as Windows chains them,
// without the root; empty when no chain can be built.
std::vector<Certificate> store_chain(const StoreCertificate& context,
                                     const Certificate& certificate) {
    const auto state = context.access_state();
    // An unreadable access state counts as the current user, so the machine-wide chain is asked
    // for just when the flag is known to be set.
    const bool local_machine = state && (*state & kLocalMachineStoreAccess) != 0;
    const auto elements = context.chain(local_machine);
    std::vector<Certificate> chain;
    if (!elements) return chain;
    for (std::size_t i = 0; i < elements->size(); ++i) {
        const StoreChainElement& element = (*elements)[i];
        // The first element may be the identity itself, self-signed, and must not end the walk.
        // From the second on, a self-signed element is the root, and it and whatever follows are
        // dropped.
        if (i > 0 && element.self_signed) break;
        if (std::ranges::equal(element.encoded, certificate.der)) continue;
        // An issuer that can't be parsed is left out and the walk goes on, so a gap in the chain
        // doesn't stop the identity from opening.
        if (auto parsed = parse_certificate(element.encoded)) chain.push_back(std::move(*parsed));
    }
    return chain;
}

}  // namespace

SignResult<std::vector<StoreEntry>> read_store_entries(const CertificateStore& store) {
    auto contexts = store.certificates();
    if (!contexts) {
        const std::string cause = windows_code_text(contexts.error().code);
        return std::unexpected(SignError::crypto(
            contexts.error().step == StoreReadFailure::Step::Open
                ? "the Windows Current User Personal store couldn't be opened: " + cause
                : "the Windows certificate store couldn't be searched: " + cause));
    }
    std::vector<StoreEntry> entries;
    entries.reserve(contexts->size());
    // A bad certificate becomes an unusable entry, not an error, so one of them can't hide the
    // rest of the store.
    for (const auto& context : *contexts) entries.push_back(examine(context));
    return entries;
}

SignResult<StoreListing> list_store_identities(const CertificateStore& store) {
    auto entries = read_store_entries(store);
    if (!entries) return std::unexpected(entries.error());
    StoreListing listing;
    for (StoreEntry& entry : *entries) {
        if (auto* usable = std::get_if<StoreIdentityEntry>(&entry)) {
            listing.usable.push_back(std::move(usable->id));
        } else {
            listing.unusable.push_back(std::move(std::get<UnusableStoreIdentity>(entry)));
        }
    }
    return listing;
}

SignResult<DigitalId> open_store_identity(std::string_view id, const CertificateStore& store) {
    auto entries = read_store_entries(store);
    if (!entries) return std::unexpected(entries.error());
    for (StoreEntry& entry : *entries) {
        auto* usable = std::get_if<StoreIdentityEntry>(&entry);
        // Unusable entries are passed over before the name is compared, so one with the same
        // common name doesn't block a usable certificate behind it.
        if (!usable || !matches(usable->id, id)) continue;
        usable->id.chain = store_chain(*usable->context, usable->id.certificate);
        return std::move(usable->id);
    }
    return std::unexpected(
        SignError::crypto(fmt::format("no Windows certificate store identity {}", id)));
}

}  // namespace ts::sign
