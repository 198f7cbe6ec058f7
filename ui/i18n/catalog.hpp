#pragma once
// One parsed translation catalog: tab-separated lines of context, English
// source and translation, checked entry by entry against the source.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ts::ui {

// Hashes std::string and std::string_view alike, so a lookup by view needs
// no temporary string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};

template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

using PluralRule = std::uint32_t (*)(std::uint64_t n);

struct Catalog {
    TextMap<std::string> plain;
    TextMap<TextMap<std::string>> contexts;
    TextMap<std::string> ids;
    TextMap<std::vector<std::string>> plurals;
};

struct ParsedCatalog {
    Catalog catalog;
    // One message per left-out line, in line order.
    std::vector<std::string> messages;
};

// Parses a catalog for a language with the given plural rule; values of a
// right-to-left language are stored in display order. Pure: nothing logged.
ParsedCatalog parse_catalog(std::string_view text, PluralRule rule, bool right_to_left);

// The translation under `source`, or nullptr; an empty map is not hashed.
template <class Value>
const Value* catalog_lookup(const TextMap<Value>& map, std::string_view source) {
    if (map.empty()) return nullptr;
    const auto it = map.find(source);
    return it == map.end() ? nullptr : &it->second;
}

// The column with "\n", "\t" and "\\" resolved, or the error text.
struct Unescaped {
    std::string text;
    std::string error;  // empty on success
};
Unescaped unescape_catalog_field(std::string_view column);

// Number of plural forms of a rule: one more than its largest index over
// the counts 0 to 1000.
std::uint32_t plural_form_count(PluralRule rule);

}  // namespace ts::ui
