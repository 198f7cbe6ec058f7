#pragma once
// The bytes of a page's content, read the way every content reader sees
// them. Never fails.
#include <cstddef>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace ts::content {

// One page's content never decodes to more than this, all streams together.
inline constexpr std::size_t kPageContentCap = std::size_t{1} << 30;

// The page's "Contents" value as bytes: a stream decoded; an array's streams
// each decoded and followed by a line feed (a stream that fails to decode
// gives only the line feed, other elements nothing). Empty when nothing can
// be read. The whole is capped at kPageContentCap: an array may name one
// large stream many times.
cos::Bytes page_content_bytes(const cos::Document& document, const cos::Object& contents);

}  // namespace ts::content
