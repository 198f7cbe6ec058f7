/*
 * Judges a PDF signature and writes the outcome into a SignatureInfo as a status and a list of
 * messages. check_signature_dictionary reads the byte range, parses the CMS data, compares digests
 * and verifies the signature value, and returns as soon as one of these fails. If they hold,
 * check_signature goes on to the chain, revocation data, later changes and times; there a problem
 * doesn't end the run, so the record collects the findings of all steps in order. Range digests,
 * signed versions and change verdicts go through inputs.cache so that they can be reused.
 */
#include "sign/signature_checks.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <unordered_map>

#include "cos/parser.hpp"
#include "cos/stream.hpp"
#include "sign/certificate_chain.hpp"
#include "sign/certificate_texts.hpp"
#include "sign/changes_since_signing.hpp"
#include "sign/cms_signed_data.hpp"
#include "sign/crl.hpp"
#include "sign/ocsp_response.hpp"
#include "sign/signing_dates.hpp"
#include "sign/timestamp.hpp"

namespace ts::sign {

namespace {

// append_notes passes on a note only if its text equals an entry here, so a new kind of note stays
// invisible until it is added and the array size raised.
constexpr std::array<std::string_view, 9> kNotes = {
    kCmsBerNote,    kCmsSegmentedContentNote,   kSha1Note,
    kRipemd160Note, kDifferentHashNote,         kEcdsaNotCanonicalNote,
    kEcdsaRawNote,  kDigestInfoWithoutNullNote, kRsaLengthNote};

constexpr std::string_view kAltered =
    "The document has been altered or corrupted since the signature was applied.";

ValidationMessage detail_message(std::string_view text, const SignError& error) {
    return message_with_argument(text, argument::Detail{error.message()});
}

// A signature may leave out its upper issuers; the chain can then still be completed from the
// trusted list. Carried certificates come first, and one in both lists appears twice.
std::vector<Certificate> candidates_of(std::span<const Certificate> carried,
                                       std::span<const Certificate> trusted) {
    std::vector<Certificate> candidates(carried.begin(), carried.end());
    candidates.insert(candidates.end(), trusted.begin(), trusted.end());
    return candidates;
}

// Any link will do, not just the root: trusting the signer's own certificate or an intermediate
// one is enough. The whole DER bytes must match, so a renewed certificate with the same name and
// key doesn't count.
bool chain_holds_trusted(const IssuerChain& chain, std::span<const Certificate> trusted) {
    return !trusted.empty() && std::ranges::any_of(chain.chain, [&](const Certificate& link) {
        return std::ranges::any_of(trusted,
                                   [&](const Certificate& t) { return t.der == link.der; });
    });
}

// The document security store's dictionary, when the catalog has one.
std::optional<cos::Dictionary> security_store(const cos::Document& document) {
    // Each step may be missing or of the wrong type. All such cases end as no store, which makes
    // the caller skip the revocation step without a message.
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return std::nullopt;
    const cos::SharedObject catalog = cos::get_object(document, root->number);
    const cos::Dictionary* catalog_dict = catalog->as_dict();
    if (!catalog_dict) return std::nullopt;
    const cos::Object* dss = cos::dict_get(*catalog_dict, "DSS");
    if (!dss) return std::nullopt;
    const cos::SharedObject value = cos::resolve_object(document, *dss);
    // Returned as a copy, because the pointer is only good while the object it points into is
    // held.
    if (const auto* dict = value->as_dict()) return *dict;
    return std::nullopt;
}

// Step D4: revoked (with the sources read and the time), or whether any
// source said good.
struct RevocationFinding {
    std::optional<std::string> revoked;
    bool good = false;
};

// The answer of each distinct stream, read once: the same stream listed
// again answers the same.
template <class Read>
std::optional<RevocationStatus> answer_of(
    std::unordered_map<const cos::Bytes*, std::optional<RevocationStatus>>& answers,
    const std::shared_ptr<const cos::Bytes>& data, const Read& read) {
    // The key is the buffer's address, which works because dss_stream_data hands out the same
    // buffer for the same object number. A stream that couldn't be parsed keeps its empty answer
    // and isn't tried again.
    auto [slot, added] = answers.try_emplace(data.get());
    if (added) slot->second = read(*data);
    return slot->second;
}

// The first source that says revoked ends the search. A good answer doesn't, because a later
// source may still report a revocation.
RevocationFinding revocation_finding(const ValidationInputs& inputs, const cos::Dictionary& dss,
                                     const Certificate& certificate, const Certificate& issuer,
                                     const UtcDateTime& moment) {
    RevocationFinding finding;
    std::vector<std::string> labels;
    std::unordered_map<const cos::Bytes*, std::optional<RevocationStatus>> answers;
    // True once a source says revoked.
    const auto take = [&](const std::optional<RevocationStatus>& status, const char* label) {
        if (!status) return false;
        // Each source that answers leaves a label, even one whose status is neither good nor
        // revoked. If a CRL says good and an OCSP response then says revoked, the text reads like
        // "CRL, OCSP, 2024.01.31 23:59:59 UTC".
        labels.emplace_back(label);
        if (status->kind == RevocationStatus::Kind::Revoked) {
            finding.revoked = fmt::format("{}, {}", fmt::join(labels, ", "),
                                          validation_time_text(*status->revocation_time));
            return true;
        }
        finding.good = finding.good || status->kind == RevocationStatus::Kind::Good;
        return false;
    };
    for (const auto& data : inputs.revocation.dss_stream_data(dss, inputs.document, "CRLs")) {
        const auto status = answer_of(answers, data, [&](const cos::Bytes& bytes) {
            const auto crl = parse_crl(bytes);
            // Data that can't be parsed counts as no answer: it adds no label and doesn't fail the
            // signature.
            return crl ? std::optional(crl_revocation_status(*crl, certificate, issuer, moment))
                       : std::nullopt;
        });
        if (take(status, "CRL")) return finding;
    }
    // The answers are keyed by buffer alone, so a stream listed under both CRLs and OCSPs would
    // otherwise get its CRL answer back and not be read as an OCSP response.
    answers.clear();
    for (const auto& data : inputs.revocation.dss_stream_data(dss, inputs.document, "OCSPs")) {
        const auto status = answer_of(answers, data, [&](const cos::Bytes& bytes) {
            const auto response = parse_ocsp_response(bytes);
            return response ? std::optional(
                                  ocsp_revocation_status(*response, certificate, issuer, moment))
                            : std::nullopt;
        });
        if (take(status, "OCSP")) return finding;
    }
    return finding;
}

ChangeVerdict changes_after(const ValidationInputs& inputs, const SignatureInfo& record) {
    // The cheap test comes first: with only white space behind the signed bytes there is nothing
    // to compare, and the signed version needn't be opened.
    if (only_white_space_after(inputs.file, record.signed_length)) return {};
    return changes_since(inputs, record.signed_length, record.certification, record.mdp_permission);
}

}  // namespace

// decoded_ and handed_out_ outlive the call, so the CRLs and OCSPs of all signatures checked with
// this object draw on one budget. A stream counts each time it is returned, even when it was
// decoded before.
std::vector<std::shared_ptr<const cos::Bytes>> RevocationData::dss_stream_data(
    const cos::Dictionary& dss, const cos::Document& document, std::string_view key) {
    std::vector<std::shared_ptr<const cos::Bytes>> found;
    const cos::Object* value = cos::dict_get(dss, key);
    if (!value) return found;
    const cos::SharedObject array = cos::resolve_object(document, *value);
    const auto* elements = array->as_array();
    if (!elements) return found;
    for (const cos::Object& element : *elements) {
        // PDF streams are always indirect objects, so an element that isn't a reference can't be
        // one.
        const auto* reference = element.as_ref();
        if (!reference) continue;
        // The slot is made before decoding, so an object that isn't a stream or can't be decoded
        // leaves a null pointer and is skipped at once the next time.
        auto [slot, added] = decoded_.try_emplace(reference->number);
        if (added) {
            const cos::SharedObject stream = cos::get_object(document, reference->number);
            if (const auto* s = stream->as_stream()) {
                if (auto bytes = cos::decode_stream(*s, kMaxRevocationStream)) {
                    slot->second = std::make_shared<const cos::Bytes>(std::move(*bytes));
                }
            }
        }
        if (!slot->second) continue;
        // A total equal to the budget is still allowed. The first stream beyond it ends the list,
        // so smaller ones after it are left out too.
        if (handed_out_ + slot->second->size() > kRevocationBudget) break;
        handed_out_ += slot->second->size();
        found.push_back(slot->second);
    }
    return found;
}

// Callers have to return themselves. If check_signature ran afterwards, it could replace the
// status, as it looks only at its own flags.
void mark_failed(SignatureInfo& record, ValidationMessage message) {
    record.status = SignatureStatus::Invalid;
    record.messages.push_back(std::move(message));
}

// Unknown and not Invalid, because a format that can't be checked says nothing about whether the
// document was changed.
void mark_unsupported(SignatureInfo& record, const std::string& detail) {
    record.status = SignatureStatus::Unknown;
    record.messages.push_back(message_with_argument("Tessolan can't check this signature yet: {}.",
                                                    argument::Detail{detail}));
}

void append_notes(std::vector<ValidationMessage>& messages, const ReadingNotes& notes) {
    for (const std::string& note : notes) {
        const auto known = std::ranges::find(kNotes, std::string_view(note));
        if (known != kNotes.end()) messages.push_back(plain_message(*known));
    }
}

// Validity and chain are both judged at the token's own time, so an authority whose certificate
// has expired since then can still count.
bool timestamp_authority_trusted(const UtcDateTime& time, std::span<const Certificate> candidates,
                                 std::span<const Certificate> trusted,
                                 const Certificate& authority) {
    if (!valid_at(authority, time)) return false;
    const IssuerChain chain = verify_issuer_chain(authority, candidates, time);
    return chain_holds_trusted(chain, trusted);
}

Certificate copy_certificate(const Certificate& certificate) { return certificate; }

// The views point into kChangeClasses and not into the verdict's strings, so they stay valid after
// the verdict is destroyed. A class missing from the table is dropped.
std::vector<std::string_view> change_items(const ChangeVerdict& verdict) {
    std::vector<std::string_view> items;
    for (const std::string& change : verdict.classes) {
        const auto known = std::ranges::find(kChangeClasses, std::string_view(change));
        if (known != kChangeClasses.end()) items.push_back(*known);
    }
    return items;
}

// Nothing is converted: the value has to be in UTC already.
std::string validation_time_text(const UtcDateTime& t) {
    return fmt::format("{:04}.{:02}.{:02} {:02}:{:02}:{:02} UTC", t.year, t.month, t.day, t.hour,
                       t.minute, t.second);
}

bool only_white_space_after(ByteView file, std::uint64_t length) {
    // Also keeps the offset given to subspan within the file. For 1000 bytes and a length of 998,
    // only the last two bytes are looked at, and a closing CR LF gives true.
    if (length >= file.size()) return true;
    return std::ranges::all_of(file.subspan(static_cast<std::size_t>(length)),
                               [](std::uint8_t b) { return cos::is_pdf_whitespace(b); });
}

ChangeVerdict changes_since(const ValidationInputs& inputs, std::uint64_t signed_length,
                            bool certifying, std::uint8_t level) {
    // The key holds certifying and level besides the length, because the same changes can be
    // permitted under one level and forbidden under another. The lambda captures the parameters by
    // reference, so it must run before this call returns.
    return cached_change_verdict(
        inputs.cache, inputs.document, inputs.file, {signed_length, certifying, level}, [&] {
            std::optional<cos::Document> signed_version = cached_signed_version(
                inputs.cache, inputs.document, inputs.file, signed_length, inputs.file_owner);
            if (!signed_version) {
                return classify_changes_since_signing(inputs.document, std::nullopt, certifying,
                                                      level);
            }
            // Read through the document itself, whose bounded cache mostly
            // holds the pages already: placing the fields has read them.
            if (!inputs.current_tree) inputs.current_tree = current_page_tree(inputs.document);
            const std::shared_ptr<const SignedVersionFacts> facts =
                cached_signed_version_facts(inputs.cache, *signed_version, signed_length);
            return classify_changes_since_signing(inputs.document, *inputs.current_tree,
                                                  *signed_version, *facts, certifying, level);
        });
}

std::optional<SignedRange> read_record_range(const ValidationInputs& inputs,
                                             const cos::Dictionary& dictionary,
                                             SignatureInfo& record,
                                             const std::array<std::string_view, 4>& faults) {
    auto range = read_signed_range(inputs.document, dictionary, inputs.file);
    if (!range) {
        // The error's number picks the text, so faults must list its four texts in the order of
        // the error's values.
        mark_failed(record, plain_message(faults[static_cast<std::size_t>(range.error())]));
        return std::nullopt;
    }
    // changes_after later compares from this offset, so it has to be stored before check_signature
    // runs.
    record.signed_length = range->e;
    const auto signed_version = cached_signed_version(inputs.cache, inputs.document, inputs.file,
                                                      range->e, inputs.file_owner);
    // An incremental update adds a cross-reference section, so their number in the signed version
    // tells which revision was signed: three sections give 3. Zero sections, or a version that
    // can't be opened, give 1.
    record.revision =
        signed_version ? std::max<std::uint64_t>(1, signed_version->xref_sections->size()) : 1;
    return std::move(*range);
}

void check_signature_dictionary(const ValidationInputs& inputs, const cos::Dictionary& dictionary,
                                SignatureInfo& record) {
    // A. Byte range and contents.
    static constexpr std::array<std::string_view, 4> kFaults = {
        "The signature has no valid byte range.",
        "The signature's byte range does not match the file.",
        "The signature's byte range does not exclude exactly its contents.",
        "The signature contents are not hexadecimal."};
    auto range = read_record_range(inputs, dictionary, record, kFaults);
    if (!range) return;

    // B. The legacy format.
    if (record.subfilter == "adbe.x509.rsa_sha1") {
        // In this format the contents hold a bare signature value without CMS around it, so the
        // rest of the function doesn't apply.
        check_signer_and_value(inputs, dictionary, record, *range);
        return;
    }

    // C. The CMS signature.
    SignResult<SignedData> cms = parse_signed_data(range->contents);
    if (!cms) {
        if (cms.error().kind() == SignError::Kind::Unsupported) {
            mark_unsupported(record, cms.error().detail());
        } else {
            mark_failed(record,
                        detail_message("The signature could not be read ({}).", cms.error()));
        }
        return;
    }
    const SignerInfo& signer = cms->signer;
    append_notes(record.messages, cms->notes);
    // Set by presence alone, before the token is verified, so the closing message about an
    // embedded timestamp appears even for a token that fails.
    record.has_timestamp_token = signer.has_timestamp_attribute;
    record.digest = signer.digest_algorithm;

    // Filled only for a token that verifies and covers this signature but whose authority isn't
    // trusted. No outcome of the token check sets the status; without a trusted time the signer's
    // claimed time is used.
    std::optional<UtcDateTime> unverified_time;
    if (signer.timestamp_token) {
        const SignResult<TimestampToken> token = verify_timestamp_token(*signer.timestamp_token);
        if (!token) {
            record.messages.push_back(detail_message(
                "The signature's timestamp token could not be verified ({}).", token.error()));
        } else if (compute_digest(token->imprint_algorithm, {ByteView(signer.signature)}) !=
                   token->imprint) {
            // A timestamp made over other data proves nothing about when this signature existed,
            // so its time is ignored altogether.
            record.messages.push_back(plain_message(
                "The signature's timestamp token does not cover the signature value."));
        } else {
            const std::optional<Certificate> authority =
                signer_certificate(*signer.timestamp_token);
            const std::vector<Certificate> candidates =
                candidates_of(signature_certificates(*signer.timestamp_token), inputs.trusted);
            if (authority && timestamp_authority_trusted(token->gen_time, candidates,
                                                         inputs.trusted, *authority)) {
                record.trusted_time = token->gen_time;
            } else {
                unverified_time = token->gen_time;
            }
        }
    }

    ByteBuffer document_digest;
    if (cms->content) {
        // With embedded content the CMS signs the SHA-1 of the byte range instead of the range
        // itself. SHA-1 is used here whatever the signer's own digest algorithm is.
        const std::optional<ByteBuffer> sha1 =
            cached_range_digest(inputs.cache, DigestAlgorithm::Sha1, inputs.file, range->b,
                                range->c, range->e, inputs.file_owner);
        // A stopped check's records are dropped.
        if (!sha1) return;
        if (*sha1 != *cms->content) {
            mark_failed(record, plain_message(kAltered));
            return;
        }
        // The second stage: messageDigest covers the embedded content. With SHA-256 as the
        // signer's algorithm this is the SHA-256 of the 20 SHA-1 bytes.
        document_digest = compute_digest(signer.digest_algorithm, {ByteView(*cms->content)});
    } else {
        std::optional<ByteBuffer> digest =
            cached_range_digest(inputs.cache, signer.digest_algorithm, inputs.file, range->b,
                                range->c, range->e, inputs.file_owner);
        if (!digest) return;
        document_digest = std::move(*digest);
    }
    // Signed attributes without a messageDigest bind nothing of the document.
    if (signer.signed_attributes && !signer.message_digest) {
        mark_failed(record, detail_message("The signature could not be read ({}).",
                                           cms_error("messageDigest")));
        return;
    }
    // When there is no messageDigest to compare, the document is bound only through
    // document_digest, which verify_signer_signature takes below.
    if (signer.message_digest && *signer.message_digest != document_digest) {
        mark_failed(record, plain_message(kAltered));
        return;
    }
    const Certificate* certificate = find_signer_certificate(*cms);
    if (!certificate) {
        mark_failed(record, plain_message("The signer's certificate is not in the signature."));
        return;
    }
    DigestAlgorithm named = signature_hash(signer.signature_algorithm);
    // Some signature algorithms, such as plain rsaEncryption, don't name a hash, so the digest
    // algorithm stands in. This affects only the displayed name.
    if (named == DigestAlgorithm::None) named = signer.digest_algorithm;
    record.algorithm = key_algorithm_name(certificate->public_key) + " with " +
                       std::string(named == DigestAlgorithm::None ? "unknown digest"
                                                                  : digest_algorithm_name(named));
    record.signed_by = certificate_common_name(certificate->subject);

    ReadingNotes notes;
    const SignResult<bool> verified =
        verify_signer_signature(signer, *certificate, document_digest, notes);
    // Stored before the result is looked at, like the algorithm and name above, so a record that
    // fails here still tells whose certificate it carries.
    record.signer_cert = copy_certificate(*certificate);
    if (!verified) {
        if (verified.error().kind() == SignError::Kind::Unsupported) {
            mark_unsupported(record, verified.error().detail());
        } else {
            mark_failed(record, detail_message("The signature could not be checked ({}).",
                                               verified.error()));
        }
        return;
    }
    // An error above means that the value couldn't be checked; false means that it was checked and
    // doesn't match. Testing verified alone would take false for success.
    if (!*verified) {
        mark_failed(record, plain_message("The signature value does not match the signer's "
                                          "certificate: the signature is corrupt."));
        return;
    }
    append_notes(record.messages, notes);
    check_signature(inputs, record, *certificate, cms->certificates, signer.signing_time,
                    unverified_time);
}

// The record must already hold signed_length, certification, mdp_permission and, if a timestamp
// was trusted, trusted_time. The flags revoked and forbidden carry the bad findings to step 8.
void check_signature(const ValidationInputs& inputs, SignatureInfo& record,
                     const Certificate& signer, std::span<const Certificate> carried,
                     std::optional<UtcDateTime> signing_time_attribute,
                     std::optional<UtcDateTime> unverified_timestamp_time) {
    // 1. Times.
    if (signing_time_attribute) {
        record.signing_time = signing_time_attribute;
    } else if (record.signing_time_text) {
        record.signing_time = parse_pdf_date(*record.signing_time_text);
    }
    // Empty when neither time is known. The chain is then verified without a date and the
    // revocation step is skipped, since it needs a moment to judge by.
    const std::optional<UtcDateTime> validation_time =
        record.trusted_time ? record.trusted_time : record.signing_time;

    // 2, 3. Chain and trust.
    const std::vector<Certificate> candidates = candidates_of(carried, inputs.trusted);
    const IssuerChain chain = verify_issuer_chain(signer, candidates, validation_time);
    record.chain.clear();
    for (const Certificate& link : chain.chain) record.chain.push_back(copy_certificate(link));
    record.signer_cert = copy_certificate(signer);
    const bool trusted = chain_holds_trusted(chain, inputs.trusted);
    // A chain problem is reported only if no link is trusted. With a trusted link it no longer
    // matters for the verdict, for instance when the root above a trusted intermediate is missing.
    if (!trusted && chain.verdict) record.messages.push_back(*chain.verdict);

    // 4. Revocation data of the security store.
    bool revoked = false;
    if (!record.chain.empty() && validation_time) {
        if (const std::optional<cos::Dictionary> dss = security_store(inputs.document)) {
            const Certificate& checked = record.chain.front();
            // The next link up is the issuer. In a chain of one, the certificate stands in as its
            // own issuer, which fits a self-signed one.
            const Certificate& issuer = record.chain.size() > 1 ? record.chain[1] : checked;
            const RevocationFinding finding =
                revocation_finding(inputs, *dss, checked, issuer, *validation_time);
            if (finding.revoked) {
                revoked = true;
                record.status = SignatureStatus::Invalid;
                record.messages.push_back(
                    message_with_argument("The signer's certificate has been revoked ({}).",
                                          argument::Value{*finding.revoked}));
            } else if (finding.good) {
                record.messages.push_back(
                    plain_message("The document's embedded revocation information shows that the "
                                  "signer's certificate has not been revoked."));
            }
        }
    }

    // 5. Changes after signing.
    record.changes = changes_after(inputs, record);
    // Kept apart from the status so that step 8 doesn't replace Invalid. Permitted changes leave
    // it false, and such a signature can still be Valid.
    bool forbidden = false;
    switch (record.changes.kind) {
        case ChangeVerdict::Kind::NotPermitted:
            forbidden = true;
            record.status = SignatureStatus::Invalid;
            record.messages.push_back(message_with_argument(
                "The document has been altered since this signature was applied in ways it does "
                "not permit ({}).",
                argument::Items{change_items(record.changes)}));
            break;
        case ChangeVerdict::Kind::Permitted:
            record.messages.push_back(message_with_argument(
                "The document has been modified since this signature was applied, but the changes "
                "are permitted ({}).",
                argument::Items{change_items(record.changes)}));
            break;
        case ChangeVerdict::Kind::NotModified:
            record.messages.push_back(
                plain_message("This document has not been modified since this signature was "
                              "applied."));
            break;
    }

    // 6, 7. Validity at signing time and usage.
    bool doubtful = false;
    const std::optional<UtcDateTime> claimed =
        record.trusted_time ? record.trusted_time : record.signing_time;
    // Without a known time this test is skipped and casts no doubt.
    if (claimed && !valid_at(signer, *claimed)) {
        doubtful = true;
        record.messages.push_back(
            plain_message("The signer's certificate was not valid at the time of signing."));
    }
    if (std::optional<ValidationMessage> usage = check_signer_certificate_usage(signer)) {
        doubtful = true;
        record.messages.push_back(std::move(*usage));
    }

    // 8. Identity.
    record.messages.push_back(plain_message(
        trusted ? "The signer's identity is valid."
                : "The signer's identity is unknown because it has not been included in your list "
                  "of trusted certificates and none of its parent certificates are trusted "
                  "certificates."));
    // Valid needs a trusted link and no doubt. A trusted signer whose certificate had expired at
    // signing gets Unknown, as does an untrusted one with nothing else wrong. A revoked
    // certificate or a forbidden change keeps the Invalid set above, trusted or not.
    if (!revoked && !forbidden) {
        record.status = trusted && !doubtful ? SignatureStatus::Valid : SignatureStatus::Unknown;
    }

    // 9. Time source.
    record.messages.push_back(plain_message(
        record.has_timestamp_token ? "The signature includes an embedded timestamp."
                                   : "Signing time is from the clock on the signer's computer."));
    // check_signature_dictionary sets at most one of the two times. If the token failed to verify,
    // neither is set, and the reason is already among the messages.
    if (record.trusted_time) {
        record.messages.push_back(message_with_argument(
            "The embedded timestamp token is valid and its authority is trusted; trusted time is "
            "{}.",
            argument::Value{validation_time_text(*record.trusted_time)}));
    } else if (unverified_timestamp_time) {
        record.messages.push_back(message_with_argument(
            "The signature carries an unverified timestamp ({}): the timestamp authority is not in "
            "your list of trusted certificates, so the signing time claimed by the signer is used "
            "instead.",
            argument::Value{validation_time_text(*unverified_timestamp_time)}));
    }
}

}  // namespace ts::sign
