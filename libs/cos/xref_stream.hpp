#pragma once
// Cross-reference streams (/Type /XRef): rows of three big-endian fields,
// read into the map form or kept decoded in the lazy form.
#include <cstdint>
#include <optional>

#include "cos/xref_section.hpp"

namespace ts::cos {

PdfResult<SectionRead> read_stream_into_map(const SharedFile& file, std::uint64_t decode_limit,
                                            std::uint64_t offset, XrefMapBuilder& section,
                                            EntryBudget& budget);
PdfResult<std::optional<LazySection>> read_stream_lazy(const SharedFile& file,
                                                       std::uint64_t decode_limit,
                                                       std::uint64_t offset);

}  // namespace ts::cos
