// Flate decoding of arbitrary bytes, and the round trip of the same bytes
// through flate_encode.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "filters/flate.hpp"
#include "filters/testing/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::filters;
    const ByteSpan input(data, size);
    testing::check_step(flate_decode(input, testing::kFuzzLimit));

    auto round_trip = flate_decode(flate_encode(input), size);
    if (!round_trip || !std::equal(round_trip->begin(), round_trip->end(), data, data + size)) {
        std::abort();
    }
    return 0;
}
