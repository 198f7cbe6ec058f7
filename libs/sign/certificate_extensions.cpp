/*
 * Takes the extensions of a certificate one at a time and writes what they say into its fields.
 * `apply_extension` reads the identifier, notes critical extensions it does not recognise, and
 * hands the value to the matching reader. The readers report no errors: where a missing field
 * would mean no restriction, they first store a restrictive value and replace it once parsing
 * succeeds.
 */
#include "sign/certificate_extensions.hpp"

#include <algorithm>
#include <array>

#include "base/utf8.hpp"

namespace ts::sign {
namespace {

constexpr std::string_view kBasicConstraints = "2.5.29.19";
constexpr std::string_view kKeyUsage = "2.5.29.15";
constexpr std::string_view kSubjectKeyIdentifier = "2.5.29.14";
constexpr std::string_view kAuthorityKeyIdentifier = "2.5.29.35";
constexpr std::string_view kExtKeyUsage = "2.5.29.37";
constexpr std::string_view kCrlDistributionPoints = "2.5.29.31";
constexpr std::string_view kAuthorityInfoAccess = "1.3.6.1.5.5.7.1.1";
constexpr std::string_view kOcspAccessMethod = "1.3.6.1.5.5.7.48.1";

// Extensions whose criticality the program understands.
constexpr std::array<std::string_view, 11> kRecognised = {
    kBasicConstraints,     kKeyUsage,
    kSubjectKeyIdentifier, kAuthorityKeyIdentifier,
    kExtKeyUsage,          kCrlDistributionPoints,
    kAuthorityInfoAccess,  "2.5.29.17",
    "2.5.29.18",           "2.5.29.32",
    "1.3.6.1.5.5.7.1.3"};

// Context-specific tags are 0x80 plus the number, with 0x20 added when constructed: 0x86 is [6],
// the URI form of a general name, and 0xA0 is a constructed [0].
constexpr std::uint8_t kUriTag = 0x86;
constexpr std::uint8_t kContext0Constructed = 0xA0;
constexpr std::uint8_t kContext0Primitive = 0x80;

std::string uri_text(ByteView content) {
    return base::utf8_lossy({reinterpret_cast<const char*>(content.data()), content.size()});
}

// Empty, negative or overlong input gives 0, the tightest limit. Otherwise the octets are read
// big-endian, so 01 00 gives 256, and larger values are capped at 0xFFFFFFFF.
std::uint32_t path_length(ByteView c) {
    if (c.empty() || c.size() > 9 || c[0] >= 0x80) return 0;
    std::uint64_t value = 0;
    for (std::uint8_t b : c) {
        if (value > 0xFFFFFFFF) break;  // already past the cap; stop before it wraps
        value = value << 8 | b;
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, 0xFFFFFFFF));
}

void basic_constraints(ByteView value, Certificate& cert) {
    // Set before parsing, so that an unreadable extension still bars a version 1 certificate from
    // the self-signed rule in `acts_as_ca`.
    cert.has_basic_constraints = true;
    const auto element = read_der(value, false);
    if (!element) return;
    const auto children = der_children(*element);
    if (!children) return;
    const auto& c = *children;
    cert.is_ca = !c.empty() && c[0].tag == tag::kBoolean &&
                 !(c[0].content.size() == 1 && c[0].content[0] == 0);
    cert.path_len_constraint.reset();
    // Searched by tag because the CA flag before it may be left out.
    const auto integer = std::ranges::find(c, tag::kInteger, &DerElement::tag);
    if (integer != c.end()) cert.path_len_constraint = path_length(integer->content);
}

void key_usage_bits(ByteView value, Certificate& cert) {
    // Zero means present without any permission. Left unset, an unreadable extension would pass
    // the key usage checks as if it were absent.
    cert.key_usage = 0;
    const auto element = read_der(value, false);
    if (!element || element->content.empty()) return;
    const ByteView c = element->content;
    std::uint16_t bits = 0;
    // Octet 0 holds the number of unused bits. Two more octets cover the nine defined bits.
    for (std::size_t octet = 1; octet < std::min<std::size_t>(c.size(), 3); ++octet) {
        for (int i = 0; i < 8; ++i) {
            // KeyUsage bit 0 is the top bit of the first octet: content 05 A0 sets bits 0 and 2,
            // giving 5, and a second octet of 80 sets bit 8, giving 256.
            if (c[octet] & (0x80 >> i))
                bits |= static_cast<std::uint16_t>(1u << ((octet - 1) * 8 + i));
        }
    }
    cert.key_usage = bits;
}

void subject_key_identifier(ByteView value, Certificate& cert) {
    const auto element = read_der(value, false);
    if (element)
        cert.subject_key_identifier = ByteBuffer(element->content.begin(), element->content.end());
}

void authority_key_identifier(ByteView value, Certificate& cert) {
    const auto element = read_der(value, false);
    if (!element) return;
    cert.authority_key_identifier.reset();
    const auto children = der_children(*element);
    if (!children) return;
    // Issuer name and serial number, the other ways to identify the key, are passed over.
    const auto id = std::ranges::find(*children, kContext0Primitive, &DerElement::tag);
    if (id != children->end())
        cert.authority_key_identifier = ByteBuffer(id->content.begin(), id->content.end());
}

void extended_key_usage(ByteView value, Certificate& cert) {
    // Stays empty unless every entry can be read; a partial list could otherwise satisfy the
    // signer's purpose check.
    cert.extended_key_usage.emplace();
    const auto element = read_der(value, false);
    if (!element || element->tag != tag::kSequence) return;
    const auto children = der_children(*element);
    if (!children) return;
    std::vector<std::string> oids;
    for (const DerElement& child : *children) {
        auto oid = read_oid(child);
        if (!oid) return;
        oids.push_back(std::move(*oid));
    }
    cert.extended_key_usage = std::move(oids);
}

void crl_distribution_points(ByteView value, Certificate& cert) {
    const auto element = read_der(value, false);
    if (!element) return;
    const auto points = der_children(*element);
    if (!points) return;
    for (const DerElement& point : *points) {
        const auto fields = der_children(point);
        if (!fields) continue;
        for (const DerElement& field : *fields) {
            // The outer [0] is the distribution point's name and the [0] inside it the full-name
            // form; a name relative to the issuer has another tag and is skipped.
            if (field.tag != kContext0Constructed) continue;
            const auto name = read_der(field.content, false);
            if (!name || name->tag != kContext0Constructed) continue;
            ByteView rest = name->content;
            // The general names follow one another without a SEQUENCE header of their own, so each
            // step continues at `rest`. A broken one ends this list but keeps the URLs already
            // found.
            while (!rest.empty()) {
                const auto general_name = read_der_header(rest, false);
                if (!general_name) break;
                if (general_name->tag == kUriTag)
                    cert.crl_urls.push_back(uri_text(general_name->content));
                rest = general_name->rest;
            }
        }
    }
}

void authority_info_access(ByteView value, Certificate& cert) {
    const auto element = read_der(value, false);
    if (!element) return;
    const auto descriptions = der_children(*element);
    if (!descriptions) return;
    for (const DerElement& description : *descriptions) {
        const auto parts = der_children(description);
        // The first part names the access method, the second the location.
        if (!parts || parts->size() < 2) continue;
        const auto method = read_oid((*parts)[0]);
        if (method && *method == kOcspAccessMethod && (*parts)[1].tag == kUriTag) {
            cert.ocsp_urls.push_back(uri_text((*parts)[1].content));
        }
    }
}

}  // namespace

