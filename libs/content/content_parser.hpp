#pragma once
// The content-stream parser: never fails, reports damage in `skipped`, and
// tracks comments that run across the boundaries of joined streams.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "content/operation.hpp"

namespace ts::content {

// The default for how many bytes the parsed form of one content may hold.
inline constexpr std::size_t kParsedContentBudget = std::size_t{512} << 20;

// Never fails; damage only shows in `skipped` and in the operations found.
// A content whose parsed form would hold more than `budget` bytes gives no
// operations and `error` (its decoded size is capped elsewhere, but a few
// bytes of content can stand for a hundred bytes of parsed operations).
ParsedContent parse_content(std::span<const std::uint8_t> bytes,
                            std::span<const std::size_t> stream_ends,
                            std::size_t budget = kParsedContentBudget);

// The parsed flags, padded with (false, false) up to the joined content's
// number of streams.
std::vector<StreamFlags> content_stream_flags(const JoinedContent& joined,
                                              const ParsedContent& parsed);

// The index of the stream that holds `offset`; a separator belongs to the
// stream before it, offsets at or past the end to the last stream.
std::size_t content_stream_at(const JoinedContent& joined, std::size_t offset);

}  // namespace ts::content
