#pragma once
// LZW decoding (variable code width, 9 to 12 bits, most significant bit first).
#include <cstddef>

#include "filters/types.hpp"

namespace ts::filters {

// An LZWDecode step without its predictor. With `early_change` the code width
// grows one code earlier, as most writers do.
StepResult lzw_decode(ByteSpan input, std::size_t limit, bool early_change);

}  // namespace ts::filters
