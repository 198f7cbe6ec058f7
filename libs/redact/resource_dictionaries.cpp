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
    return resolved_dictionary(document, *value).value_or(cos::Dictionary{});
}

}  // namespace ts::redact
