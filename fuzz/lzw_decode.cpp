// LZW decoding of arbitrary bytes; bit 0 of the first byte chooses early
// change, bit 1 a tiny output limit.
#include <cstdint>

#include "filters/lzw.hpp"
#include "filters/testing/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::filters;
    if (size == 0) return 0;
    const bool early_change = data[0] & 1;
    const std::size_t limit = data[0] & 2 ? 100 : testing::kFuzzLimit;
    testing::check_step(lzw_decode(ByteSpan(data + 1, size - 1), limit, early_change), limit);
    return 0;
}
