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

// The writer's compact text with blanks after "<<", before ">>" and before
// each name that follows something else, as the texts in tests are written
// ("<</A /B/C 1>>" reads "<< /A /B /C 1 >>"). Strings are copied unchanged.
inline std::string spaced(std::string_view text) {
    std::string out;
    int depth = 0;
    const auto blank = [&] {
        if (!out.empty() && out.back() != ' ' && out.back() != '[') out.push_back(' ');
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (depth > 0) {
            out.push_back(c);
            if (c == '\\' && i + 1 < text.size()) {
                out.push_back(text[++i]);
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                --depth;
            }
        } else if (c == '(') {
            out.push_back(c);
            depth = 1;
        } else if (text.substr(i, 2) == "<<") {
            blank();
            out += "<< ";
            ++i;
        } else if (text.substr(i, 2) == ">>") {
            blank();
            out += ">>";
            ++i;
        } else {
            if (c == '/') blank();
            if (c != ' ' || (!out.empty() && out.back() != ' ')) out.push_back(c);
        }
    }
    return out;
}

inline std::string stored_spaced(const cos::Document& document, std::uint32_t number) {
    return spaced(stored_text(document, number));
}

}  // namespace ts::forms::testing
