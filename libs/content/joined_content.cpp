/*
 * Joins pieces into one buffer and records where each one ends, through one template for both
 * public functions.
 */
#include "content/joined_content.hpp"

namespace ts::content {
namespace {

template <class Piece>
JoinedContent join(std::span<const Piece> pieces) {
    JoinedContent joined;
    // Counts one extra byte a piece for its space, so the buffer is allocated once.
    std::size_t total = 0;
    for (const Piece& piece : pieces) total += piece.size() + 1;
    joined.bytes.reserve(total);
    joined.stream_ends.reserve(pieces.size());
    for (const Piece& piece : pieces) {
        joined.bytes.insert(joined.bytes.end(), piece.begin(), piece.end());
        joined.bytes.push_back(' ');
        // Taken after the space, so the last end equals the buffer's size.
        joined.stream_ends.push_back(joined.bytes.size());
    }
    return joined;
}

}  // namespace

JoinedContent join_with_spaces(std::span<const cos::Bytes> pieces) { return join(pieces); }

JoinedContent join_strs_with_spaces(std::span<const std::string_view> pieces) {
    return join(pieces);
}

}  // namespace ts::content
