#pragma once

#include <optional>

#include "cos/object.hpp"

namespace ts::xfdf {

// The dictionary of an object that is a dictionary or a stream, copied.
inline std::optional<cos::Dictionary> dictionary_copy(const cos::Object& object) {
    if (const cos::Dictionary* dict = object.as_dict()) return *dict;
    if (const cos::Stream* stream = object.as_stream()) return stream->dict;
    return std::nullopt;
}

}  // namespace ts::xfdf
