/*
 * Turns the bytes of a CMS signature into the structs that the signature checks read.
 * parse_signed_data walks down from the outer ContentInfo, collecting the attached content and the
 * certificates, and hands the first signer to parse_signer_info, which reads its children by
 * position and passes the attribute sets to read_attributes. Byte fields that are kept go through
 * copied_bytes, so they own their storage. Structural errors end the parse with an error, while
 * tolerated BER forms leave a note. find_signer_certificate works on the finished result.
 */
#include "sign/cms_signed_data.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "sign/cms_oids.hpp"
#include "sign/der_write.hpp"

namespace ts::sign {

namespace {

constexpr std::string_view kSigningTimeOid = "1.2.840.113549.1.9.5";
constexpr std::string_view kSigningCertificateOid = "1.2.840.113549.1.9.16.2.12";

// Looks at the first length byte, which follows a one-byte tag: 30 80 is indefinite, while 30 81
// 80 is a definite length of 128 because its second byte is 81. The size check keeps the index in
// range.
bool indefinite(const DerElement& element) {
    return element.encoded.size() > 1 && element.encoded[1] == 0x80;
}

ByteBuffer copied_bytes(ByteView bytes) { return {bytes.begin(), bytes.end()}; }

struct Attribute {
    std::string type;
    // The first value of the SET of values, when there is one.
    std::optional<DerElement> value;
};

// Each readable attribute of an attribute SET, in order. An attribute
// whose children cannot be read ends the parse; one without children or
// with an unreadable type is skipped.
SignResult<std::vector<Attribute>> read_attributes(const DerElement& set) {
    auto children = der_children(set);
    if (!children) return std::unexpected(children.error());
    std::vector<Attribute> attributes;
    for (const DerElement& child : *children) {
        auto parts = der_children(child);
        if (!parts) return std::unexpected(parts.error());
        if (parts->empty()) continue;
        auto type = read_oid((*parts)[0]);
        if (!type) continue;
        Attribute attribute{std::move(*type), std::nullopt};
        // An attribute with a missing, empty or unreadable value set is still returned, with no
        // value, so callers can tell "present but empty" from "absent".
        if (parts->size() > 1) {
            auto values = der_children((*parts)[1]);
            if (values && !values->empty()) attribute.value = (*values)[0];
        }
        attributes.push_back(std::move(attribute));
    }
    return attributes;
}

// Fills both the bytes to verify and the decoded fields. CMS signs the attributes under the SET
// tag, although the message stores them under the implicit tag A0.
SignResult<void> read_signed_attributes(const DerElement& element, SignerInfo& info) {
    if (indefinite(element)) {
        // An indefinite header and its end marker are not what was signed, so the content is
        // wrapped again with a definite length.
        info.signed_attributes = der_tlv(tag::kSet, element.content);
    } else {
        // Here the length and content stay exactly as written and just the tag byte changes: A0 03
        // becomes 31 03.
        ByteBuffer retagged = copied_bytes(element.encoded);
        retagged[0] = tag::kSet;
        info.signed_attributes = std::move(retagged);
    }
    auto attributes = read_attributes(element);
    if (!attributes) return std::unexpected(attributes.error());
    for (const Attribute& a : *attributes) {
        if (a.type == kContentTypeOid) {
            // Resetting first makes the last attribute of a type win, even when its value is
            // absent or unreadable. The digest and the signing time follow the same rule.
            info.content_type.reset();
            if (a.value) {
                if (auto oid = read_oid(*a.value)) info.content_type = std::move(*oid);
            }
        } else if (a.type == kMessageDigestOid) {
            info.message_digest.reset();
            if (a.value) info.message_digest = copied_bytes(a.value->content);
        } else if (a.type == kSigningTimeOid) {
            info.signing_time.reset();
            if (a.value) {
                if (auto time = read_time(*a.value)) info.signing_time = *time;
            }
        } else if (a.type == kSigningCertificateOid || a.type == kSigningCertificateV2Oid) {
            // Either version of the attribute sets the flag; its value is not examined here.
            info.has_signing_certificate = true;
        }
    }
    return {};
}

// Serial numbers compare equal after one leading zero byte is dropped from
// each side that has two or more bytes.
ByteView serial_magnitude(ByteView serial) {
    // A positive INTEGER whose top bit is set needs a leading zero, so 00 8f 12 and 8f 12 both
    // give 8f 12. A lone 00 is kept and therefore differs from an empty serial.
    return serial.size() >= 2 && serial[0] == 0 ? serial.subspan(1) : serial;
}

}  // namespace

// Children are taken by position: the version at 0 is not read, the signer identifier is at 1 and
// the digest algorithm at 2. Each size check runs before its index and names the field that is
// missing.
SignResult<SignerInfo> parse_signer_info(const DerElement& element) {
    auto children_result = der_children(element);
    if (!children_result) return std::unexpected(children_result.error());
    const std::vector<DerElement>& children = *children_result;
    SignerInfo info;

    if (children.size() < 2) return std::unexpected(cms_error("sid"));
    const DerElement& sid = children[1];
    if (sid.tag == tag::kSequence) {
        auto parts = der_children(sid);
        if (!parts) return std::unexpected(parts.error());
        if (parts->size() != 2) return std::unexpected(cms_error("issuerAndSerialNumber"));
        // The issuer keeps its tag and length because it is later compared with the certificate's
        // whole Name, while the serial is compared by content alone.
        info.signer_identifier =
            IssuerAndSerial{copied_bytes((*parts)[0].encoded), copied_bytes((*parts)[1].content)};
    } else {
        info.signer_identifier = SubjectKeyId{copied_bytes(sid.content)};
    }

    if (children.size() < 3) return std::unexpected(cms_error("digestAlgorithm"));
    auto digest_parts = der_children(children[2]);
    if (!digest_parts) return std::unexpected(digest_parts.error());
    if (digest_parts->empty()) return std::unexpected(cms_error("digestAlgorithm"));
    auto digest_oid = read_oid((*digest_parts)[0]);
    if (!digest_oid) return std::unexpected(digest_oid.error());
    info.digest_algorithm = digest_algorithm_from_oid(*digest_oid);
    // An unknown digest is reported as unsupported, with its identifier, rather than as malformed
    // structure.
    if (info.digest_algorithm == DigestAlgorithm::None) {
        return std::unexpected(SignError::unsupported(fmt::format("digest {}", *digest_oid)));
    }

    // Signed attributes are optional, so a cursor takes over here. With them the signature
    // algorithm is child 4 and the signature child 5; without them, 3 and 4.
    std::size_t next = 3;
    if (children.size() <= next) return std::unexpected(cms_error("signatureAlgorithm"));
    if (children[next].tag == 0xA0) {
        if (auto read = read_signed_attributes(children[next], info); !read) {
            return std::unexpected(read.error());
        }
        ++next;
        if (children.size() <= next) return std::unexpected(cms_error("signatureAlgorithm"));
    }
    auto algorithm = parse_signature_algorithm(children[next]);
    if (!algorithm) return std::unexpected(algorithm.error());
    info.signature_algorithm = *algorithm;
    ++next;

    if (children.size() <= next) return std::unexpected(cms_error("signature"));
    auto signature = read_octet_string(children[next], "signature");
    if (!signature) return std::unexpected(signature.error());
    info.signature = copied_bytes(signature->bytes());
    ++next;

    // Only unsigned attributes (tag A1) matter after the signature; other children are passed
    // over.
    for (; next < children.size(); ++next) {
        if (children[next].tag != 0xA1) continue;
        auto attributes = read_attributes(children[next]);
        if (!attributes) return std::unexpected(attributes.error());
        for (const Attribute& a : *attributes) {
            if (a.type != kTimestampTokenOid) continue;
            // The flag is kept apart from the token so that a timestamp attribute without a value
            // is still noticed. With duplicates, the last one decides the token.
            info.has_timestamp_attribute = true;
            info.timestamp_token.reset();
            if (a.value) info.timestamp_token = copied_bytes(a.value->encoded);
        }
    }
    return info;
}

SignResult<SignedData> parse_signed_data(ByteView bytes) {
    auto outer = read_der_header(bytes, true);
    if (!outer) return std::unexpected(outer.error());
    SignedData result;
    // Only the outermost length earns this note; indefinite lengths further in are read without
    // one.
    if (indefinite(*outer)) result.notes.emplace_back(kCmsBerNote);
    if (auto checked = expect_tag(*outer, tag::kSequence, "ContentInfo"); !checked) {
        return std::unexpected(checked.error());
    }
    auto info = der_children(*outer);
    if (!info) return std::unexpected(info.error());
    if (info->size() != 2) return std::unexpected(cms_error("ContentInfo"));
    auto type = read_oid((*info)[0]);
    if (!type) return std::unexpected(type.error());
    if (*type != kSignedDataOid) return std::unexpected(cms_error("not SignedData"));
    if (auto checked = expect_tag((*info)[1], 0xA0, "content"); !checked) {
        return std::unexpected(checked.error());
    }
    auto signed_data = read_der((*info)[1].content, true);
    if (!signed_data) return std::unexpected(signed_data.error());
    auto fields = der_children(*signed_data);
    if (!fields) return std::unexpected(fields.error());

    if (fields->size() < 3) return std::unexpected(cms_error("encapContentInfo"));
    auto encap = der_children((*fields)[2]);
    if (!encap) return std::unexpected(encap.error());
    // A detached signature has no second child here, so content stays empty and the signed bytes
    // must come from elsewhere.
    if (encap->size() >= 2 && (*encap)[1].tag == 0xA0) {
        auto econtent = read_der((*encap)[1].content, true);
        if (!econtent) return std::unexpected(econtent.error());
        if (econtent->tag != tag::kOctetString) result.notes.emplace_back(kCmsSegmentedContentNote);
        auto octets = read_octet_string(*econtent, "eContent");
        if (!octets) return std::unexpected(octets.error());
        result.content = copied_bytes(octets->bytes());
    }

    const DerElement* signer_infos = nullptr;
    // Starting at 3 skips the digest algorithms at 1, which are also a SET and would otherwise be
    // taken for the signerInfos.
    for (std::size_t i = 3; i < fields->size(); ++i) {
        const DerElement& field = (*fields)[i];
        if (field.tag == 0xA0) {
            auto certificates = der_children(field);
            if (!certificates) return std::unexpected(certificates.error());
            for (const DerElement& candidate : *certificates) {
                // CMS allows other certificate forms in this set under context tags; only plain
                // certificates are SEQUENCEs.
                if (candidate.tag != tag::kSequence) continue;
                // A broken extra certificate must not hide the signature.
                if (auto certificate = parse_certificate(candidate.encoded)) {
                    result.certificates.push_back(std::move(*certificate));
                }
            }
        } else if (field.tag == tag::kSet) {
            // Points into `fields`, which stays unchanged until the function returns. If several
            // SETs follow, the last is used.
            signer_infos = &field;
        }
    }
    if (signer_infos == nullptr) return std::unexpected(cms_error("no signerInfos"));
    auto signers = der_children(*signer_infos);
    if (!signers) return std::unexpected(signers.error());
    if (signers->empty()) return std::unexpected(cms_error("no signer"));
    auto signer = parse_signer_info((*signers)[0]);
    if (!signer) return std::unexpected(signer.error());
    result.signer = std::move(*signer);
    return result;
}

// Returns the first match as a pointer into signed_data.certificates, so it lasts only while that
// vector is alive and unchanged. Null means that no certificate matches.
const Certificate* find_signer_certificate(const SignedData& signed_data) {
    const SignerIdentifier& sid = signed_data.signer.signer_identifier;
    for (const Certificate& certificate : signed_data.certificates) {
        if (const auto* key_id = std::get_if<SubjectKeyId>(&sid)) {
            if (certificate.subject_key_identifier == key_id->id) return &certificate;
            continue;
        }
        const auto& issuer_serial = std::get<IssuerAndSerial>(sid);
        if (certificate.issuer.der == issuer_serial.issuer &&
            std::ranges::equal(serial_magnitude(certificate.serial),
                               serial_magnitude(issuer_serial.serial))) {
            return &certificate;
        }
    }
    return nullptr;
}

}  // namespace ts::sign
