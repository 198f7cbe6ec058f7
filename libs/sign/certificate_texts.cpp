#include "sign/certificate_texts.hpp"

#include <fmt/format.h>

#include <array>

#include "base/overloaded.hpp"

namespace ts::sign {
namespace {

constexpr std::string_view kCommonName = "2.5.4.3";
constexpr std::string_view kOrganizationName = "2.5.4.10";

struct ShortName {
    std::string_view oid;
    std::string_view name;
};

constexpr std::array<ShortName, 7> kShortNames = {{
    {kCommonName, "CN"},
    {kOrganizationName, "O"},
    {"2.5.4.11", "OU"},
    {"2.5.4.6", "C"},
    {"2.5.4.7", "L"},
    {"2.5.4.8", "ST"},
    {"1.2.840.113549.1.9.1", "E"},
}};

std::optional<std::string_view> first_value(const DistinguishedName& name, std::string_view oid) {
    for (const NameAttribute& attribute : name.attributes) {
        if (attribute.oid == oid) return attribute.value;
    }
    return std::nullopt;
}

std::string_view short_name(std::string_view oid) {
    for (const ShortName& row : kShortNames) {
        if (row.oid == oid) return row.name;
    }
    return oid;
}

template <key::Curve C>
constexpr std::string_view curve_text() {
    switch (C) {
        case key::Curve::P256:
            return "ECDSA P-256";
        case key::Curve::P384:
            return "ECDSA P-384";
        case key::Curve::P521:
            return "ECDSA P-521";
        case key::Curve::BrainpoolP256r1:
            return "ECDSA brainpoolP256r1";
        case key::Curve::BrainpoolP384r1:
            return "ECDSA brainpoolP384r1";
        case key::Curve::BrainpoolP512r1:
            return "ECDSA brainpoolP512r1";
    }
    return {};
}

}  // namespace

std::optional<std::string_view> find_common_name(const DistinguishedName& name) {
    return first_value(name, kCommonName);
}

std::optional<std::string_view> find_organization_name(const DistinguishedName& name) {
    return first_value(name, kOrganizationName);
}

std::string certificate_common_name(const DistinguishedName& name) {
    if (const auto cn = find_common_name(name)) return std::string(*cn);
    if (const auto o = find_organization_name(name)) return std::string(*o);
    return format_distinguished_name(name);
}

std::string format_distinguished_name(const DistinguishedName& name) {
    std::string text;
    for (const NameAttribute& attribute : name.attributes) {
        if (!text.empty()) text += ", ";
        text += short_name(attribute.oid);
        text += '=';
        text += attribute.value;
    }
    return text;
}

std::string hex_bytes_text(const Certificate& certificate) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(certificate.serial.size() * 2);
    for (std::uint8_t b : certificate.serial) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

std::string key_algorithm_name(const PublicKey& public_key) {
    return std::visit(
        base::Overloaded{
            [](const key::Rsa& rsa) { return fmt::format("RSA {}-bit", rsa.modulus.size() * 8); },
            []<key::Curve C>(const key::Ec<C>&) { return std::string(curve_text<C>()); },
            [](const key::Ed25519&) { return std::string("Ed25519"); },
            [](const key::Unsupported& other) {
                return fmt::format("unsupported ({})", other.description);
            },
        },
        public_key);
}

}  // namespace ts::sign
