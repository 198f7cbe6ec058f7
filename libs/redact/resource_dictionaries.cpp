/*
 * Hands out resource dictionaries as owned copies and edits only the dictionary passed in, taking
 * the document as const throughout.
 */
#include "redact/resource_dictionaries.hpp"

namespace ts::redact {

std::optional<cos::Dictionary> resolved_dictionary(const cos::Document& document,
                                                   const cos::Object& object) {
    return cos::resolve_dict(document, object);
}

cos::Dictionary resolve_subdictionary(const cos::Document& document, const cos::Dictionary& dict,
                                      std::string_view key) {
    const cos::Object* value = dict_get(dict, key);
    if (value == nullptr) return {};
    // A value that does not resolve to a dictionary gives the same empty result as a missing key.
    return resolved_dictionary(document, *value).value_or(cos::Dictionary{});
}

void point_redacted_patterns(const cos::Document& document, cos::Dictionary& resources,
                             std::span<const std::pair<std::string, cos::Reference>> redacted) {
    // Without this return, an empty list would still write a /Pattern entry into `resources`.
    if (redacted.empty()) return;
    cos::Dictionary patterns = resolve_subdictionary(document, resources, "Pattern");
    for (const auto& [name, reference] : redacted) {
        // Every entry of the name: a duplicate key would keep the old
        // pattern reachable.
        while (cos::dict_remove(patterns, name)) {
        }
        cos::dict_set(patterns, name, cos::Object(reference));
    }
    // Where /Pattern was a reference, `resources` now holds a direct dictionary instead, and the
    // referenced object keeps its old entries.
    cos::dict_set(resources, "Pattern", cos::Object(std::move(patterns)));
}

}  // namespace ts::redact
