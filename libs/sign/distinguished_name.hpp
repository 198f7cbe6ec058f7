#pragma once
// X.509 names: the attributes of every RDN in encoding order, and the
// encoded Name by which two names are compared.
#include <string>
#include <vector>

#include "sign/der.hpp"

namespace ts::sign {

struct NameAttribute {
    std::string oid;    // dotted, e.g. "2.5.4.3"
    std::string value;  // empty for string types other than the five read
    friend bool operator==(const NameAttribute&, const NameAttribute&) = default;
};

struct DistinguishedName {
    // Every RDN flattened; a multi-valued RDN gives its attributes in order.
    std::vector<NameAttribute> attributes;
    // The complete Name element; equal bytes mean the same name.
    ByteBuffer der;
    friend bool operator==(const DistinguishedName&, const DistinguishedName&) = default;
};

// Reads a Name element (strict); any reading error fails the whole name.
SignResult<DistinguishedName> parse_distinguished_name(const DerElement& name);

}  // namespace ts::sign
