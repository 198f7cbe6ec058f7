/*
 * Assembles a CMS SignedData as DER from the inside out, each level a byte buffer wrapped by the
 * next. build_signed_data encodes the signed attributes once, has the key sign exactly those
 * bytes, and puts both into a SignerInfo beside the certificates. add_timestamp_token goes the
 * other way: it descends through an existing ContentInfo, copies its pieces byte for byte and
 * rebuilds just the levels whose lengths change. Both finish in content_info, and both hand the
 * first error back to the caller.
 */
#include "sign/cms_build.hpp"

#include <algorithm>

#include "sign/cms_oids.hpp"
#include "sign/der_write.hpp"
#include "sign/self_signed.hpp"
#include "sign/sign_with_key.hpp"

namespace ts::sign {

namespace {

ByteBuffer concat(const std::vector<ByteBuffer>& parts) {
    ByteBuffer out;
    for (const ByteBuffer& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The 0xA0 tag is explicit, so signed_data has to be a complete SEQUENCE with its own header.
ByteBuffer content_info(ByteView signed_data) {
    return der_sequence({der_oid(kSignedDataOid), der_tlv(0xA0, signed_data)});
}

// The hash covers the whole certificate. It is SHA-256 whatever digest the signature uses: that is
// the default of ESSCertIDv2, so no algorithm identifier is written before it. 0xA4 is the
// directoryName choice of GeneralName, wrapped around the issuer's complete Name.
ByteBuffer signing_certificate_v2(const Certificate& signer) {
    const ByteBuffer hash = compute_digest(DigestAlgorithm::Sha256, {ByteView(signer.der)});
    const ByteBuffer general_names = der_sequence({der_tlv(0xA4, signer.issuer.der)});
    const ByteBuffer issuer_serial = der_sequence({general_names, der_integer(signer.serial)});
    const ByteBuffer cert_id = der_sequence({der_tlv(tag::kOctetString, hash), issuer_serial});
    return der_sequence({der_sequence({cert_id})});
}

ByteBuffer digest_identifier(DigestAlgorithm digest) {
    return der_algorithm_identifier(digest_algorithm_oid(
        digest == DigestAlgorithm::Sha384 ? DigestAlgorithm::Sha384 : DigestAlgorithm::Sha256));
}

}  // namespace

// The value goes in unchanged and must already be one complete DER element.
ByteBuffer der_attribute(std::string_view oid, ByteView value) {
    return der_sequence({der_oid(oid), der_set_of({ByteBuffer(value.begin(), value.end())})});
}

SignResult<ByteBuffer> build_signed_data(const SigningKey& key, const Certificate& signer,
                                         const std::vector<Certificate>& chain,
                                         DigestAlgorithm digest, ByteView content_digest) {
    const ByteBuffer attributes = der_set_of({
        der_attribute(kContentTypeOid, der_oid(kDataOid)),
        der_attribute(kMessageDigestOid, der_tlv(tag::kOctetString, content_digest)),
        der_attribute(kSigningCertificateV2Oid, signing_certificate_v2(signer)),
    });
    // The key signs the attributes, not the content digest; the content is bound only through the
    // messageDigest attribute among them.
    SignResult<ByteBuffer> value = sign_with_private_key(key, digest, attributes);
    if (!value) return std::unexpected(value.error());

    // A SignerInfo holds the attributes under an implicit [0] tag, while the signature covers them
    // as a SET. Just the first byte differs, 0x31 against 0xA0, so a verifier gets the signed
    // bytes back by restoring it.
    ByteBuffer implicit_attributes = attributes;
    implicit_attributes[0] = 0xA0;
    const ByteBuffer signer_info = der_sequence({
        der_integer(ByteBuffer{1}),
        der_sequence({signer.issuer.der, der_integer(signer.serial)}),
        digest_identifier(digest),
        implicit_attributes,
        signing_algorithm_identifier(key, digest),
        der_tlv(tag::kOctetString, *value),
    });

    // Only copies of the signer are left out: signer S with chain {O, S, O} gives S, O, O.
    std::vector<ByteBuffer> certificates = {signer.der};
    for (const Certificate& certificate : chain) {
        if (certificate.der != signer.der) certificates.push_back(certificate.der);
    }
    const ByteBuffer signed_data = der_sequence({
        der_integer(ByteBuffer{1}),
        der_set_of({digest_identifier(digest)}),
        der_sequence({der_oid(kDataOid)}),
        der_tlv(0xA0, concat(certificates)),
        der_set_of({signer_info}),
    });
    return content_info(signed_data);
}

SignResult<ByteBuffer> add_timestamp_token(ByteView content_info_bytes, ByteView token) {
    SignResult<DerElement> outer = read_der_header(content_info_bytes, false);
    if (!outer) return std::unexpected(outer.error());
    SignResult<DerElement> info = expect_tag(*outer, tag::kSequence, "ContentInfo");
    if (!info) return std::unexpected(info.error());
    SignResult<std::vector<DerElement>> info_parts = der_children(*info);
    if (!info_parts) return std::unexpected(info_parts.error());
    if (info_parts->size() != 2) return std::unexpected(cms_error("ContentInfo"));
    SignResult<std::string> type = read_oid((*info_parts)[0]);
    if (!type) return std::unexpected(type.error());
    if (*type != kSignedDataOid) return std::unexpected(cms_error("not SignedData"));
    SignResult<DerElement> wrapper = expect_tag((*info_parts)[1], 0xA0, "content");
    if (!wrapper) return std::unexpected(wrapper.error());
    SignResult<DerElement> signed_data = read_der(wrapper->content, false);
    if (!signed_data) return std::unexpected(signed_data.error());
    SignResult<std::vector<DerElement>> parts = der_children(*signed_data);
    if (!parts) return std::unexpected(parts.error());

    // Searched from the end because digestAlgorithms is a SET too and comes earlier; signerInfos
    // is the last field.
    const auto last_set = std::find_if(parts->rbegin(), parts->rend(),
                                       [](const DerElement& e) { return e.tag == tag::kSet; });
    if (last_set == parts->rend()) return std::unexpected(cms_error("no signerInfos"));
    SignResult<std::vector<DerElement>> signers = der_children(*last_set);
    if (!signers) return std::unexpected(signers.error());
    if (signers->empty()) return std::unexpected(cms_error("no signer"));
    SignResult<std::vector<DerElement>> fields = der_children(signers->front());
    if (!fields) return std::unexpected(fields.error());
    // A SignerInfo with signed attributes has six fields; one without them has five and is
    // refused.
    if (fields->size() < 6) return std::unexpected(cms_error("malformed signerInfo"));

    // Copying the encoded fields keeps the signed attributes and the signature value identical, so
    // the signature still holds.
    std::vector<ByteBuffer> signer_parts;
    for (const DerElement& field : *fields) {
        signer_parts.emplace_back(field.encoded.begin(), field.encoded.end());
    }
    signer_parts.push_back(der_tlv(0xA1, der_attribute(kTimestampTokenOid, token)));
    const ByteBuffer signer_infos = der_set_of({der_sequence(signer_parts)});

    std::vector<ByteBuffer> data_parts;
    for (auto it = parts->begin(); it != parts->end(); ++it) {
        // One iterator runs backwards and the other forwards, so the elements' addresses are
        // compared.
        if (&*it == &*last_set) {
            data_parts.push_back(signer_infos);
        } else {
            data_parts.emplace_back(it->encoded.begin(), it->encoded.end());
        }
    }
    return content_info(der_sequence(data_parts));
}

}  // namespace ts::sign
