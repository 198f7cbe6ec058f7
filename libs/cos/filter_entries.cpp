#include "cos/filter_entries.hpp"

#include <algorithm>

#include "cos/stream.hpp"

namespace ts::cos {

namespace {

// No real chain is longer; this bounds the loads one stream can cause.
constexpr std::size_t kMaxResolvedElements = 32;

void resolve_in_place(const Document& document, Object& value) {
    const Reference* ref = value.as_ref();
    if (!ref) return;
    auto loaded = load_object(document, ref->number);
    if (loaded) value = clone_object(**loaded);
}

void resolve_entry(const Document& document, Dictionary& dict, std::string_view key) {
    for (DictEntry& entry : dict.entries) {
        if (entry.key != key) continue;
        resolve_in_place(document, entry.value);
        if (Array* array = entry.value.as_array()) {
            const std::size_t count = std::min(array->size(), kMaxResolvedElements);
            for (std::size_t i = 0; i < count; ++i) resolve_in_place(document, (*array)[i]);
        }
        return;  // the first entry with the key counts
    }
}

}  // namespace

void resolve_filter_entries(const Document& document, Dictionary& dict) {
    if (!has_indirect_filter_entries(dict)) return;
    resolve_entry(document, dict, "Filter");
    resolve_entry(document, dict, "DecodeParms");
}

}  // namespace ts::cos
