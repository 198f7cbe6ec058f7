#pragma once
// Objects of a test document as PDF text, for compact expectations.
#include <string>

#include "cos/document.hpp"
#include "cos/writer.hpp"

namespace ts::optimize::testing {

// A dictionary, or a stream's dictionary, or any other value as written.
inline std::string object_text(const cos::Object& object) {
    cos::Bytes out;
    if (const cos::Stream* stream = object.as_stream()) {
        (void)cos::write_dictionary(stream->dict, out);
    } else {
        (void)cos::write_object(object, out);
    }
    return std::string(out.begin(), out.end());
}

inline std::string object_text(const cos::Document& document, std::uint32_t number) {
    return object_text(*cos::get_object(document, number));
}

}  // namespace ts::optimize::testing
