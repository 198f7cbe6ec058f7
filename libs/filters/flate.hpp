#pragma once
// Deflate decoding (zlib-wrapped or raw) with an output cap, and zlib
// compression for streams we write.
#include <cstddef>

#include "filters/types.hpp"

namespace ts::filters {

// Inflates raw deflate data; output beyond `limit` bytes fails LimitExceeded.
StepResult inflate_raw(ByteSpan input, std::size_t limit);

// A FlateDecode step without its predictor: zlib data when a valid header is
// present (falling back to raw deflate over the whole input), else raw deflate.
StepResult flate_decode(ByteSpan input, std::size_t limit);

inline constexpr int kDefaultFlateLevel = 6;

// One zlib stream at the zlib compression level (1 fastest, 9 smallest).
Bytes flate_encode(ByteSpan input, int level = kDefaultFlateLevel);

}  // namespace ts::filters
