// RunLength decoding of arbitrary bytes, with a large and a tiny output limit.
#include <cstdint>

#include "filters/runlength.hpp"
#include "filters/testing/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::filters;
    const ByteSpan input(data, size);
    testing::check_step(runlength_decode(input, testing::kFuzzLimit));
    testing::check_step(runlength_decode(input, 7), 7);
    return 0;
}
