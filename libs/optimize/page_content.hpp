#pragma once
// Readers of a page's content and inherited resources, shared by the
// resolution measurement and fragment merging. Neither ever fails.
#include <optional>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace ts::optimize {

// Decoding of page and form content stops here.
inline constexpr std::size_t kContentDecodeCap = std::size_t{1} << 30;

// The page's "Contents" value as bytes: a stream decoded; an array's streams
// each decoded and followed by a line feed (a stream that fails to decode
// gives only the line feed, other elements nothing). Empty when nothing can
// be read. The whole is capped at kContentDecodeCap: an array may name one
// large stream many times.
cos::Bytes page_content_bytes(const cos::Document& document, const cos::Object& contents);

// A copy of the resources dictionary the page holds or inherits, looking at
// the page and at most 63 ancestors.
std::optional<cos::Dictionary> inherited_page_resources(const cos::Document& document,
                                                        cos::Reference page);

}  // namespace ts::optimize
