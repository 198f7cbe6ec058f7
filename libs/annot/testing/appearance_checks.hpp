#pragma once
// Reading annotation dictionaries written as PDF text, and the content of the
// appearance streams built from them.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "annot/appearance.hpp"
#include "cos/parser.hpp"
#include "cos/stream.hpp"

namespace ts::annot::testing {

inline cos::Dictionary parsed_dict(std::string_view text) {
    cos::Lexer lexer{std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())};
    auto object = cos::parse_object(lexer, 0);
    if (!object) throw std::runtime_error(object.error().message());
    if (!object->as_dict()) throw std::runtime_error("not a dictionary");
    return std::move(*object->as_dict());
}

inline std::string stream_content(const cos::Stream& stream) {
    auto bytes = cos::decode_stream(stream, 1u << 30);
    if (!bytes) throw std::runtime_error(bytes.error().message());
    return std::string(bytes->begin(), bytes->end());
}

// The decompressed content of the appearance of the dictionary, or none.
inline std::optional<std::string> appearance_content(std::string_view dict) {
    const auto stream = build_appearance(parsed_dict(dict));
    if (!stream) return std::nullopt;
    return stream_content(*stream);
}

}  // namespace ts::annot::testing
