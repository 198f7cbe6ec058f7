#pragma once
// An object of a document as the writer serialises it (a stream by its
// dictionary), so tests can compare whole dictionaries, key order included.
#include <string>

#include "cos/document.hpp"
#include "cos/writer.hpp"

namespace ts::forms::testing {

inline std::string object_text(const cos::Object& object) {
    cos::Bytes out;
    const cos::Stream* stream = object.as_stream();
    if (!(stream ? cos::write_dictionary(stream->dict, out) : cos::write_object(object, out))) {
        return "(unwritable)";
    }
    return std::string(out.begin(), out.end());
}

inline std::string stored_text(const cos::Document& document, std::uint32_t number) {
    return object_text(*cos::get_object(document, number));
}

}  // namespace ts::forms::testing
