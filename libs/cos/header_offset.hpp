#pragma once
// A file with bytes before its "%PDF-" header may count its offsets from
// byte 0 or from the header, and readers skip blanks before what an offset
// names, so one offset can lead to something either way.
#include <cstdint>

#include "cos/parser.hpp"
#include "cos/saturating.hpp"

namespace ts::cos {

// Whether `offset` is read from the header before it is read from byte 0:
// from byte 0 it reaches something only past blanks, while from the header it
// names something's first byte. An update appended to a file that counts from
// its header can otherwise lead, read from byte 0, to an older object or
// section a few blanks on.
inline bool reads_from_header_first(FileSpan file, std::uint64_t offset,
                                    std::uint64_t header_offset) {
    if (header_offset == 0) return false;
    const std::uint64_t from_header = saturating_add(offset, header_offset);
    if (from_header >= file.size()) return false;
    const auto from_zero = static_cast<std::size_t>(offset);
    const auto at_header = static_cast<std::size_t>(from_header);
    return skip_blanks_from(file, from_zero) != from_zero &&
           skip_blanks_from(file, at_header) == at_header;
}

}  // namespace ts::cos
