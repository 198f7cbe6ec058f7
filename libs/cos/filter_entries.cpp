/*
 * Clones a stream's filter entries twice, once as written and once with references followed, and
 * stores the four objects on the stream; the dictionary itself is only read.
 */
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
    // ref points into value, so it must not be used once value is assigned.
    if (loaded) value = clone_object(**loaded);
}

// The first entry with the key counts.
Object resolved_entry(const Document& document, const Object* written) {
    if (!written) return Object::null();
    Object value = clone_object(*written);
    resolve_in_place(document, value);
    // The value is resolved before this test, so an array behind a reference has its elements
    // resolved too: /Filter 3 0 R, with object 3 being [5 0 R], ends as an array holding object
    // 5's value.
    if (Array* array = value.as_array()) {
        const std::size_t count = std::min(array->size(), kMaxResolvedElements);
        for (std::size_t i = 0; i < count; ++i) resolve_in_place(document, (*array)[i]);
    }
    return value;
}

}  // namespace

void resolve_filter_entries(const Document& document, Stream& stream) {
    if (!has_indirect_filter_entries(stream.dict)) return;
    const Object* filter = dict_get(stream.dict, "Filter");
    const Object* decode_parms = dict_get(stream.dict, "DecodeParms");
    stream.resolved_filters = std::make_shared<const ResolvedFilterEntries>(ResolvedFilterEntries{
        filter ? clone_object(*filter) : Object::null(),
        decode_parms ? clone_object(*decode_parms) : Object::null(),
        resolved_entry(document, filter), resolved_entry(document, decode_parms)});
}

}  // namespace ts::cos
