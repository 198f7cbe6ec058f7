/*
 * Reads a DER-encoded OCSP response and tells what it says of one certificate at one moment.
 * Parsing unwraps the nested layers from the outside in and copies out the signed bytes, the
 * signature, the responder's name and the single answers, but verifies no signature. The judging
 * step does that: it finds the responder, ties it to the issuer, verifies the signature and only
 * then picks an answer. Malformed input is an error when parsing, while in judging whatever cannot
 * be established gives the unknown status.
 */
#include "sign/ocsp_response.hpp"

#include <fmt/format.h>

#include "sign/certificate_chain.hpp"
#include "sign/signature_value.hpp"

namespace ts::sign {

namespace {

constexpr std::string_view kBasicResponseOid = "1.3.6.1.5.5.7.48.1.1";
constexpr std::string_view kOcspSigningOid = "1.3.6.1.5.5.7.3.9";

// Passes an error on between results of different value types. Call it only on a result that holds
// an error, as error() must not be called on one with a value.
template <class T>
std::unexpected<SignError> ocsp_fail(const SignResult<T>& result) {
    return std::unexpected(result.error());
}

// Accepts non-negative values that fit 64 bits. A set top bit in the first byte would mean a
// negative number, so large values carry a zero byte in front, which is why nine bytes pass only
// when the first is zero.
SignResult<std::uint64_t> read_response_status(const DerElement& element) {
    const ByteView content = element.content;
    if (element.tag != 0x0A || content.empty() || content.size() > 9 || (content[0] & 0x80) != 0 ||
        (content.size() == 9 && content[0] != 0)) {
        return std::unexpected(malformed("OCSPResponse: responseStatus is not a small ENUMERATED"));
    }
    std::uint64_t value = 0;
    // Most significant byte first: 01 00 gives (1 << 8) | 0 = 256. With nine bytes the leading
    // zero is what gets shifted out, so no set bit is lost.
    for (std::uint8_t b : content) value = (value << 8) | b;
    return value;
}

// The single element an explicit tag or an OCTET STRING wraps.
SignResult<DerElement> only_child(const DerElement& element, std::string_view phrase) {
    SignResult<std::vector<DerElement>> children = der_children(element);
    if (!children) return ocsp_fail(children);
    if (children->size() != 1) return std::unexpected(revocation_error(phrase));
    return (*children)[0];
}

// Reads by position: the certificate's identity, its status, the time of this update, then an
// optional next update. Elements after those are not looked at.
SignResult<SingleOcspResponse> read_single_response(const DerElement& element) {
    SignResult<std::vector<DerElement>> parts = der_children(element);
    if (!parts) return ocsp_fail(parts);
    if (parts->empty()) return std::unexpected(revocation_error("SingleResponse"));
    SignResult<std::vector<DerElement>> cert_id = der_children((*parts)[0]);
    if (!cert_id) return ocsp_fail(cert_id);
    // The four parts are the hash algorithm, the hash of the issuer's name, the hash of the
    // issuer's key and the serial number.
    if (cert_id->size() != 4) return std::unexpected(revocation_error("CertID"));
    SignResult<std::vector<DerElement>> hash = der_children((*cert_id)[0]);
    if (!hash) return ocsp_fail(hash);
    if (hash->empty()) return std::unexpected(revocation_error("CertID"));
    // Only the algorithm's identifier is read; parameters after it have no effect.
    SignResult<std::string> hash_oid = read_oid((*hash)[0]);
    if (!hash_oid) return ocsp_fail(hash_oid);

    SingleOcspResponse single;
    single.hash_algorithm = digest_algorithm_from_oid(*hash_oid);
    if (single.hash_algorithm == DigestAlgorithm::None) {
        // The error goes up through read_response_data, so one entry with an unsupported hash
        // rejects the whole response, even if another entry would match.
        return std::unexpected(revocation_error("unsupported CertID hash"));
    }
    const ByteView name_hash = (*cert_id)[1].content;
    const ByteView key_hash = (*cert_id)[2].content;
    // DER puts 00 before a positive integer whose top bit is set, so that C5 is written 00 C5;
    // that byte is no part of the number itself.
    const ByteView serial = without_leading_zero((*cert_id)[3].content);
    single.issuer_name_hash.assign(name_hash.begin(), name_hash.end());
    single.issuer_key_hash.assign(key_hash.begin(), key_hash.end());
    single.serial.assign(serial.begin(), serial.end());

    if (parts->size() < 2) return std::unexpected(revocation_error("certStatus"));
    const DerElement& status = (*parts)[1];
    // The status is told by its context tag. Good and unknown carry no fields, so their tags 0 and
    // 2 are primitive: 0x80 and 0x82. Revoked holds fields, so its tag 1 is constructed: 0x80 +
    // 0x20 + 1 = 0xA1.
    if (status.tag == 0x80) {
        single.status = SingleOcspResponse::Status::Good;
    } else if (status.tag == 0x82) {
        single.status = SingleOcspResponse::Status::Unknown;
    } else if (status.tag == 0xA1) {
        SignResult<std::vector<DerElement>> revoked = der_children(status);
        if (!revoked) return ocsp_fail(revoked);
        if (revoked->empty()) return std::unexpected(revocation_error("certStatus"));
        SignResult<UtcDateTime> time = read_time((*revoked)[0]);
        if (!time) return ocsp_fail(time);
        single.status = SingleOcspResponse::Status::Revoked;
        // Set with every Revoked status and with no other; ocsp_revocation_status dereferences it
        // on the strength of that.
        single.revocation_time = *time;
    } else {
        return std::unexpected(revocation_error("certStatus"));
    }

    if (parts->size() < 3) return std::unexpected(revocation_error("SingleResponse"));
    SignResult<UtcDateTime> this_update = read_time((*parts)[2]);
    if (!this_update) return ocsp_fail(this_update);
    single.this_update = *this_update;
    // Another tag in this place, such as that of extensions, leaves next_update unset and is not
    // an error.
    if (parts->size() > 3 && (*parts)[3].tag == 0xA0) {
        SignResult<DerElement> inner = only_child((*parts)[3], "SingleResponse");
        if (!inner) return ocsp_fail(inner);
        SignResult<UtcDateTime> next_update = read_time(*inner);
        if (!next_update) return ocsp_fail(next_update);
        single.next_update = *next_update;
    }
    return single;
}

// Fills the responder's name and the answers. The true it returns carries no meaning, only an
// error does; after an error `response` may be half filled and must be dropped, as the caller
// does.
SignResult<bool> read_response_data(const DerElement& tbs, OcspResponse& response) {
    SignResult<std::vector<DerElement>> parts = der_children(tbs);
    if (!parts) return ocsp_fail(parts);
    std::size_t at = 0;
    // The version is optional and shifts what follows: with it, the responder, the time and the
    // answers are at 1, 2 and 3, without it at 0, 1 and 2.
    if (!parts->empty() && (*parts)[0].tag == 0xA0) at = 1;
    if (at >= parts->size()) return std::unexpected(revocation_error("ResponseData"));

    const DerElement& responder = (*parts)[at++];
    if (responder.tag == 0xA2) {
        SignResult<DerElement> key = only_child(responder, "responderID");
        if (!key) return ocsp_fail(key);
        SignResult<DerElement> hash = expect_tag(*key, tag::kOctetString, "byKey responderID");
        if (!hash) return ocsp_fail(hash);
        response.responder_id = ResponderByKey{{hash->content.begin(), hash->content.end()}};
    } else if (responder.tag == 0xA1) {
        // The tag is explicit, so its content is the complete encoded name with its own header,
        // the form in which responder_of compares it with a subject.
        response.responder_id =
            ResponderByName{{responder.content.begin(), responder.content.end()}};
    } else {
        return std::unexpected(revocation_error("responderID"));
    }

    if (at >= parts->size()) return std::unexpected(revocation_error("ResponseData"));
    SignResult<UtcDateTime> produced_at = read_time((*parts)[at++]);
    if (!produced_at) return ocsp_fail(produced_at);

    if (at >= parts->size()) return std::unexpected(revocation_error("ResponseData"));
    SignResult<std::vector<DerElement>> singles = der_children((*parts)[at]);
    if (!singles) return ocsp_fail(singles);
    for (const DerElement& element : *singles) {
        SignResult<SingleOcspResponse> single = read_single_response(element);
        if (!single) return ocsp_fail(single);
        response.responses.push_back(std::move(*single));
    }
    return true;
}

// A responder named by key is named by the SHA-1 of its public key, whatever hash the single
// answers use for their certificates.
ByteBuffer sha1_of(ByteView bytes) { return compute_digest(DigestAlgorithm::Sha1, {bytes}); }

bool equal_bytes(ByteView a, ByteView b) { return std::ranges::equal(a, b); }

// A certificate without the extended key usage extension does not pass: the purpose must be listed
// expressly.
bool lists_ocsp_signing(const Certificate& certificate) {
    return certificate.extended_key_usage &&
           std::ranges::find(*certificate.extended_key_usage, kOcspSigningOid) !=
               certificate.extended_key_usage->end();
}

// The issuer itself, or a responder certificate the response carries; none
// when the response names neither.
const Certificate* responder_of(const OcspResponse& response, const Certificate& issuer) {
    // The result points at `issuer` itself or into `response`, so it lives no longer than they do.
    // The issuer is tried first, and the caller tells the two cases apart by address; returning a
    // copy of the issuer would send it through the checks for delegated responders.
    const std::optional<Certificate>& carried = response.responder_certificate;
    if (const auto* by_key = std::get_if<ResponderByKey>(&response.responder_id)) {
        if (equal_bytes(sha1_of(subject_public_key_bytes(issuer)), by_key->key_hash)) {
            return &issuer;
        }
        if (carried && equal_bytes(sha1_of(subject_public_key_bytes(*carried)), by_key->key_hash)) {
            return &*carried;
        }
        return nullptr;
    }
    // The by-key case has returned above, and read_response_data sets one of the two forms or
    // fails, so a parsed response holds a name here.
    const ByteBuffer& name = std::get<ResponderByName>(response.responder_id).name_der;
    if (equal_bytes(name, issuer.subject.der)) return &issuer;
    if (carried && equal_bytes(name, carried->subject.der)) return &*carried;
    return nullptr;
}

// All three parts must agree, hashed with the algorithm the entry itself names. The serial alone
// would not do, since it is unique only within one issuer.
bool names_certificate(const SingleOcspResponse& single, const Certificate& certificate,
                       const Certificate& issuer) {
    return equal_bytes(compute_digest(single.hash_algorithm, {ByteView(certificate.issuer.der)}),
                       single.issuer_name_hash) &&
           equal_bytes(compute_digest(single.hash_algorithm, {subject_public_key_bytes(issuer)}),
                       single.issuer_key_hash) &&
           same_serial(single.serial, certificate.serial);
}

}  // namespace

SignResult<OcspResponse> parse_ocsp_response(ByteView bytes) {
    if (bytes.empty() || bytes.size() > kMaxOcspResponse) {
        return std::unexpected(
            revocation_error("OCSP response is empty or exceeds the 2 MiB limit"));
    }
    SignResult<DerElement> outer = read_der(bytes, false);
    if (!outer) return ocsp_fail(outer);
    SignResult<DerElement> sequence = expect_tag(*outer, tag::kSequence, "OCSPResponse");
    if (!sequence) return ocsp_fail(sequence);
    SignResult<std::vector<DerElement>> parts = der_children(*sequence);
    if (!parts) return ocsp_fail(parts);
    if (parts->empty()) return std::unexpected(revocation_error("missing responseStatus"));
    SignResult<std::uint64_t> status = read_response_status((*parts)[0]);
    if (!status) return ocsp_fail(status);
    // Tested before the number of parts, because an error response has no responseBytes: status 6
    // alone is reported as a responder error with its number, not as a missing element.
    if (*status != 0) {
        return std::unexpected(
            revocation_error(fmt::format("responder reported an error (status {})", *status)));
    }
    if (parts->size() < 2) {
        return std::unexpected(revocation_error("successful response has no responseBytes"));
    }
    SignResult<DerElement> wrapper = expect_tag((*parts)[1], 0xA0, "responseBytes");
    if (!wrapper) return ocsp_fail(wrapper);
    SignResult<DerElement> response_bytes = only_child(*wrapper, "responseBytes");
    if (!response_bytes) return ocsp_fail(response_bytes);
    SignResult<std::vector<DerElement>> typed = der_children(*response_bytes);
    if (!typed) return ocsp_fail(typed);
    if (typed->size() != 2) return std::unexpected(revocation_error("responseBytes"));
    SignResult<std::string> type = read_oid((*typed)[0]);
    if (!type) return ocsp_fail(type);
    if (*type != kBasicResponseOid) {
        return std::unexpected(revocation_error("unsupported response type"));
    }
    // The second element is an OCTET STRING whose content is a DER structure of its own, hence a
    // new read instead of going down the children.
    SignResult<DerElement> basic_outer = read_der((*typed)[1].content, false);
    if (!basic_outer) return ocsp_fail(basic_outer);
    SignResult<DerElement> basic = expect_tag(*basic_outer, tag::kSequence, "BasicOCSPResponse");
    if (!basic) return ocsp_fail(basic);
    SignResult<std::vector<DerElement>> fields = der_children(*basic);
    if (!fields) return ocsp_fail(fields);
    if (fields->size() < 3) return std::unexpected(revocation_error("BasicOCSPResponse"));

    OcspResponse response;
    // The whole encoding is kept, tag and length included, because the signature was made over
    // exactly these bytes; the content alone would not verify.
    const ByteView tbs = (*fields)[0].encoded;
    const ByteView algorithm = (*fields)[1].encoded;
    response.tbs_der.assign(tbs.begin(), tbs.end());
    response.signature_algorithm_der.assign(algorithm.begin(), algorithm.end());
    SignResult<DerElement> signature = expect_tag((*fields)[2], tag::kBitString, "signature");
    if (!signature) return ocsp_fail(signature);
    SignResult<ByteView> signature_bits = read_bit_string(*signature);
    if (!signature_bits) return ocsp_fail(signature_bits);
    response.signature.assign(signature_bits->begin(), signature_bits->end());

    // Certificates are optional, so what cannot be read here is skipped and not an error: a
    // response signed by the issuer needs none. The loops go through the tagged field, the
    // sequence inside it and that sequence's certificates, and the first that parses is kept.
    for (std::size_t i = 3; i < fields->size() && !response.responder_certificate; ++i) {
        if ((*fields)[i].tag != 0xA0) continue;
        SignResult<std::vector<DerElement>> holders = der_children((*fields)[i]);
        if (!holders) continue;
        for (const DerElement& holder : *holders) {
            SignResult<std::vector<DerElement>> certificates = der_children(holder);
            if (!certificates) continue;
            for (const DerElement& element : *certificates) {
                if (element.tag != tag::kSequence) continue;
                SignResult<Certificate> certificate = parse_certificate(element.encoded);
                if (!certificate) continue;
                response.responder_certificate = std::move(*certificate);
                break;
            }
            // The break above leaves only the innermost loop. This one leaves the next, and the
            // condition of the outer loop ends the search.
            if (response.responder_certificate) break;
        }
    }

    SignResult<bool> data = read_response_data((*fields)[0], response);
    if (!data) return ocsp_fail(data);
    return response;
}

RevocationStatus ocsp_revocation_status(const OcspResponse& response,
                                        const Certificate& certificate, const Certificate& issuer,
                                        const UtcDateTime& moment) {
    const Certificate* responder = responder_of(response, issuer);
    if (!responder) return RevocationStatus::unknown();
    // A responder other than the issuer must name the issuer as its own, be signed by it and be
    // marked for OCSP signing. Without this, any certificate carried in the response could vouch
    // for its own answers.
    if (responder != &issuer &&
        (!equal_bytes(responder->issuer.der, issuer.subject.der) ||
         !certificate_signed_by(*responder, issuer) || !lists_ocsp_signing(*responder))) {
        return RevocationStatus::unknown();
    }
    // Done before any answer is looked at, so an unverified response can yield neither good nor
    // revoked.
    if (!verify_tbs_signature(response.tbs_der, response.signature_algorithm_der,
                              response.signature, *responder)) {
        return RevocationStatus::unknown();
    }
    // The first entry that names the certificate decides. If it lies outside its time window the
    // result is unknown, and later entries for the same certificate are not tried.
    const auto single = std::ranges::find_if(response.responses, [&](const auto& s) {
        return names_certificate(s, certificate, issuer);
    });
    if (single == response.responses.end()) return RevocationStatus::unknown();
    if (!within_window(moment, single->this_update, single->next_update)) {
        return RevocationStatus::unknown();
    }
    switch (single->status) {
        case SingleOcspResponse::Status::Good:
            return RevocationStatus::good();
        case SingleOcspResponse::Status::Revoked:
            return RevocationStatus::revoked(*single->revocation_time);
        case SingleOcspResponse::Status::Unknown:
            break;
    }
    return RevocationStatus::unknown();
}

}  // namespace ts::sign
