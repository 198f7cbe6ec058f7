#pragma once
// The content-stream parser: never fails, reports damage in `skipped`, and
// tracks comments that run across the boundaries of joined streams.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "content/operation.hpp"

namespace ts::content {

// Never fails; damage only shows in `skipped` and in the operations found.
ParsedContent parse_content(std::span<const std::uint8_t> bytes,
                            std::span<const std::size_t> stream_ends);

// The parsed flags, padded with (false, false) up to the joined content's
// number of streams.
std::vector<StreamFlags> content_stream_flags(const JoinedContent& joined,
                                              const ParsedContent& parsed);

// The index of the stream that holds `offset`; a separator belongs to the
// stream before it, offsets at or past the end to the last stream.
std::size_t content_stream_at(const JoinedContent& joined, std::size_t offset);

}  // namespace ts::content
