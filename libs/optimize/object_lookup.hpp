#pragma once
// Small lookups the optimisation passes share.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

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

// A dictionary with the position of each key's first entry: a page may draw
// tens of thousands of XObjects, each looked up by name.
struct IndexedDictionary {
    cos::Dictionary dict;
    std::unordered_map<std::string, std::size_t> first;

    explicit IndexedDictionary(cos::Dictionary entries) : dict(std::move(entries)) {
        for (std::size_t i = 0; i < dict.entries.size(); ++i)
            first.try_emplace(dict.entries[i].key, i);
    }
    const cos::Object* find(std::string_view key) const {
        const auto found = first.find(std::string(key));
        return found == first.end() ? nullptr : &dict.entries[found->second].value;
    }
    bool contains(const std::string& key) const { return first.contains(key); }
    // `key` must be new.
    void add(std::string key, cos::Object value) {
        first.emplace(key, dict.entries.size());
        dict.entries.push_back({std::move(key), std::move(value)});
    }
};

}  // namespace ts::optimize