// Fails only if the extension's own elements cannot be read. A missing identifier or value counts
// as success and leaves the certificate unchanged.
SignResult<void> apply_extension(const DerElement& extension, Certificate& cert) {
    auto children = der_children(extension);
    if (!children) return std::unexpected(std::move(children.error()));
    const auto& c = *children;
    if (c.empty()) return {};
    const auto oid = read_oid(c.front());
    if (!oid) return {};
    // The value is taken from the end because the critical flag before it is optional.
    if (c.back().tag != tag::kOctetString) return {};
    const bool critical = c.size() == 3 && c[1].tag == tag::kBoolean &&
                          !(c[1].content.size() == 1 && c[1].content[0] == 0);
    if (critical && std::ranges::find(kRecognised, *oid) == kRecognised.end()) {
        cert.unknown_critical_extensions.push_back(*oid);
    }
    const ByteView value = c.back().content;
    if (*oid == kBasicConstraints) {
        basic_constraints(value, cert);
    } else if (*oid == kKeyUsage) {
        key_usage_bits(value, cert);
    } else if (*oid == kSubjectKeyIdentifier) {
        subject_key_identifier(value, cert);
    } else if (*oid == kAuthorityKeyIdentifier) {
        authority_key_identifier(value, cert);
    } else if (*oid == kExtKeyUsage) {
        extended_key_usage(value, cert);
    } else if (*oid == kCrlDistributionPoints) {
        crl_distribution_points(value, cert);
    } else if (*oid == kAuthorityInfoAccess) {
        authority_info_access(value, cert);
    }
    return {};
}

}  // namespace ts::sign
