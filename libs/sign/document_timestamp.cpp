/*
 * Judges a document timestamp and writes the verdict, times and messages into a signature record.
 * The checks run from the byte range to the token, the digest of the covered bytes, the changes
 * made afterwards and last the authority's trust. A failure in the early steps returns at once,
 * and the trust step is reached only by a record not yet marked Invalid, because that step
 * overwrites the status.
 */
#include "sign/document_timestamp.hpp"

#include <algorithm>
#include <array>

#include "sign/certificate_chain.hpp"
#include "sign/certificate_texts.hpp"
#include "sign/signature_fields.hpp"
#include "sign/timestamp.hpp"
#include "sign/validation_cache.hpp"

namespace ts::sign {

namespace {

constexpr std::string_view kUntrusted =
    "The timestamp token is valid, but the timestamp authority is not in your list of trusted "
    "certificates.";

}  // namespace

// A match at any link is enough, so trusting an intermediate certificate works as well as trusting
// the root. Certificates are compared by their complete DER, not by name or key. An empty chain or
// an empty trusted list gives false.
bool chain_reaches_trusted(const Certificate& certificate, std::span<const Certificate> candidates,
                           const UtcDateTime& time, std::span<const Certificate> trusted) {
    const IssuerChain chain = verify_issuer_chain(certificate, candidates, time);
    return !chain.chain.empty() && !trusted.empty() &&
           std::ranges::any_of(chain.chain, [&](const Certificate& link) {
               return std::ranges::any_of(trusted,
                                          [&](const Certificate& t) { return t.der == link.der; });
           });
}

void verify_document_timestamps(const ValidationInputs& inputs, const cos::Dictionary& dictionary,
                                SignatureInfo& record) {
    // This time is text from the dictionary, merely claimed by the file; the time the checks below
    // rely on is the token's gen_time.
    record.signing_time_text = dict_text_value(inputs.document, dictionary, "M");
    static constexpr std::array<std::string_view, 4> kFaults = {
        "The timestamp has no valid byte range.",
        "The timestamp's byte range does not match the file.",
        "The timestamp's byte range does not exclude exactly its contents.",
        "The timestamp contents are not hexadecimal."};
    auto range = read_record_range(inputs, dictionary, record, kFaults);
    if (!range) return;

    const SignResult<TimestampToken> token = verify_timestamp_token(range->contents);
    if (!token) {
        mark_failed(record, message_with_argument("The timestamp token could not be read ({}).",
                                                  argument::Detail{token.error().message()}));
        return;
    }
    // Set before the digest is compared, so a timestamp that then fails still shows its algorithm
    // and time.
    record.digest = token->imprint_algorithm;
    record.trusted_time = token->gen_time;
    record.algorithm =
        "RFC 3161 timestamp (" + std::string(digest_algorithm_name(token->imprint_algorithm)) + ")";
    const std::optional<ByteBuffer> digest =
        cached_range_digest(inputs.cache, token->imprint_algorithm, inputs.file, range->b,
                            range->c, range->e, inputs.file_owner);
    // A stopped check's records are dropped.
    if (!digest) return;
    // The token vouches for its imprint alone; this comparison is what ties it to the bytes of
    // this file.
    if (*digest != token->imprint) {
        mark_failed(record, plain_message("The document has been altered or corrupted since the "
                                          "timestamp was applied."));
        return;
    }
    const std::optional<Certificate> authority = signer_certificate(range->contents);
    if (authority) {
        record.signed_by = certificate_common_name(authority->subject);
        record.signer_cert = copy_certificate(*authority);
        // Validity is tested at the time of stamping, not today, so a certificate that has expired
        // since then does not count against the timestamp.
        if (!valid_at(*authority, token->gen_time)) {
            record.status = SignatureStatus::Unknown;
            record.messages.push_back(
                plain_message("The timestamp authority's certificate was not valid at the time of "
                              "timestamping."));
        }
    }

    // White space added after the covered part is not treated as a change.
    if (only_white_space_after(inputs.file, record.signed_length)) {
        record.changes = {};
        record.messages.push_back(
            plain_message("This document has not been modified since this timestamp was applied."));
    } else {
        record.changes = changes_since(inputs, record.signed_length, false, 2);
        const std::vector<std::string_view> items = change_items(record.changes);
        // Permitted changes leave the status alone and add a message; any other verdict fails the
        // record.
        if (record.changes.kind == ChangeVerdict::Kind::Permitted) {
            record.messages.push_back(message_with_argument(
                "The document has been modified since this timestamp was applied, but the changes "
                "are permitted ({}).",
                argument::Items{items}));
        } else {
            mark_failed(record, message_with_argument("The document has been altered since this "
                                                      "timestamp was applied in ways it does not "
                                                      "permit ({}).",
                                                      argument::Items{items}));
        }
    }
    // Without this return, a trusted authority would turn an altered document's status back to
    // Valid or Unknown below.
    if (record.status == SignatureStatus::Invalid) return;

    // The trusted certificates join those carried by the token, so a chain can still be built when
    // the token leaves out an issuer the user trusts.
    std::vector<Certificate> candidates = signature_certificates(range->contents);
    candidates.insert(candidates.end(), inputs.trusted.begin(), inputs.trusted.end());
    if (!authority) {
        record.status = SignatureStatus::Unknown;
        record.messages.push_back(plain_message(kUntrusted));
        return;
    }
    // Tested again because the status set earlier is replaced here. If validity is the sole
    // problem, its message has already been added, so the branch below adds one only for missing
    // trust.
    const bool valid = valid_at(*authority, token->gen_time);
    const bool reaches =
        chain_reaches_trusted(*authority, candidates, token->gen_time, inputs.trusted);
    if (valid && reaches) {
        record.status = SignatureStatus::Valid;
        record.messages.push_back(
            plain_message("The timestamp token is valid and its authority is "
                          "trusted."));
    } else {
        record.status = SignatureStatus::Unknown;
        if (!reaches) record.messages.push_back(plain_message(kUntrusted));
    }
}

}  // namespace ts::sign
