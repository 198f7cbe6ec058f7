/*
 * Builds the chain above a signer from an unordered pool of candidates. On each pass a candidate
 * must match the issuer name byte for byte, then verify the signature, then get past `refusal`; a
 * failure of the first two leaves no message, a refusal leaves a verdict. The result refers to the
 * caller's certificates, so these must outlive it. The usage checks stand apart from the walk and
 * read the signer's own extension fields.
 */
#include "sign/certificate_chain.hpp"

#include <algorithm>

#include "sign/certificate_texts.hpp"
#include "sign/signature_value.hpp"

namespace ts::sign {

namespace {

constexpr std::string_view kDocumentSigningPurposes[] = {
    "2.5.29.37.0",              // anyExtendedKeyUsage
    "1.3.6.1.5.5.7.3.4",        // emailProtection
    "1.3.6.1.5.5.7.3.3",        // codeSigning
    "1.3.6.1.5.5.7.3.36",       // documentSigning
    "1.2.840.113583.1.1.5",     // Adobe Authentic Documents Trust
    "1.3.6.1.4.1.311.10.3.12",  // Microsoft Document Signing
};

// Same numbering as `Certificate::key_usage`, where KeyUsage bit n is the value 1 << n, so
// keyCertSign (bit 5) is 32.
constexpr std::uint16_t kDigitalSignatureBit = 1u << 0;
constexpr std::uint16_t kNonRepudiationBit = 1u << 1;
constexpr std::uint16_t kKeyCertSignBit = 1u << 5;

bool self_issued(const Certificate& c) { return c.issuer.der == c.subject.der; }

// Versions 0 and 1 predate extensions, so such a certificate counts as a CA when it names itself
// as issuer and its own key verifies its signature. A version 3 certificate (value 2) without
// basic constraints gets no such fallback.
bool acts_as_ca(const Certificate& p) {
    if (p.version <= 1 && !p.has_basic_constraints) {
        return p.is_ca || (self_issued(p) && certificate_signed_by(p, p));
    }
    return p.is_ca;
}

// The refusal of candidate P as issuer of X, if any (tests in order).
std::optional<std::string_view> refusal(const Certificate& p, std::size_t chain_length,
                                        const std::optional<UtcDateTime>& signing_time) {
    if (!acts_as_ca(p)) return kNotACaVerdict;
    if (p.key_usage && (*p.key_usage & kKeyCertSignBit) == 0) return kNotACaVerdict;
    // The chain holds the signer plus the CAs accepted so far, so its length minus one is the
    // number of CAs below P. With path length 0, a chain of 1 gives 0 > 0 and passes, a chain of 2
    // gives 1 > 0 and is refused.
    if (p.path_len_constraint && chain_length - 1 > *p.path_len_constraint)
        return kPathLengthVerdict;
    if (signing_time && !valid_at(p, *signing_time)) return kValidityVerdict;
    return std::nullopt;
}

}  // namespace

bool valid_at(const Certificate& certificate, const UtcDateTime& time) {
    return certificate.not_before <= time && time <= certificate.not_after;
}

bool certificate_signed_by(const Certificate& certificate, const Certificate& issuer) {
    auto identifier = read_der(certificate.signature_algorithm, false);
    if (!identifier) return false;
    auto algorithm = parse_signature_algorithm(*identifier);
    if (!algorithm) return false;
    // Ed25519 signs the message itself instead of a digest made beforehand, so it goes through the
    // message check; an error there becomes false.
    if (std::holds_alternative<scheme::Ed25519>(*algorithm)) {
        return verify_message_signature(issuer.public_key, *algorithm, certificate.tbs_der,
                                        certificate.signature_value)
            .value_or(false);
    }
    return verify_tbs_signature(certificate.tbs_der, certificate.signature_algorithm,
                                certificate.signature_value, issuer);
}

IssuerChain verify_issuer_chain(const Certificate& signer, std::span<const Certificate> candidates,
                                std::optional<UtcDateTime> signing_time) {
    IssuerChain result;
    result.chain.push_back(std::cref(signer));
    std::size_t failed_checks = 0;
    while (result.chain.size() < kMaxChainLength) {
        // Binds to the caller's certificate, not to the vector slot, so it stays valid when
        // `push_back` reallocates.
        const Certificate& x = result.chain.back();
        if (self_issued(x)) break;
        bool accepted = false;
        for (const Certificate& p : candidates) {
            if (p.subject.der != x.issuer.der) continue;
            if (std::ranges::any_of(result.chain, [&](const Certificate& c) { return c == p; }))
                continue;
            if (!certificate_signed_by(x, p)) {
                // Counted over the whole walk, not per level; the chain found so far is still
                // returned.
                if (++failed_checks >= kMaxFailedIssuerChecks) return result;
                continue;
            }
            if (const auto refused = refusal(p, result.chain.size(), signing_time)) {
                result.verdict = message_with_argument(
                    *refused, argument::Pair{certificate_common_name(p.subject),
                                             certificate_common_name(x.subject)});
                // Another candidate may carry the same name and key with better rights, so the
                // search goes on.
                continue;
            }
            // Drops refusals of other candidates for this place; a refusal further up may set a
            // new verdict.
            result.verdict.reset();
            result.chain.push_back(std::cref(p));
            accepted = true;
            break;
        }
        if (!accepted) break;
    }
    return result;
}

// The first finding wins: key usage, extended key usage, critical extensions. An absent extension
// raises none, but an extended key usage that is present and empty fails, as no purpose matches.
std::optional<ValidationMessage> check_signer_certificate_usage(const Certificate& certificate) {
    if (certificate.key_usage &&
        (*certificate.key_usage & (kDigitalSignatureBit | kNonRepudiationBit)) == 0) {
        return plain_message(kKeyUsageFinding);
    }
    if (certificate.extended_key_usage) {
        const bool purpose =
            std::ranges::any_of(*certificate.extended_key_usage, [](const std::string& oid) {
                return std::ranges::find(kDocumentSigningPurposes, oid) !=
                       std::end(kDocumentSigningPurposes);
            });
        if (!purpose) return plain_message(kExtendedKeyUsageFinding);
    }
    if (!certificate.unknown_critical_extensions.empty()) {
        std::string joined;
        for (const std::string& oid : certificate.unknown_critical_extensions) {
            if (!joined.empty()) joined.append(", ");
            joined.append(oid);
        }
        return message_with_argument(kCriticalExtensionsFinding,
                                     argument::Value{std::move(joined)});
    }
    return std::nullopt;
}

std::optional<std::string> usage_problem_clause(const Certificate& certificate) {
    const auto finding = check_signer_certificate_usage(certificate);
    if (!finding) return std::nullopt;
    constexpr std::string_view kSubject = "The signer's certificate ";
    std::string_view text = finding->text;
    // A finding worded differently is passed on whole.
    if (!text.starts_with(kSubject)) return finding->text;
    text.remove_prefix(kSubject.size());
    if (text.ends_with('.')) text.remove_suffix(1);
    return "it " + std::string(text);
}

}  // namespace ts::sign
