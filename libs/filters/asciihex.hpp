#pragma once
// ASCIIHexDecode: pairs of hexadecimal digits, white space ignored, ">" ends.
#include <cstddef>

#include "filters/types.hpp"

namespace ts::filters {

StepResult asciihex_decode(ByteSpan input, std::size_t limit);

// NUL, TAB, LF, FF, CR and space: skipped by the ASCII filters.
inline bool is_filter_whitespace(std::uint8_t byte) {
    return byte == 0x00 || byte == 0x09 || byte == 0x0A || byte == 0x0C || byte == 0x0D ||
           byte == 0x20;
}

}  // namespace ts::filters
