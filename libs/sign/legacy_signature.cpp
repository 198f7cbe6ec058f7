// The legacy adbe.x509.rsa_sha1 format: the signer's certificates in /Cert
// and a bare RSA value over the SHA-1 digest of the range in /Contents.
#include "sign/certificate_texts.hpp"
#include "sign/cms_signed_data.hpp"
#include "sign/signature_checks.hpp"

namespace ts::sign {

namespace {

// /Cert may be one string or an array of strings. The order is kept, since the caller takes the
// first certificate as the signer's; a missing entry gives an empty list.
std::vector<Certificate> carried_certificates(const cos::Document& document,
                                              const cos::Dictionary& dictionary) {
    std::vector<ByteView> ders;
    const cos::Object* entry = cos::dict_get(dictionary, "Cert");
    if (!entry) return {};
    const cos::SharedObject value = cos::resolve_object(document, *entry);
    // `ders` holds views into the resolved strings, so `value` and `held` must keep those objects
    // alive until the parsing below is done.
    std::vector<cos::SharedObject> held;
    if (const auto* text = value->as_string()) {
        ders.push_back(byte_view(text->bytes));
    } else if (const auto* elements = value->as_array()) {
        for (const cos::Object& element : *elements) {
            held.push_back(cos::resolve_object(document, element));
            if (const auto* text = held.back()->as_string()) ders.push_back(byte_view(text->bytes));
        }
    }
    std::vector<Certificate> certificates;
    for (ByteView der : ders) {
        // Bytes that do not parse as a certificate are dropped without an error, so the first of
        // the result is the first that parses, not always the first element of /Cert.
        if (auto certificate = parse_certificate(der))
            certificates.push_back(std::move(*certificate));
    }
    return certificates;
}

}  // namespace

void check_signer_and_value(const ValidationInputs& inputs, const cos::Dictionary& dictionary,
                            SignatureInfo& record, const SignedRange& range) {
    const std::vector<Certificate> carried = carried_certificates(inputs.document, dictionary);
    if (carried.empty()) {
        mark_failed(record, plain_message("The signer's certificate is not in the signature."));
        return;
    }
    // A reference into `carried`, which must stay unchanged for the rest of the function.
    const Certificate& signer = carried.front();
    // The RSA value is wrapped in a DER OCTET STRING. An error in the header is carried into
    // `value`, so that both ways of failing end in the one message below.
    SignResult<DerElement> element = read_der_header(range.contents, true, 0);
    SignResult<OctetString> value =
        element ? read_octet_string(*element, "signature") : std::unexpected(element.error());
    if (!value) {
        mark_failed(record, message_with_argument("The signature could not be read ({}).",
                                                  argument::Detail{value.error().message()}));
        return;
    }
    // Set before the verification, so that a record that fails it still tells the algorithm and
    // the signer's name.
    record.digest = DigestAlgorithm::Sha1;
    record.algorithm = key_algorithm_name(signer.public_key) + " with SHA-1";
    record.signed_by = certificate_common_name(signer.subject);
    const std::optional<ByteBuffer> digest =
        cached_range_digest(inputs.cache, DigestAlgorithm::Sha1, inputs.file, range.b, range.c,
                            range.e, inputs.file_owner);
    // A stopped check's records are dropped.
    if (!digest) return;
    ReadingNotes notes;
    const SignResult<bool> verified =
        verify_signature_value(signer.public_key, scheme::RsaPkcs1v15{DigestAlgorithm::Sha1},
                               DigestAlgorithm::Sha1, *digest, value->bytes(), notes);
    // An error means the value could not be checked, false that it was checked and does not match.
    // Only the second is reported as an altered document; an unsupported key or scheme is marked
    // as such rather than as failed. The signer's certificate is stored here because this path
    // returns before check_signature.
    if (!verified || !*verified) {
        record.signer_cert = copy_certificate(signer);
        if (!verified && verified.error().kind() == SignError::Kind::Unsupported) {
            mark_unsupported(record, verified.error().detail());
        } else if (!verified) {
            mark_failed(record,
                        message_with_argument("The signature could not be verified ({}).",
                                              argument::Detail{verified.error().message()}));
        } else {
            mark_failed(record, plain_message("The document has been altered or corrupted since "
                                              "the signature was applied."));
        }
        return;
    }
    // These messages go in before check_signature adds its own, and the order is visible to the
    // reader: the tests expect the format message, then the SHA-1 note, then the result on
    // modification.
    append_notes(record.messages, notes);
    record.messages.push_back(
        plain_message("The signature uses the legacy adbe.x509.rsa_sha1 format."));
    record.messages.push_back(plain_message(kSha1Note));
    check_signature(inputs, record, signer, carried, std::nullopt, std::nullopt);
}

}  // namespace ts::sign
