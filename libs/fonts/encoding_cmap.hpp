#pragma once
// The embedded encoding CMap of a composite font: its codespace ranges and
// its code-to-CID entries.
#include <string_view>
#include <vector>

#include "fonts/pdf_font.hpp"

namespace ts::fonts {

// Each list holds at most 65,536 entries (CID ranges and single CIDs counted
// together); entries beyond that, and malformed ones, are skipped.
inline constexpr std::size_t kMaxCMapEntries = 65536;

struct EncodingCMap {
    std::vector<CodespaceRange> codespace;  // sorted by length, stable
    std::vector<CidRange> cids;             // in the order read
};

EncodingCMap read_encoding_cmap(std::string_view data);

}  // namespace ts::fonts
