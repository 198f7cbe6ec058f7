/*
 * Gathers a document's claims from two independent places: the XMP packet gives the PDF/A and
 * PDF/UA identification, and the catalog's OutputIntents array gives the conditions. Neither
 * result depends on the other, so a document without a readable packet still reports its output
 * conditions. What is absent or malformed leaves its field unset or empty and does not stop the
 * rest.
 */
#include "preflight/declared_conformance.hpp"

#include "preflight/document_scan.hpp"
#include "preflight/xmp_namespaces.hpp"
#include "preflight/xmp_read.hpp"

namespace ts::preflight {
namespace {

// Shifts only a to z, so the locale plays no part and other bytes pass through unchanged.
std::string upper_ascii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::vector<std::string> output_conditions(const cos::Document& document) {
    std::vector<std::string> conditions;
    const cos::Dictionary catalog = read_catalog(document);
    const cos::Object* entry = cos::dict_get(catalog, "OutputIntents");
    if (entry == nullptr) return conditions;
    const cos::SharedObject intents = cos::resolve_object(document, *entry);
    const cos::Array* array = intents->as_array();
    if (array == nullptr) return conditions;
    for (const cos::Object& element : *array) {
        const std::optional<cos::Dictionary> intent = cos::resolve_dict(document, element);
        // An element that does not resolve to a dictionary adds nothing, so a position in the
        // result can be lower than the index in the array.
        if (!intent) continue;
        std::string text;
        if (const cos::Object* value = cos::dict_get(*intent, "OutputConditionIdentifier")) {
            const cos::SharedObject resolved = cos::resolve_object(document, *value);
            if (const cos::PdfString* string = resolved->as_string()) {
                text = cos::decode_text_string(string->bytes);
            }
        }
        conditions.push_back(std::move(text));
    }
    return conditions;
}

}  // namespace

std::optional<std::uint8_t> read_part_number(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    // Tested after the sign is removed, so a lone "+" is rejected as well as empty text.
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Checking after each digit keeps the value at 2559 or less, so long input cannot overflow
        // it. "256" stops at its third digit, while "0002" gives 2.
        if (value > 255) return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

DeclaredConformance read_declared_conformance(const cos::Document& document) {
    DeclaredConformance declared;
    if (const std::optional<std::string> xmp = read_xmp_packet(document)) {
        const std::optional<std::string> part = xmp_property(*xmp, kPdfaIdNs, "part");
        // The conformance letter is looked up only once the part is a valid number; a letter on
        // its own leaves pdfa unset.
        if (const std::optional<std::uint8_t> number =
                part ? read_part_number(*part) : std::nullopt) {
            declared.pdfa.emplace(
                *number, upper_ascii(xmp_property(*xmp, kPdfaIdNs, "conformance").value_or("")));
        }
        const std::optional<std::string> ua = xmp_property(*xmp, kPdfuaIdNs, "part");
        if (ua) declared.pdfua_part = read_part_number(*ua);
    }
    declared.output_conditions = output_conditions(document);
    return declared;
}

}  // namespace ts::preflight
