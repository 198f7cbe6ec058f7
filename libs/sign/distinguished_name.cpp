/*
 * Walks a Name through its RDNs to their attribute pairs, flattening them into one list, and stops
 * at the first error it does not tolerate.
 */
#include "sign/distinguished_name.hpp"

namespace ts::sign {

SignResult<DistinguishedName> parse_distinguished_name(const DerElement& name) {
    auto checked = expect_tag(name, tag::kSequence, "Name");
    if (!checked) return std::unexpected(std::move(checked.error()));
    auto rdns = der_children(name);
    if (!rdns) return std::unexpected(std::move(rdns.error()));
    DistinguishedName result;
    for (const DerElement& rdn : *rdns) {
        auto pairs = der_children(rdn);
        if (!pairs) return std::unexpected(std::move(pairs.error()));
        for (const DerElement& pair : *pairs) {
            auto parts = der_children(pair);
            if (!parts) return std::unexpected(std::move(parts.error()));
            // An attribute without exactly two parts is left out of the list, yet its bytes remain
            // in der and still count when names are compared.
            if (parts->size() != 2) continue;
            auto oid = read_oid((*parts)[0]);
            if (!oid) return std::unexpected(std::move(oid.error()));
            result.attributes.push_back(
                {std::move(*oid), read_directory_string((*parts)[1]).value_or(std::string())});
        }
    }
    // Copies the bytes, so the result does not depend on the parsed buffer.
    result.der.assign(name.encoded.begin(), name.encoded.end());
    return result;
}

}  // namespace ts::sign
