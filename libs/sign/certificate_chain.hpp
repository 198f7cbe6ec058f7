#pragma once
// Which certificate signed which, the issuer chain above a signer, and
// whether a signer's certificate is meant for signing documents. Trust is
// decided by the callers.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sign/certificate.hpp"
#include "sign/validation_message.hpp"

namespace ts::sign {

inline constexpr std::string_view kNotACaVerdict =
    "The certificate of {} is not a CA certificate that may issue certificates, so it is not used "
    "to vouch for {}.";
inline constexpr std::string_view kPathLengthVerdict =
    "The certificate of {} does not allow this many CA certificates below it (path length), so it "
    "is not used to vouch for {}.";
inline constexpr std::string_view kValidityVerdict =
    "The certificate of {} was not valid at the time of signing, so it is not used to vouch for "
    "{}.";
inline constexpr std::string_view kKeyUsageFinding =
    "The signer's certificate does not allow digital signatures (its key usage has neither digital "
    "signature nor non-repudiation).";
inline constexpr std::string_view kExtendedKeyUsageFinding =
    "The signer's certificate is not issued for signing documents (its extended key usage has no "
    "document-signing purpose).";
inline constexpr std::string_view kCriticalExtensionsFinding =
    "The signer's certificate has critical extensions Tessolan does not recognize ({}).";

inline constexpr std::size_t kMaxChainLength = 10;
// A signature may carry thousands of certificates named like the issuer,
// each costing a verification; the walk gives up after this many failures.
inline constexpr std::size_t kMaxFailedIssuerChecks = 64;

struct IssuerChain {
    // The signer first, then each accepted issuer; references into the
    // caller's certificates.
    std::vector<std::reference_wrapper<const Certificate>> chain;
    // Why the last candidate looked at was refused.
    std::optional<ValidationMessage> verdict;
};

// Both ends included.
bool valid_at(const Certificate& certificate, const UtcDateTime& time);
// Names are not compared; every failure is false.
bool certificate_signed_by(const Certificate& certificate, const Certificate& issuer);
IssuerChain verify_issuer_chain(const Certificate& signer, std::span<const Certificate> candidates,
                                std::optional<UtcDateTime> signing_time);
std::optional<ValidationMessage> check_signer_certificate_usage(const Certificate& certificate);
// The usage finding as a clause about the certificate ("it does not ...").
std::optional<std::string> usage_problem_clause(const Certificate& certificate);

}  // namespace ts::sign
