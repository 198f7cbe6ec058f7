#pragma once
// A lower bound of what a content parse holds, found by one quick pass over
// the bytes, so that content that cannot fit its budget is refused before it
// is parsed (a few kilobytes of doubly compressed file can decode to tens of
// megabytes of "0 0 m", which would take seconds and gigabytes to parse).
#include <cstddef>
#include <cstdint>
#include <span>

namespace ts::content {

// At least this many bytes are held by parse_content of `bytes`: the
// operation slots the parse's list grows to for the operators, and one
// object for each operand (number, name, string, keyword) that the parse
// certainly meets at the top level. The count errs low wherever the parse's
// reading is not plain (containers, damaged numbers) and stops at the first
// inline image; it stops early once it passes `limit`.
std::size_t least_parsed_size(std::span<const std::uint8_t> bytes, std::size_t limit);

}  // namespace ts::content
