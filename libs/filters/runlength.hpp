#pragma once
// RunLengthDecode: literal runs and repeat runs, length byte 128 ends.
#include <cstddef>

#include "filters/types.hpp"

namespace ts::filters {

StepResult runlength_decode(ByteSpan input, std::size_t limit);

}  // namespace ts::filters
