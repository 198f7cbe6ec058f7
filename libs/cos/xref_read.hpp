#pragma once
// Reading the chain of cross-reference sections that starts at "startxref":
// tables, streams, hybrid files (/XRefStm) and older updates (/Prev).
#include <cstdint>
#include <string>
#include <vector>

#include "cos/xref.hpp"

namespace ts::cos {

// The offset after the last "startxref" of the file's final 4096 bytes.
PdfResult<std::int64_t> find_startxref(FileSpan file);

// Tries the lazy form first and falls back to the map form; only the map
// form's failure is returned. Warnings are appended to `warnings`.
PdfResult<CrossReference> read_cross_reference(const SharedFile& file, std::uint64_t decode_limit,
                                               std::uint64_t header_offset,
                                               std::vector<std::string>& warnings);

}  // namespace ts::cos
