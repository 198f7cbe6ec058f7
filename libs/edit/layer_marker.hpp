#pragma once
// The private marker on the content streams the program adds to a page:
// /TSMark with a name saying what the stream is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"

namespace ts::edit {

enum class DecorationKind : std::uint8_t { HeaderFooter = 0, Watermark = 1, Background = 2 };

inline constexpr std::string_view kWrapMark = "Wrap";
inline constexpr std::string_view kAddedMark = "Added";

// "HeaderFooter", "Watermark" or "Background".
std::string_view decoration_marker(DecorationKind kind);
// The kind a marker value names, if any.
std::optional<DecorationKind> decoration_of_marker(std::string_view marker);

// << /TSMark /name >>
cos::Dictionary mark_dictionary(std::string_view name);

// The /TSMark name of a /Contents element (a reference is looked up) as
// UTF-8 text, when it is a dictionary or stream with such a name.
std::optional<std::string> read_stream_mark(const cos::Document& document,
                                            const cos::Object& element);

bool is_wrap_stream(const cos::Document& document, const cos::Object& element);

}  // namespace ts::edit
