#pragma once
// ASCII85Decode: base-85 groups of five digits, "z" for four zero bytes,
// "~" ends the data.
#include <cstddef>

#include "filters/types.hpp"

namespace ts::filters {

StepResult ascii85_decode(ByteSpan input, std::size_t limit);

}  // namespace ts::filters
