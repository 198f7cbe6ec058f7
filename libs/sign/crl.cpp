/*
 * Turns the DER bytes of a revocation list into a structure that owns its data, and answers from
 * it whether a certificate is revoked. parse_crl splits the outer sequence and hands its first
 * part to read_tbs_cert_list, which fills the same structure field by field and calls
 * read_revoked_entry for each listed serial. The raw encodings of the signed part, the algorithm
 * and the issuer are kept because crl_revocation_status needs them later, when the issuer's
 * certificate is at hand.
 */
#include "sign/crl.hpp"

#include <algorithm>

#include "sign/signature_value.hpp"

namespace ts::sign {

namespace {

// Carries an error from one result type to another. The result must hold an error, so callers test
// it first.
template <class T>
std::unexpected<SignError> fail(const SignResult<T>& result) {
    return std::unexpected(result.error());
}

bool is_time(const DerElement& element) {
    return element.tag == tag::kUtcTime || element.tag == tag::kGeneralizedTime;
}

SignResult<RevokedEntry> read_revoked_entry(const DerElement& element) {
    SignResult<std::vector<DerElement>> parts = der_children(element);
    if (!parts) return fail(parts);
    if (parts->empty()) return std::unexpected(revocation_error("revoked entry"));
    RevokedEntry entry;
    const ByteView serial = without_leading_zero((*parts)[0].content);
    entry.serial.assign(serial.begin(), serial.end());
    if (parts->size() < 2) return std::unexpected(revocation_error("revoked entry"));
    SignResult<UtcDateTime> time = read_time((*parts)[1]);
    if (!time) return fail(time);
    entry.revocation_time = *time;
    return entry;
}

// Walks the fields in order with the cursor `at`, testing the bounds before each access. On an
// error `crl` may be partly filled; parse_crl then drops it. Success is always true, so the value
// itself tells nothing.
SignResult<bool> read_tbs_cert_list(const DerElement& tbs, CertificateRevocationList& crl) {
    SignResult<std::vector<DerElement>> parts = der_children(tbs);
    if (!parts) return fail(parts);
    const auto shortage = [] { return std::unexpected(revocation_error("tbsCertList")); };
    if (parts->empty()) return shortage();
    // The version is optional. With it the issuer has index 2, after version and signature
    // algorithm; without it the issuer has index 1.
    std::size_t at = (*parts)[0].tag == tag::kInteger ? 2 : 1;
    if (at >= parts->size()) return shortage();
    const ByteView issuer = (*parts)[at++].encoded;
    crl.issuer_der.assign(issuer.begin(), issuer.end());
    if (at >= parts->size()) return shortage();
    SignResult<UtcDateTime> this_update = read_time((*parts)[at++]);
    if (!this_update) return fail(this_update);
    crl.this_update = *this_update;
    // The next update is optional and is recognised by its tag. If it is absent, the cursor stays
    // put and the same element is tested as the list of entries.
    if (at < parts->size() && is_time((*parts)[at])) {
        SignResult<UtcDateTime> next_update = read_time((*parts)[at++]);
        if (!next_update) return fail(next_update);
        crl.next_update = *next_update;
    }
    // A list that revokes nothing may leave this sequence out; `revoked` then stays empty.
    if (at < parts->size() && (*parts)[at].tag == tag::kSequence) {
        SignResult<std::vector<DerElement>> entries = der_children((*parts)[at]);
        if (!entries) return fail(entries);
        crl.revoked.reserve(entries->size());
        for (const DerElement& element : *entries) {
            SignResult<RevokedEntry> entry = read_revoked_entry(element);
            if (!entry) return fail(entry);
            crl.revoked.push_back(std::move(*entry));
        }
    }
    return true;
}

}  // namespace

SignResult<CertificateRevocationList> parse_crl(ByteView bytes) {
    if (bytes.empty() || bytes.size() > kMaxCrl) {
        return std::unexpected(revocation_error("CRL is empty or exceeds the 2 MiB limit"));
    }
    // Strict reading: indefinite lengths are refused here and, as children inherit the setting, in
    // the nested elements too.
    SignResult<DerElement> outer = read_der(bytes, false);
    if (!outer) return fail(outer);
    SignResult<DerElement> list = expect_tag(*outer, tag::kSequence, "CertificateList");
    if (!list) return fail(list);
    SignResult<std::vector<DerElement>> parts = der_children(*list);
    if (!parts) return fail(parts);
    if (parts->size() != 3) return std::unexpected(revocation_error("CertificateList"));

    CertificateRevocationList crl;
    SignResult<bool> tbs = read_tbs_cert_list((*parts)[0], crl);
    if (!tbs) return fail(tbs);
    // The signature covers the tag and length octets as well, so the encoding is kept and not just
    // the content.
    const ByteView tbs_der = (*parts)[0].encoded;
    const ByteView algorithm = (*parts)[1].encoded;
    crl.tbs_der.assign(tbs_der.begin(), tbs_der.end());
    crl.signature_algorithm_der.assign(algorithm.begin(), algorithm.end());
    SignResult<DerElement> signature = expect_tag((*parts)[2], tag::kBitString, "signatureValue");
    if (!signature) return fail(signature);
    SignResult<ByteView> bits = read_bit_string(*signature);
    if (!bits) return fail(bits);
    crl.signature.assign(bits->begin(), bits->end());
    return crl;
}

RevocationStatus crl_revocation_status(const CertificateRevocationList& crl,
                                       const Certificate& certificate, const Certificate& issuer,
                                       const UtcDateTime& moment) {
    // Serial numbers are unique only within one issuer, so the list and the certificate must both
    // name this issuer before serials are compared. The names are compared byte for byte as
    // encoded.
    if (!std::ranges::equal(crl.issuer_der, issuer.subject.der) ||
        !std::ranges::equal(certificate.issuer.der, issuer.subject.der)) {
        return RevocationStatus::unknown();
    }
    if (!verify_tbs_signature(crl.tbs_der, crl.signature_algorithm_der, crl.signature, issuer)) {
        return RevocationStatus::unknown();
    }
    if (!within_window(moment, crl.this_update, crl.next_update)) {
        return RevocationStatus::unknown();
    }
    for (const RevokedEntry& entry : crl.revoked) {
        if (same_serial(entry.serial, certificate.serial)) {
            return RevocationStatus::revoked(entry.revocation_time);
        }
    }
    return RevocationStatus::good();
}

}  // namespace ts::sign
