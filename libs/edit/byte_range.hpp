#pragma once
// A span of bytes in a text or a content stream.
#include <cstddef>

namespace ts::edit {

struct ByteRange {
    std::size_t start = 0;  // inclusive
    std::size_t end = 0;    // exclusive
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

}  // namespace ts::edit
