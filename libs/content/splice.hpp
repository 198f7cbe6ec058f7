#pragma once
// Byte-range edits over a page's joined content, spliced back into the page's
// existing streams so that each stream can be rewritten in place.
#include <cstddef>
#include <vector>

#include "content/operation.hpp"

namespace ts::content {

struct ContentEdit {
    std::size_t start = 0;  // [start, end) of the joined content is taken out
    std::size_t end = 0;
    cos::Bytes replacement;  // put in its place, possibly empty
};

// One buffer per stream of the joined content, without separators. Edits are
// in ascending order of `start` and do not overlap.
std::vector<cos::Bytes> splice_content_streams(const JoinedContent& joined,
                                               std::vector<ContentEdit> edits);

}  // namespace ts::content
