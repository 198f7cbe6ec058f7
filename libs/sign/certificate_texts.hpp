#pragma once
// The texts people see about a certificate: display names, one-line names,
// serial numbers and key descriptions.
#include <optional>
#include <string>
#include <string_view>

#include "sign/certificate.hpp"

namespace ts::sign {

// The first commonName (2.5.4.3) value.
std::optional<std::string_view> find_common_name(const DistinguishedName& name);
// The first organizationName (2.5.4.10) value.
std::optional<std::string_view> find_organization_name(const DistinguishedName& name);
// The first commonName, even an empty one; else the first organizationName;
// else the one-line name.
std::string certificate_common_name(const DistinguishedName& name);
// "CN=Ada, O=Acme, 2.5.4.5=42": short names where known, values unescaped.
std::string format_distinguished_name(const DistinguishedName& name);
// The serial's bytes in uppercase hexadecimal, leading zeros kept.
std::string hex_bytes_text(const Certificate& certificate);
// "RSA 2048-bit", "ECDSA P-256", "Ed25519", "unsupported (...)".
std::string key_algorithm_name(const PublicKey& key);

}  // namespace ts::sign
