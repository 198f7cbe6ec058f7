#pragma once
// Deflate decoding (zlib-wrapped or raw) with an output cap, and zlib
// compression for streams we write.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "filters/types.hpp"

namespace ts::filters {

// Inflates raw deflate data; output beyond `limit` bytes fails LimitExceeded.
StepResult inflate_raw(ByteSpan input, std::size_t limit);

// A FlateDecode step without its predictor: zlib data when a valid header is
// present (falling back to raw deflate over the whole input), else raw deflate.
StepResult flate_decode(ByteSpan input, std::size_t limit);

// Reads data as flate_decode does (zlib data, else raw deflate), handing the
// output to `sink` piece by piece as it is inflated, so that a search through
// it need not hold it all; stops once `sink` returns false, at the end or
// damage of the data, or before more than `limit` bytes. True when `sink`
// stopped it.
bool scan_flate(ByteSpan input, std::size_t limit, const std::function<bool(ByteSpan)>& sink);

inline constexpr int kDefaultFlateLevel = 6;

// One zlib stream at the zlib compression level (1 fastest, 9 smallest);
// inputs under 128 bytes, which deflate hardly shortens, in stored blocks.
Bytes flate_encode(ByteSpan input, int level = kDefaultFlateLevel);

// A raw deflate stream (no zlib or gzip frame) at the level, as ZIP entries
// hold them; nothing when the compressor cannot be set up or fails.
std::optional<Bytes> deflate_raw(ByteSpan input, int level = kDefaultFlateLevel);

// The CRC-32 of ZIP and PNG (reflected polynomial 0xEDB88320); 0 for no data.
std::uint32_t crc32(ByteSpan data);

}  // namespace ts::filters
