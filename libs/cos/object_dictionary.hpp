#pragma once
// The dictionary of a dictionary or of a stream: the one accessor every
// library uses where either kind may stand.
#include <optional>

#include "cos/object.hpp"

namespace ts::cos {

// Null for every other kind.
inline const Dictionary* dictionary_of(const Object& object) {
    if (const Stream* stream = object.as_stream()) return &stream->dict;
    return object.as_dict();
}
inline Dictionary* dictionary_of(Object& object) {
    if (Stream* stream = object.as_stream()) return &stream->dict;
    return object.as_dict();
}

// A copy, for a caller that keeps the dictionary past the object.
inline std::optional<Dictionary> dictionary_copy(const Object& object) {
    if (const Dictionary* dict = object.as_dict()) return *dict;
    if (const Stream* stream = object.as_stream()) return stream->dict;
    return std::nullopt;
}

}  // namespace ts::cos
