#pragma once
// Small lookups the optimisation passes share.
#include <cstdint>
#include <string_view>

#include "cos/document.hpp"

namespace ts::optimize {

// Whether the entry under `key` is the name `name`.
inline bool first_name_is(const cos::Dictionary& dict, std::string_view key,
                          std::string_view name) {
    const cos::Object* value = cos::dict_get(dict, key);
    return value && value->is_name(name);
}

// The reference to object `number` with its current generation.
inline cos::Reference id_of(const cos::Document& document, std::uint32_t number) {
    return {number, cos::object_generation(document, number)};
}

}  // namespace ts::optimize
